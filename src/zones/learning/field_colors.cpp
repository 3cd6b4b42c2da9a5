/*
 * Separates the ink colour of a field from its background when the text printed there is already
 * known. The field is cut out with a margin and its dominant colours are clustered. A short text
 * is then settled by comparing two clusters with a ring of pixels around the box, a longer one by
 * reading a mask of each cluster and keeping the one that matches the text best. The match
 * percentage is also available to other code that scores a reading against a known text.
 */
#include "zones/learning/field_colors.h"

#include "binarize/color/bleach.h"
#include "core/arithmetic.h"
#include "imaging/bitonal/morphology.h"
#include "imaging/color/color_distance.h"
#include "imaging/color/conversions.h"
#include "imaging/color/dominant_colors.h"
#include "pagegeom/outline/outline_operations.h"
#include "text/recognition/line_reading.h"
#include "text/recognition/line_recognizer.h"
#include "text/string_matching.h"

namespace yelm {
namespace {

// In bytes, blanks included: a text of 6 goes by the ring, one of 7 is read.
constexpr size_t kLongestShortText = 6;
constexpr int kClusterMargin = 2;  // pixels
constexpr int kRingWidth = 4;

class MeanColor {
 public:
  // Adds the pixels of the box that lie inside the image and that `counts`.
  void Add(ImageView image, Rect box, auto counts) {
    box = box.ClippedTo(image.bounds());
    for (int y = box.top; y <= box.bottom; ++y) {
      for (int x = box.left; x <= box.right; ++x) {
        if (!counts(x, y)) continue;
        for (const int channel : {kBlue, kGreen, kRed}) sums_[channel] += image.pixel(x, y)[channel];
        ++count_;
      }
    }
  }

  std::optional<Bgr> mean() const {
    // Nothing counted, as when the box lies outside the image, gives no colour instead of a
    // division by zero.
    if (count_ == 0) return std::nullopt;
    const auto of = [&](int channel) { return static_cast<uint8_t>(sums_[channel] / count_); };
    return Bgr{of(kBlue), of(kGreen), of(kRed)};
  }

 private:
  // 32 bits would overflow after some 8.4 million pixels of value 255.
  std::array<int64_t, 3> sums_{};
  int64_t count_ = 0;
};

// Grown by a pixel less to the right and downwards.
Rect Surroundings(const Rect& box, Size margin) {
  // Edges are inclusive: a box from 10 to 20 with a margin of 4 becomes 6 to 23, so the ring has 4
  // pixels on the left and 3 on the right.
  return {box.left - margin.width, box.top - margin.height, box.right + margin.width - 1,
          box.bottom + margin.height - 1};
}

// A hundredth of an inch, rounded down: 3 pixels at 300 dpi, none below 100 dpi.
Size BackgroundMarginOf(ImageView image) { return {image.x_dpi() / 100, image.y_dpi() / 100}; }

FieldColors ChooseByRing(ImageView image, const Rect& box, std::span<const ColorClusterRecord> clusters) {
  MeanColor ring;
  ring.Add(image, Surroundings(box, {kRingWidth, kRingWidth}), [&](int x, int y) { return !box.Contains(x, y); });
  const std::optional<Bgr> background = ring.mean();
  // With a single colour, or no pixel around the box, there is nothing to compare: the commonest
  // colour is the ink and the background stays unknown. The list must have at least two entries,
  // even if the second is empty.
  if (!background || clusters[1].count == 0) return {clusters[0].color(), std::nullopt};
  const auto distance = [&](int cluster) { return ComputeLuvDistance(*background, clusters[cluster].color()); };
  return {clusters[distance(1) > distance(0) ? 1 : 0].color(), background};
}

// The mask is as large as the whole class image, so that boxes found in it hold for the colour
// image too. The box must lie inside, as it isn't clipped here.
Image MaskOfClass(ImageView classes, const Rect& box, int wanted) {
  Image mask(classes.size(), PixelFormat::kBitonal, classes.resolution(), kWhite);
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      if (classes.row(y)[x] == wanted) SetBlack(mask.row(y), x);
    }
  }
  return mask;
}

// Clear of the strokes and their blurred edges.
std::optional<Bgr> BackgroundAround(ImageView image, std::span<const Rect> characters, Image ink_mask) {
  // Each pass widens the ink by a pixel on every side, so pixels within two of a stroke are left
  // out of the mean. The mask is a copy, which may be changed freely.
  DilateBitonal3x3(ink_mask);
  DilateBitonal3x3(ink_mask);
  MeanColor background;
  for (const Rect& character : characters) {
    background.Add(image, Surroundings(character, BackgroundMarginOf(image)),
                   [&](int x, int y) { return !IsBlack(ink_mask.row(y), x); });
  }
  return background.mean();
}

Result<FieldColors> ChooseByReading(ImageView image, const Rect& box, const DominantColors& colors,
                                    std::string_view text) {
  const Image classes = MapImageToColorClasses(image, colors.labels);
  int chosen = 0;
  // Starting below 0 lets the first cluster win even at 0 percent, so its characters are kept for
  // the background. Of equal matches the earlier cluster stays.
  TextMatch best{-1, {}};
  // Stops at the first empty cluster, so the filled ones have to come first.
  for (int cluster = 0; cluster < Count(colors.clusters) && colors.clusters[cluster].count > 0; ++cluster) {
    YELM_ASSIGN(const TextLineRecord reading,
                RecognizeWithTemplate(MaskOfClass(classes, box, cluster), ToTetragon(box), "", ""));
    TextMatch match = ComputeMatchPercent(text, reading);
    if (match.percent <= best.percent) continue;
    best = std::move(match);
    chosen = cluster;
  }
  return FieldColors{colors.clusters[chosen].color(),
                     BackgroundAround(image, best.characters, MaskOfClass(classes, box, chosen))};
}

}  // namespace

TextMatch ComputeMatchPercent(std::string_view truth, const TextLineRecord& reading) {
  const String expected = FoldConfusableCharacters(truth);
  if (expected.empty()) return {};
  const String read = FoldConfusableCharacters(reading.Text);
  Vector<int> marks(read.size());
  // A text of n characters has n - 1 pairs: with 11 expected characters and 7 pairs found, the
  // match is 70 percent. The lower limit of 1 avoids dividing by zero for a single character.
  TextMatch match{MarkMatchingBigrams(read, expected, marks) * 100 / std::max(Count(expected) - 1, 1), {}};
  // The marks belong to the folded reading, which has no blanks, so its index moves on only at
  // other characters. In "A B" the last character is number 2 of the reading but has mark 1.
  for (int i = 0, folded = 0; i < Count(reading.Text); ++i) {
    if (reading.Text[i] != ' ' && marks[folded++] != 0) match.characters.push_back(PixelBoxOf(reading.CharBoxes[i]));
  }
  return match;
}

bool FieldColors::is_inverted() const {
  // Light ink on a darker ground. An unknown background counts as not inverted.
  return background && kLuminanceWeights.SumOf(background->data()) < kLuminanceWeights.SumOf(ink.data());
}

Result<FieldColors> CheckFieldZone(ImageView image, const Rect& box, std::string_view text) {
  const Size margin = BackgroundMarginOf(image);
  // The extra width leaves room for both the ring and the background margin, except where the
  // image ends.
  const Rect around = box.Grown(margin.width + kRingWidth, margin.height + kRingWidth).ClippedTo(image.bounds());
  const Image piece = CopyImageRect(image, around);
  // From here on coordinates are those of the piece. Shifting by the clipped corner keeps them
  // right at the edge of the image as well.
  const Rect field = box.Shifted(-around.left, -around.top);

  const Tetragon counted = ToTetragon(field.Grown(kClusterMargin, kClusterMargin));
  YELM_ASSIGN(const DominantColors colors,
              FindDominantColors(piece, {}, GetPaddedTetragonRowSpans(&counted, piece.size()), {}));
  if (text.size() <= kLongestShortText) return ChooseByRing(piece, field, colors.clusters);
  return ChooseByReading(piece, field, colors, text);
}

}  // namespace yelm
