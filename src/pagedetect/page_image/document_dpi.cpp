/*
 * Estimates the resolution of a page from its print and its proportions. Characters are collected
 * from one or more bitonal versions of the page, and their usual height gives a first figure. That
 * figure turns the page's pixels into rough inches, enough to tell apart formats of similar shape.
 * A matching format then yields the final value from the page's sides; failing that, a receipt's
 * width or the print itself decides.
 */
#include "pagedetect/page_image/document_dpi.h"

#include <cmath>
#include <numeric>

#include "core/arithmetic.h"
#include "imaging/channel_dispatch.h"
#include "imaging/color/conversions.h"
#include "imaging/color/level_counts.h"
#include "imaging/geometry/tetragon.h"
#include "networks/candidates.h"
#include "pagegeom/outline/outline_operations.h"

namespace yelm {
namespace {

// At this resolution ordinary print is so many pixels high.
constexpr int kReferenceDpi = 300;
constexpr int kReferenceCharacterHeight = 32;
// Also the length of the size histograms, so a component must stay below it in both directions to
// be counted.
constexpr int kCharacterSizes = 100;
constexpr int kConclusiveCharacters = 50;

struct Peak {
  int position = 0;
  // Below any real sum, so that the first window examined wins even in an empty histogram.
  int support = -1;
};

// Adds five neighbouring counts, so the centre must be at least 2 away from either end.
int SumAround(std::span<const int> counts, int centre) {
  return std::accumulate(counts.begin() + centre - 2, counts.begin() + centre + 3, 0);
}

Peak FindPeak(std::span<const int> counts) {
  Peak peak;
  for (int centre = 2; centre < Count(counts) - 2; ++centre) {
    // Of equal sums the first is kept. An empty histogram gives position 2 with support 0.
    if (const int sum = SumAround(counts, centre); sum > peak.support) peak = {centre, sum};
  }
  return peak;
}

// The counts cover just the pixels within the page; the white around it would otherwise pass for
// paper.
struct PageLevels {
  Image gray;  // white outside the page
  LevelCounts counts{};
};

PageLevels CopyPageInGray(ImageView image, const Tetragon& page) {
  PageLevels levels{Image(image.size(), PixelFormat::kGray, {kReferenceDpi, kReferenceDpi}, kWhite)};
  const int end = std::min(image.height(), TruncToInt(std::max(page.bottom_left.y, page.bottom_right.y)));
  WithChannels(image, [&](auto channels) {
    for (int y = std::max(0, TruncToInt(std::min(page.top_left.y, page.top_right.y))); y < end; ++y) {
      // Corners may lie outside the image, so rows and columns are both limited to it before any
      // pixel is read.
      const Span span = GetTetragonRowSpan(page, y).ClippedTo(image.bounds().columns());
      const uint8_t* source = image.row(y);
      uint8_t* gray = levels.gray.row(y);
      for (int x = span.first; x <= span.last; ++x) {
        gray[x] = channels == 1 ? source[x] : kAnalysisWeights.GrayOf(source + x * channels);
        ++levels.counts[gray[x]];
      }
    }
  });
  return levels;
}

// Between the paper, which is the histogram's peak, and the print, which is its longer tail: first where the peak has
// fallen to certain shares of its height, then at fixed places.
Vector<int> ChooseThresholds(const LevelCounts& counts) {
  const Peak paper = FindPeak(counts);
  const int darkest = LowLevelAfter(counts, 0).value_or(kWhite);
  const int brightest = HighLevelAfter(counts, 0).value_or(kBlack);
  // With paper at 230 and levels from 20 to 255, the dark tail of 210 outweighs the bright one of
  // 25, and the print is taken as dark.
  const bool dark_print = paper.position - darkest > brightest - paper.position;
  // The limits 3 and 253 keep the five counts around a level within the 256 of the histogram.
  const Span searched = dark_print ? Span{3, paper.position - 1} : Span{paper.position + 1, 253};
  const int step = dark_print ? -1 : 1;

  Vector<int> thresholds;
  for (const int percent : {1, 5, 10}) {
    // Each share starts again beside the peak, so the smallest share, tried first, lies farthest
    // from the paper.
    int level = paper.position + step;
    while (searched.Contains(level) && SumAround(counts, level) >= MulDiv(percent, paper.support, 100)) level += step;
    if (!searched.Contains(level)) break;
    thresholds.push_back(level);
  }
  const Span tail = dark_print ? Span{darkest, paper.position} : Span{paper.position, brightest};
  // Halfway first, then nearer the upper end, then the lower: for a tail from 20 to 230 these are
  // 125, 177 and 72.
  for (const int quarters : {2, 3, 1}) thresholds.push_back(tail.first + (tail.last - tail.first) * quarters / 4);
  return thresholds;
}

// The most common sizes of the characters, gathered over one or more bitonal versions of the page.
class CharacterSizes {
 public:
  // True when further versions are not needed.
  Result<bool> Add(ImageView bitonal, const CharacterShapeLimits& limits) {
    YELM_ASSIGN(const ComponentSet components, FindComponents(bitonal));
    for (const Component& component : components) {
      if (std::max(component.width(), component.height()) >= kCharacterSizes) continue;
      if (!IsCharacterComponent(bitonal, component, limits)) continue;
      ++widths_[component.width()];
      ++heights_[component.height()];
    }
    // The counts are never reset, so these peaks rest on all versions added so far.
    const Peak width = FindPeak(widths_);
    const Peak height = FindPeak(heights_);
    // The larger dimension decides whether the new pair replaces the stored one. Width and height
    // are replaced together, so that they stem from the same state of the counts.
    if ((width.position >= height.position && width.support > width_.support) ||
        (width.position <= height.position && height.support > height_.support)) {
      width_ = width;
      height_ = height;
    }
    // Equal positions are never conclusive, since they do not show which way the characters lie.
    return (height.position < width.position && width.support >= kConclusiveCharacters) ||
           (height.position > width.position && height.support > kConclusiveCharacters);
  }

  bool lie_sideways() const { return width_.position > height_.position; }
  // Print lying on its side has its height in the widths, hence the larger of the two. Without any
  // characters the result is 0.
  int height() const { return width_.support > 0 ? std::max(width_.position, height_.position) : 0; }
  int width_support() const { return width_.support; }

 private:
  std::array<int, kCharacterSizes> widths_{};
  std::array<int, kCharacterSizes> heights_{};
  Peak width_;
  Peak height_;
};

Result<CharacterSizes> MeasureCharacters(ImageView image, const CharacterShapeLimits& limits, const Tetragon& corners) {
  // Drawing the corners inwards keeps the page's edges from being counted as characters.
  const Tetragon page = SetTetragonShrunk(corners, image.x_dpi() / 10, image.x_dpi());
  CharacterSizes sizes;
  if (image.is_bitonal()) {
    // Works on a copy, as whitening the surroundings must not touch the caller's image.
    Image bitonal = CopyImageRecord(image);
    bitonal.set_resolution({kReferenceDpi, kReferenceDpi});
    WhitenOutsideTetragon(bitonal, page);
    YELM_TRY(sizes.Add(bitonal, limits).status());
    return sizes;
  }
  const PageLevels levels = CopyPageInGray(image, page);
  // Every further threshold costs a search for components, so the loop ends once the sizes are
  // conclusive.
  for (const int threshold : ChooseThresholds(levels.counts)) {
    YELM_ASSIGN(const bool conclusive, sizes.Add(ThresholdImage(levels.gray, threshold), limits));
    if (conclusive) break;
  }
  return sizes;
}

// Inches.
struct Format {
  double short_side;
  double long_side;
};

constexpr Format kLetter{8.5, 11};
constexpr Format kLegal{8.5, 14};
constexpr Format kA5{5.83, 8.27};
constexpr Format kA4{8.27, 11.69};
constexpr Format kA3{11.69, 16.54};
constexpr Format kBusinessCard{2, 3.5};
constexpr Format kIdentityCard{2.125, 3.375};
constexpr Format kPersonalCheque{2.75, 6};
constexpr Format kWideCheque{3, 8.25};
constexpr Format kBusinessCheque{3.5, 8.5};
constexpr Format kThirdPageCheque{3.666, 8.5};
constexpr Format kQuarterPageCheque{2.75, 8.5};
constexpr Format kTallCheque{4, 8.5};
constexpr Format kShortCheque{3, 7.25};

// Matches a page, held upright, against known formats. Cards and cheques are printed along their long side.
class FormatMatcher {
 public:
  // The inches are computed from the two sides, which must therefore stay declared before them.
  // Print runs across when upright characters stand on a tall page or sideways ones on a wide
  // page. The resolution must not be 0.
  FormatMatcher(const DocumentClues& document, bool sideways_print, int dpi_by_print)
      : short_side_(std::min(document.size.width, document.size.height)),
        long_side_(std::max(document.size.width, document.size.height)),
        length_(long_side_ / dpi_by_print),
        breadth_(short_side_ / dpi_by_print),
        print_runs_across_(sideways_print == (document.size.width > document.size.height)),
        is_cheque_(document.is_cheque) {}

  std::optional<Format> PageOrCard() const {
    if (length_ > 7.5 && IsPage(kLetter)) return kLetter;
    // A5, A4 and A3 share their proportions of about 1.41, so the length by the print has to
    // choose: 8 inches gives A5, 12 gives A4 and 16 gives A3.
    if (length_ > 6.5 && IsPage(kA4)) return length_ < 10 ? kA5 : length_ < 14 ? kA4 : kA3;
    if (length_ > 9.5 && IsPage(kLegal) && !IsCard(kIdentityCard)) return kLegal;
    if (length_ < 6 && IsCard(kBusinessCard)) return kBusinessCard;
    // Identity cards (1.59) and legal paper (1.65) overlap within their tolerances; where both
    // fit, more than 9 inches means paper.
    if (IsCard(kIdentityCard) && (length_ < 6 || IsPage(kLegal))) return length_ > 9 ? kLegal : kIdentityCard;
    return std::nullopt;
  }

  std::optional<Format> Cheque() const {
    if (length_ >= 10) return std::nullopt;
    // At 2.43 and 2.42 these two can hardly be told apart by shape, so 7.75 inches, between their
    // lengths, separates them.
    if (IsCheque(kBusinessCheque) && IsCheque(kShortCheque)) return length_ >= 7.75 ? kBusinessCheque : kShortCheque;
    for (const Format format : {kWideCheque, kBusinessCheque, kShortCheque, kThirdPageCheque, kQuarterPageCheque}) {
      if (IsCheque(format)) return format;
    }
    if (IsCheque(kTallCheque)) return IsCheque(kPersonalCheque) && length_ < 7.25 ? kPersonalCheque : kTallCheque;
    if (IsCheque(kPersonalCheque) && length_ < 9) return kPersonalCheque;
    return std::nullopt;
  }

  // A narrow page is taken for a till receipt of one of the two common widths.
  std::optional<int> ReceiptDpi(int character_support) const {
    if (!print_runs_across_ || breadth_ >= 4.5) return std::nullopt;
    for (const Format format : {kLetter, kA4, kLegal}) {
      // With so few characters the narrow breadth is weak evidence, and the proportions of a full
      // sheet take precedence.
      if (IsPage(format) && character_support <= 25) return DpiAs(format);
    }
    // A short side of 900 pixels at 360 dpi by the print is 2.5 inches, taken as 2.25, which gives
    // 400 dpi.
    return RoundToInt(short_side_ / (breadth_ < 2.7 ? 2.25 : 3.125));
  }

  // Averages both sides to even out small errors in the corners: 1720 by 2200 pixels as letter
  // give 202.4 and 200, hence 201.
  int DpiAs(Format format) const {
    return RoundToInt((short_side_ / format.short_side + long_side_ / format.long_side) / 2);
  }

 private:
  bool HasAspect(Format format, double tolerance) const {
    return std::abs(long_side_ / short_side_ - format.long_side / format.short_side) < tolerance;
  }
  bool IsPage(Format format) const { return !is_cheque_ && HasAspect(format, 0.025); }
  bool IsCard(Format format) const { return !is_cheque_ && !print_runs_across_ && HasAspect(format, 0.06); }
  // Does not ask whether the page is known to be a cheque, so other pages with print along the
  // long side can match too.
  bool IsCheque(Format format) const { return !print_runs_across_ && HasAspect(format, 0.04); }

  double short_side_;  // pixels
  double long_side_;
  double length_;  // inches, going by the print
  double breadth_;
  bool print_runs_across_;  // along the short side
  bool is_cheque_;
};

}  // namespace

Result<int> EstimateDocumentDpi(ImageView image, const CharacterShapeSettings& shape, const DocumentClues& document) {
  YELM_ASSIGN(const CharacterSizes characters,
              MeasureCharacters(image, SimpleCharacterLimits(shape), document.corners));
  const int stated = image.x_dpi();
  // Characters 40 pixels high suggest 375 dpi. No characters give 0, which the clamp raises to the
  // stated resolution; the upper limit is three times that or 600, whichever is larger.
  const int by_print = std::clamp(characters.height() * kReferenceDpi / kReferenceCharacterHeight, stated,
                                  std::max(MulDiv(stated, 3, 1), 600));
  const FormatMatcher page(document, characters.lie_sideways(), by_print);
  // Pages and cards are tried before cheques, and the values derived from a format are not
  // clamped.
  if (const auto format = page.PageOrCard()) return page.DpiAs(*format);
  if (const auto format = page.Cheque()) return page.DpiAs(*format);
  return page.ReceiptDpi(characters.width_support()).value_or(by_print);
}

}  // namespace yelm
