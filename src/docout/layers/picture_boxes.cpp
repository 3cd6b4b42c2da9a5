/*
 * Adjusts the picture boxes of a page and paints them into bitonal images. Overlaps are resolved
 * pair by pair, with each box compared to the ones after it: a contained box goes, and a partly
 * overlapping one may lose a strip. A box is dropped by making it empty, and the empty ones are
 * erased at the end.
 */
#include "docout/layers/picture_boxes.h"

#include "imaging/drawing/fills.h"

namespace yelm {
namespace {

enum class Outer { kNeither, kEarlier, kLater };

// Equal spans count as kEarlier, so of two identical boxes the later one goes.
Outer OuterOf(Span earlier, Span later) {
  if (earlier.first <= later.first && later.last <= earlier.last) return Outer::kEarlier;
  return later.first <= earlier.first && earlier.last <= later.last ? Outer::kLater : Outer::kNeither;
}

// Boxes that merely touch do not qualify, since right must begin before left ends.
bool EndsWithin(const Rect& left, const Rect& right) {
  return left.left <= right.left && right.left < left.right && left.right <= right.right;
}

// Of two boxes that overlap sideways, the one whose rows lie within the other's gives way.
bool TrimColumns(Rect& earlier, Rect& later) {
  const Outer taller = OuterOf(earlier.rows(), later.rows());
  const bool in_order = EndsWithin(earlier, later);
  if (taller == Outer::kNeither || (!in_order && !EndsWithin(later, earlier))) return false;
  Rect& left = in_order ? earlier : later;
  Rect& right = in_order ? later : earlier;
  // True when the left box is the taller one. With columns 0 to 100 and rows 0 to 200 against
  // columns 80 to 150 and rows 50 to 100, the second box then starts at column 100.
  if (in_order == (taller == Outer::kEarlier)) {
    right.left = left.right;
  } else {
    left.right = right.left;
  }
  return true;
}

void TrimOverlap(Rect& earlier, Rect& later) {
  if (TrimColumns(earlier, later)) return;
  // Turned on their side, the boxes get their rows cut by the same code.
  Rect earlier_turned = earlier.Transposed();
  Rect later_turned = later.Transposed();
  TrimColumns(earlier_turned, later_turned);
  earlier = earlier_turned.Transposed();
  later = later_turned.Transposed();
}

}  // namespace

void GrowPictureRegions(std::span<Rect> boxes, int margin, const Rect& limits) {
  for (Rect& box : boxes) box = box.Grown(margin, margin).ClippedTo(limits);
}

void ResolvePictureOverlaps(Vector<Rect>& boxes) {
  for (int i = 0; i < Count(boxes); ++i) {
    Rect& earlier = boxes[i];
    if (earlier.empty()) continue;
    bool swallowed = false;
    for (Rect& later : std::span(boxes).subspan(i + 1)) {
      if (later.empty()) continue;
      const Outer wider = OuterOf(earlier.columns(), later.columns());
      // Containment needs the same outer box in both directions, and must be settled before
      // TrimOverlap changes the edges.
      const Outer around = wider == OuterOf(earlier.rows(), later.rows()) ? wider : Outer::kNeither;
      TrimOverlap(earlier, later);
      if (around == Outer::kEarlier) later = {};
      if (around == Outer::kLater) swallowed = true;
    }
    if (swallowed) earlier = {};
  }
  // Erasing waits until here because the loops hold references into the vector.
  std::erase_if(boxes, [](const Rect& box) { return box.empty(); });
}

void BlackenPictureRegions(MutableImageView bitonal, std::span<const Rect> boxes) {
  for (const Rect& box : boxes) FillBitonalRect(bitonal, box, false);
}

Image MakePictureBoxMask(ImageView bitonal, std::span<const Rect> boxes) {
  Image mask = CreateImageLike(bitonal, kWhite);
  BlackenPictureRegions(mask, boxes);
  return mask;
}

}  // namespace yelm
