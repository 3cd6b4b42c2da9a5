/*
 * Whitens marks that lie outside the page or in a margin along its edges. Each edge is followed
 * line by line, moved inwards past any backing that still shows, and then by the margin. That
 * covers only the lines between the ends of an edge, so the areas diagonally beyond the corners
 * are filled separately. Backing is looked up in the side's image, which must share its
 * coordinates with the marks.
 */
#include "cleanup/blank/page_border.h"

#include "cleanup/page_lengths.h"
#include "imaging/channel_dispatch.h"
#include "imaging/color/color_distance.h"
#include "imaging/drawing/fills.h"

namespace yelm {
namespace {

bool ShowsBacking(const SheetSide& side, int x, int y) {
  return ClassifyColorDistance(side.image.pixel(x, y), side.backing.data(), ColorChannelsOf(side.image),
                               side.settings.Scanner_Bkg_Thr + 1) != ColorMatch::kDifferent;
}

// Written for a left or right edge; the others are transposed.
void WhitenBeyondEdge(const SheetSide& side, Side edge, MutableImageView marks) {
  const bool upright = IsVertical(edge);
  const Segment segment = SideOf(side.page, edge);
  const Point from = upright ? segment.from : Transposed(segment.from);
  const Point to = upright ? segment.to : Transposed(segment.to);
  const Rect bounds = upright ? marks.bounds() : marks.bounds().Transposed();
  const int inwards = IsNearSide(edge) ? 1 : -1;
  const int margin = MarginStep(side.page, side.settings.Step_In, upright ? marks.x_dpi() : marks.y_dpi(), edge);
  const double slope = SideSlope(side.page, edge);

  const Span lines = Span{WholePixels(from.y), WholePixels(to.y) + 1}.ClippedTo(bounds.rows());
  for (int line = lines.first; line <= lines.last; ++line) {
    int at = WholePixels((line - lines.first) * slope) + WholePixels(from.x);
    // The bounds are tested first, because the walk may start or end outside the image, where no
    // pixel can be read.
    while (bounds.columns().Contains(at) && (upright ? ShowsBacking(side, at, line) : ShowsBacking(side, line, at))) {
      at += inwards;
    }
    at = std::clamp(at + inwards * margin, 0, edge == Side::kTop ? bounds.width() : bounds.right);
    // The near edges spare the pixel at the final position and the far edges whiten it. A left
    // edge at 12 with 3 backing pixels and a margin of 25 ends at 40 and whitens columns 0 to 39.
    const Rect outside = IsNearSide(edge) ? Rect{0, line, at - 1, line} : Rect{at, line, bounds.right, line};
    FillBitonalRect(marks, upright ? outside : outside.Transposed(), true);
  }
}

// The part of the image that lies beyond both edges of a corner, widened to whole bytes.
void WhitenBeyondCorner(Point corner, Side vertical, Side horizontal, MutableImageView marks) {
  const int x = WholePixels(corner.x);
  const int y = WholePixels(corner.y);
  const bool on_left = vertical == Side::kLeft;
  // Within these spans the rounding below stays inside the image; a corner elsewhere is left
  // alone.
  if (!(on_left ? Span{0, marks.width() - 8} : Span{8, marks.width() - 1}).Contains(x)) return;
  Rect outside = marks.bounds();
  if (on_left) {
    // A left corner at 13 whitens columns 0 to 15, one at 0 whitens none.
    outside.right = (x + 7) / 8 * 8 - 1;
  } else {
    // A right corner at 1205 whitens from column 1192 on.
    outside.left = (x - 7) / 8 * 8;
  }
  if (horizontal == Side::kTop) {
    outside.bottom = y - 1;
  } else {
    outside.top = y;
  }
  FillBitonalRect(marks, outside, true);
}

}  // namespace

void WhitenOutsidePage(const SheetSide& side, MutableImageView marks) {
  for (const Side edge : kSides) WhitenBeyondEdge(side, edge, marks);
  for (const Side edge : {Side::kLeft, Side::kRight}) {
    WhitenBeyondCorner(SideOf(side.page, edge).from, edge, Side::kTop, marks);
    WhitenBeyondCorner(SideOf(side.page, edge).to, edge, Side::kBottom, marks);
  }
}

}  // namespace yelm
