#include "imaging/color/normalisation.h"

#include "core/arithmetic.h"
#include "core/containers.h"
#include "imaging/bitonal/run_painting.h"
#include "imaging/channel_dispatch.h"
#include "imaging/color/level_counts.h"
#include "imaging/smoothing.h"

namespace yelm {
namespace {

constexpr int kMinTargetDistance = 128;  // levels
constexpr int kRegionMargin = 4;         // pixels
constexpr int kMinSmoothingReach = 4;    // columns
// Columns with the highest gains hold only background; stretching them would bring up its noise.
constexpr int kTrustedGainPercent = 80;
constexpr int kMaxColumnGain = 10;
constexpr int kGainBucketsPerUnit = 100;

bool AreFarEnoughApart(StretchTargets targets) { return targets.high - targets.low >= kMinTargetDistance; }

struct Stretch {
  double gain = 1;
  double offset = 0;

  uint8_t operator()(uint8_t level) const {
    return static_cast<uint8_t>(std::clamp(level * gain + offset, 0.0, 255.0));
  }
};

std::optional<Stretch> StretchOnto(StretchTargets targets, Span ends) {
  if (ends.last <= ends.first) return std::nullopt;
  const double gain = static_cast<double>(targets.high - targets.low) / (ends.last - ends.first);
  return Stretch{gain, targets.high - ends.last * gain};
}

constexpr Span kNoEnds{256, -1};

Span EndsOf(const LevelCounts& counts, int percentage) {
  const int64_t skipped = TotalOf(counts) * percentage / 100;
  const std::optional<uint8_t> low = LowLevelAfter(counts, skipped);
  const std::optional<uint8_t> high = HighLevelAfter(counts, skipped);
  return low && high ? Span{*low, *high} : kNoEnds;
}

Vector<Rect> WidenedRegions(ImageView image, std::span<const Rect> regions) {
  Vector<Rect> widened;
  for (const Rect& region : regions) {
    const auto moved = [](int edge, int by) { return SaturateToInt(int64_t{edge} + by); };
    const Rect grown{moved(region.left, -kRegionMargin), moved(region.top, -kRegionMargin),
                     moved(region.right, kRegionMargin), moved(region.bottom, kRegionMargin)};
    const Rect inside = grown.ClippedTo(image.bounds());
    if (!inside.empty()) widened.push_back(inside);
  }
  return widened;
}

// Measures squarish strips one by one, so that a long region with little ink still shows its dark end.
std::array<Span, 3> MeasureOutermostEnds(ImageView image, std::span<const Rect> regions, int percentage) {
  std::array<Span, 3> outermost{kNoEnds, kNoEnds, kNoEnds};
  for (const Rect& region : regions) {
    const int strips = region.width() / region.height() + 1;
    const int strip_width = region.width() / strips;
    for (int strip = 0; strip < strips && strip_width > 0; ++strip) {
      const int left = region.left + strip * strip_width;
      ChannelCounts counts{};
      CountChannelLevels(image, {left, region.top, left + strip_width - 1, region.bottom}, counts);
      for (int c = 0; c < ColorChannelsOf(image); ++c) {
        const Span ends = EndsOf(counts[c], percentage);
        outermost[c] = {std::min(outermost[c].first, ends.first), std::max(outermost[c].last, ends.last)};
      }
    }
  }
  return outermost;
}

// Through a mask, so that a pixel of several regions is mapped once.
void StretchRegions(MutableImageView image, std::span<const Rect> regions, const std::array<Stretch, 3>& stretches) {
  std::array<LevelTable, 3> tables;
  for (int c = 0; c < 3; ++c) {
    for (int level = 0; level < 256; ++level) tables[c][level] = stretches[c](static_cast<uint8_t>(level));
  }
  Image mask(image.size(), PixelFormat::kBitonal, image.resolution(), kWhite);
  for (const Rect& region : regions) {
    for (int y = region.top; y <= region.bottom; ++y) BlackenRowSegment(mask, y, region.columns());
  }
  const int channels = image.channels();
  const int colors = ColorChannelsOf(image);
  for (int y = 0; y < image.height(); ++y) {
    const uint8_t* marks = mask.row(y);
    uint8_t* pixel = image.row(y);
    for (int x = 0, width = image.width(); x < width; ++x, pixel += channels) {
      if (!IsBlack(marks, x)) continue;
      for (int c = 0; c < colors; ++c) pixel[c] = tables[c][pixel[c]];
    }
  }
}

struct ColumnEnds {
  Vector<int> low;
  Vector<int> high;
};

// Columns too near an end of the box for a whole window repeat the nearest one that has it.
std::array<ColumnEnds, 3> MeasureColumnEnds(ImageView image, const Rect& box, int half_window, int percentage) {
  const auto columns = [&](int first, int last) { return Rect{first, box.top, last, box.bottom}; };
  std::array<ColumnEnds, 3> ends;
  ChannelCounts counts{};
  CountChannelLevels(image, columns(box.left, box.left + 2 * half_window), counts);
  for (int x = box.left; x <= box.right; ++x) {
    if (x - half_window > box.left && x + half_window <= box.right) {
      CountChannelLevels(image, columns(x + half_window, x + half_window), counts);
      CountChannelLevels(image, columns(x - half_window - 1, x - half_window - 1), counts, -1);
    }
    for (int c = 0; c < ColorChannelsOf(image); ++c) {
      const Span here = EndsOf(counts[c], percentage);
      ends[c].low.push_back(here.first);
      ends[c].high.push_back(here.last);
    }
  }
  return ends;
}

using ColumnStretches = Vector<std::optional<Stretch>>;

void DropHighestGains(ColumnStretches& stretches) {
  Vector<int> buckets;
  for (const std::optional<Stretch>& stretch : stretches) {
    if (stretch && stretch->gain < kMaxColumnGain) buckets.push_back(TruncToInt(stretch->gain * kGainBucketsPerUnit));
  }
  std::ranges::sort(buckets);
  const int trusted = MulDiv(Count(buckets), kTrustedGainPercent, 100);
  const double ceiling = trusted == 0 ? 0 : static_cast<double>(buckets[trusted - 1]) / kGainBucketsPerUnit;
  for (std::optional<Stretch>& stretch : stretches) {
    if (stretch && stretch->gain > ceiling) stretch.reset();
  }
}

// Interpolates between the columns that have a stretch. Without any, all get the identity.
Vector<Stretch> FillGaps(const ColumnStretches& known) {
  Vector<Stretch> filled(known.size());
  int previous = -1;
  for (int next = 0; next < Count(known); ++next) {
    if (!known[next]) continue;
    filled[next] = *known[next];
    for (int x = previous + 1; x < next; ++x) {
      const auto between = [&](double Stretch::*value) {
        return ((next - x) * filled[previous].*value + (x - previous) * filled[next].*value) / (next - previous);
      };
      filled[x] = previous < 0 ? filled[next] : Stretch{between(&Stretch::gain), between(&Stretch::offset)};
    }
    previous = next;
  }
  if (previous >= 0) std::fill(filled.begin() + previous + 1, filled.end(), filled[previous]);
  return filled;
}

Vector<Stretch> StretchesOfColumns(const ColumnEnds& ends, int half_window, StretchTargets targets) {
  const int reach = std::max(kMinSmoothingReach, half_window / 5);
  const Vector<int> low = SmoothIntsMovingAverage(ends.low, reach);
  const Vector<int> high = SmoothIntsMovingAverage(ends.high, reach);
  ColumnStretches stretches;
  for (int x = 0; x < Count(low); ++x) stretches.push_back(StretchOnto(targets, {low[x], high[x]}));
  DropHighestGains(stretches);
  return FillGaps(stretches);
}

}  // namespace

Result<GainRange> NormalizeColorChannels(MutableImageView image, std::span<const Rect> regions, StretchTargets targets,
                                         double gain_limit) {
  if (!AreFarEnoughApart(targets)) return kDegenerate;
  GainRange gains;
  if (image.is_bitonal()) return gains;
  const Vector<Rect> widened = WidenedRegions(image, regions);
  const std::array<Span, 3> ends = MeasureOutermostEnds(image, widened, targets.percentage);
  std::array<Stretch, 3> stretches;
  for (int c = 0; c < ColorChannelsOf(image); ++c) {
    const std::optional<Stretch> stretch = StretchOnto(targets, ends[c]);
    if (!stretch) continue;
    stretches[c] = *stretch;
    gains = {std::min(gains.smallest, stretch->gain), std::max(gains.largest, stretch->gain)};
  }
  if (gain_limit > gains.largest) StretchRegions(image, widened, stretches);
  return gains;
}

Result<GainRange> NormalizeColorChannels(MutableImageView image, StretchTargets targets, double gain_limit) {
  const Rect whole[] = {image.bounds()};
  return NormalizeColorChannels(image, whole, targets, gain_limit);
}

Status NormalizeColorChannelsByColumn(MutableImageView image, const Rect& box, int half_window,
                                      StretchTargets targets) {
  if (!AreFarEnoughApart(targets)) return kDegenerate;
  const Rect line = Rect{box.left, box.top, box.right, std::max(box.bottom, 0) - 1}.ClippedTo(image.bounds());
  if (image.is_bitonal() || line.empty() || half_window < 0 || half_window > (line.width() - 1) / 2) return kOk;
  const std::array<ColumnEnds, 3> ends = MeasureColumnEnds(image, line, half_window, targets.percentage);
  for (int c = 0; c < ColorChannelsOf(image); ++c) {
    const Vector<Stretch> stretches = StretchesOfColumns(ends[c], half_window, targets);
    for (int y = line.top; y <= line.bottom; ++y) {
      for (int x = line.left; x <= line.right; ++x) {
        uint8_t& sample = image.pixel(x, y)[c];
        sample = stretches[x - line.left](sample);
      }
    }
  }
  return kOk;
}

}  // namespace yelm
