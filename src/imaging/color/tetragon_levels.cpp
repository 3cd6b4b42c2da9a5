#include "imaging/color/tetragon_levels.h"

#include "core/arithmetic.h"
#include "imaging/bitonal/run_painting.h"
#include "imaging/channel_dispatch.h"
#include "imaging/color/conversions.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

// Sampling for levels stops this many rows and columns short of the outline's far sides.
constexpr int kFarReserve = 3;
constexpr double kMarginUnitsPerInch = 300;

Span RowsOf(ImageView image, const Tetragon& outline, int margin) {
  const double top = std::min(outline.top_left.y, outline.top_right.y);
  const double end = std::max(outline.bottom_left.y, outline.bottom_right.y);
  const auto inside = [&](double y) { return TruncToInt(std::min<double>(image.height(), std::max(0.0, y))); };
  return {inside(std::max<double>(margin, top)), inside(std::min<double>(image.height() - margin, end)) - 1};
}

// Without the pixel on the right side.
Span ColumnsOf(ImageView image, const Tetragon& outline, int y) {
  const Span span = GetTetragonRowSpan(outline, y);
  if (span.first > image.width() || span.last < 0) return {};
  return {std::max(span.first, 0), std::min(span.last, image.width() - 1) - 1};
}

template <typename Visit>
void ForEachStep(Span span, int step, Visit visit) {
  for (int64_t at = span.first; at <= span.last; at += std::max(step, 1)) visit(static_cast<int>(at));
}

template <typename Visit>
void ForEachSample(ImageView image, const Tetragon& outline, int step, Visit visit) {
  const Span rows = RowsOf(image, outline, 0);
  ForEachStep({rows.first, rows.last - kFarReserve}, step, [&](int y) {
    const Span columns = ColumnsOf(image, outline, y);
    ForEachStep({columns.first, columns.last - kFarReserve}, step, [&](int x) { visit(x, y); });
  });
}

uint8_t GrayAt(ImageView image, int x, int y) {
  if (image.is_bitonal()) return IsBlack(image.row(y), x) ? kBlack : kWhite;
  return image.is_gray() ? image.row(y)[x] : kAnalysisWeights.GrayOf(image.pixel(x, y));
}

LevelSummary Summarise(const LevelCounts& counts, TailPercentages tails) {
  const auto total = static_cast<double>(TotalOf(counts));
  return {LowLevelAfter(counts, TruncToInt(total * tails.low / 100.0)),
          HighLevelAfter(counts, TruncToInt(total * tails.high / 100.0)), ModeOf(counts)};
}

// An outline that also keeps `margin` pixels away from the borders of the image.
struct PageInterior {
  ImageView image;
  Tetragon outline;
  int margin;

  Span rows() const { return RowsOf(image, outline, margin); }
  Span columns(int y) const { return GetTetragonRowSpan(outline, y).ClippedTo({margin, image.width() - margin - 1}); }
};

// Looks at the last pixel of whole bytes.
Bgr MainShade(const PageInterior& page, int step) {
  const int byte_step = std::max(1, step / 8);
  int black_lead = 0;
  ForEachStep(page.rows(), 8 * byte_step, [&](int y) {
    const Span columns = page.columns(y);
    if (columns.last < 0) return;
    ForEachStep({DivideRoundingUp(columns.first, 8), columns.last / 8}, byte_step,
                [&](int byte) { black_lead += IsBlack(page.image.row(y), 8 * byte + 7) ? 1 : -1; });
  });
  return black_lead > 0 ? Bgr{} : Bgr{kWhite, kWhite, kWhite};
}

Bgr MainColor(const PageInterior& page, int step, int levels) {
  const int channels = ColorChannelsOf(page.image);
  const int class_width = 256 / levels;
  Vector<int> cells(channels == 1 ? levels : levels * levels * levels);
  ChannelCounts counts{};
  ForEachStep(page.rows(), step, [&](int y) {
    ForEachStep(page.columns(y), step, [&](int x) {
      const uint8_t* pixel = page.image.pixel(x, y);
      int cell = 0;
      for (int c = channels - 1; c >= 0; --c) {
        cell = cell * levels + std::min(pixel[c] / class_width, levels - 1);
        ++counts[c][pixel[c]];
      }
      ++cells[cell];
    });
  });

  // The first cell is the scanner's black backing, never the page.
  auto cell = static_cast<int>(std::max_element(cells.begin() + 1, cells.end()) - cells.begin());
  const int reach = 3 * class_width / 2;
  Bgr color{};
  for (int c = 0; c < channels; ++c, cell /= levels) {
    const int centre = cell % levels * class_width + class_width / 2;
    color[c] = MedianLevel(counts[c], Span{centre - reach, centre + reach}.ClippedTo({kBlack, kWhite}));
  }
  if (channels == 1) color.fill(color[0]);
  return color;
}

}  // namespace

Bgr BuildHistogramInShrunkTetragon(ImageView image, const Tetragon& outline, int margin, int step, int levels) {
  const double pixels = static_cast<double>(image.x_dpi()) * margin / kMarginUnitsPerInch;
  PageInterior page{image, outline, TruncToInt(std::clamp<double>(pixels, 0, image.width()))};
  ShrinkTetragon(page.outline, page.margin);
  return image.is_bitonal() ? MainShade(page, step) : MainColor(page, step, std::clamp(levels, 2, 256));
}

LevelSummary ComputeChannelPercentilesInTetragon(ImageView image, const Tetragon& outline, int step,
                                                 TailPercentages tails) {
  if (image.is_bitonal()) return {};
  ChannelCounts counts{};
  ForEachSample(image, outline, step, [&](int x, int y) {
    for (int c = 0; c < ColorChannelsOf(image); ++c) ++counts[c][image.pixel(x, y)[c]];
  });
  LevelCounts sums{};
  LevelCounts peaks{};
  for (const LevelCounts& channel : counts) {
    for (int level = 0; level < Count(channel); ++level) {
      sums[level] += channel[level];
      peaks[level] = std::max(peaks[level], channel[level]);
    }
  }
  LevelSummary summary = Summarise(sums, tails);
  summary.mode = ModeOf(peaks);
  return summary;
}

LevelSummary BuildGrayHistogramInTetragon(ImageView image, const Tetragon& outline, int margin, int step,
                                          TailPercentages tails) {
  Tetragon inner = outline;
  ShrinkTetragon(inner, margin);
  LevelCounts counts{};
  ForEachSample(image, inner, step, [&](int x, int y) { ++counts[GrayAt(image, x, y)]; });
  return Summarise(counts, tails);
}

LevelSummary BuildMaskedGrayHistogramInTetragon(ImageView gray, const Tetragon& outline, SampleMasks masks, int step,
                                                LevelCounts& counts) {
  counts = {};
  ForEachSample(gray, outline, step, [&](int x, int y) {
    const auto admits = [&](ImageView mask, uint8_t byte) { return mask.empty() || mask.row(y)[x / 8] == byte; };
    if (admits(masks.white, kWhite) && admits(masks.black, kBlack)) ++counts[GrayAt(gray, x, y)];
  });
  return Summarise(counts, {});
}

uint8_t FindModeInMaskedTetragon(ImageView gray, const Tetragon& outline, SampleMasks masks, int step,
                                 LevelCounts& counts) {
  return BuildMaskedGrayHistogramInTetragon(gray, outline, masks, step, counts).mode;
}

Result<Vector<Image>> BinarizeTetragonAtThresholds(ImageView image, const Tetragon& outline, ByteSpan thresholds) {
  if (image.is_bitonal()) return kInvalidParameter;
  Image converted;
  if (image.is_color()) {
    YELM_ASSIGN(converted, ConvertImageToGray(image, kAnalysisWeights));
  }
  Vector<Image> results;
  for (const uint8_t threshold : thresholds)
    results.push_back(ThresholdImage(image.is_color() ? converted : image, threshold));
  const Span rows = RowsOf(image, outline, 0);
  for (int y = 0; y < image.height(); ++y) {
    Span inside = rows.Contains(y) ? ColumnsOf(image, outline, y) : Span();
    if (inside.empty()) inside = {};
    for (const Image& result : results) {
      WhitenRowSegment(result, y, {0, inside.first - 1});
      WhitenRowSegment(result, y, {inside.last + 1, image.width() - 1});
    }
  }
  return results;
}

}  // namespace yelm
