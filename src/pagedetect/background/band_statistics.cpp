/*
 * Collects the levels of the backing around a page into histograms and reduces them to medians,
 * spreads and tails. ComputeBackgroundBandStatistics walks the rows between a grown copy of the
 * page and an outer boundary, and hands the stretch on either side of the page to one BandSampler.
 * The sampler keeps histograms for the whole band but only a single row of one-inch cells, so rows
 * must run downwards and Finish must come last. FillScannerBkgInfo turns the result into the level
 * ranges of a ScannerBkgInfo record.
 */
#include "pagedetect/background/band_statistics.h"

#include <algorithm>
#include <cmath>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr double kWantedSamples = 1000;
constexpr int kLeastCellSamples = 31;
constexpr int kLeastInfoSamples = 33;
constexpr int kRangeAllowancePercent = 120;  // of the spread
constexpr int kDarkBelow = 128;

class BandSampler {
 public:
  // The extra cell takes the columns past the last full inch: 2550 columns at 300 dpi give 9
  // cells, and column 2549 falls into cell 8.
  explicit BandSampler(ImageView image) : image_(image), cells_(image.width() / std::max(image.x_dpi(), 1) + 1) {}

  // Rows must come in ascending order. Samples the columns from `first` up to, not including, `end`.
  void SampleRow(int y, int first, int end, int step) {
    const int cell_row = y / std::max(image_.y_dpi(), 1);
    // The cells are reused for the next inch of rows, so their medians have to be taken before a
    // sample of the new inch arrives.
    if (cell_row != cell_row_) CloseCellRow();
    cell_row_ = cell_row;
    const Rect centres = WindowCentres(image_);
    if (!centres.rows().Contains(y)) return;
    const int ranked_together = RankedWindows::kBytes / image_.channels();
    RankedWindows windows{};
    Span ranked;
    // Capping the step at the image's width keeps x from overflowing when a huge step is asked
    // for.
    for (int x = first; x < end && x <= centres.right; x += std::min(step, image_.width())) {
      if (x < centres.left) continue;
      // One ranking serves 16 columns in grey and 16 / 3 = 5 in colour. A colour ranking made at
      // column 100 is reused at step 2 for columns 102 and 104, from bytes 6 and 12.
      if (!ranked.Contains(x) && !image_.is_bitonal()) {
        windows = RankNeighbourhood7x3(image_, {x, y});
        ranked = {x, x + ranked_together - 1};
      }
      Sample({x, y}, windows, (x - ranked.first) * image_.channels());
    }
  }

  BandStatistics Finish() {
    // No later row will close the last row of cells.
    CloseCellRow();
    BandStatistics band;
    band.sample_count = count_;
    for (int channel = 0; channel < LevelChannels(image_); ++channel) {
      const ChannelCounts& counts = channels_[channel];
      band.channels[channel] = {.pixels = GetHistogramMedianAndSpread(count_, counts.pixels),
                                .tails = GetHistogramTails(count_, counts.pixels),
                                .cell_median_range = counts.cell_medians.length(),
                                .local_median = GetHistogramMedianAndSpread(count_, counts.median),
                                .local_low = GetHistogramMedianAndSpread(count_, counts.low),
                                .local_high = GetHistogramMedianAndSpread(count_, counts.high),
                                .local_range = GetHistogramMedianAndSpread(count_, counts.range)};
    }
    return band;
  }

 private:
  struct ChannelCounts {
    LevelCounts pixels{};
    LevelCounts median{};
    LevelCounts low{};
    LevelCounts high{};
    LevelCounts range{};
    // Starts inverted so that the first median replaces both ends: 120 gives {120, 120}, of length
    // 1.
    Span cell_medians{999, -1};
  };

  struct Cell {
    int count = 0;
    std::array<LevelCounts, 3> pixels{};
  };

  // Adds one entry to each histogram of a level channel, which is why count_ can serve as the
  // total for all of them in Finish. A bitonal image has no level channels, so only the counts
  // rise.
  void Sample(PixelPoint at, const RankedWindows& windows, int first_byte) {
    Cell& cell = cells_[at.x / std::max(image_.x_dpi(), 1)];
    ++count_;
    ++cell.count;
    for (int channel = 0; channel < LevelChannels(image_); ++channel) {
      const uint8_t level = image_.pixel(at.x, at.y)[channel];
      ++cell.pixels[channel][level];
      ++channels_[channel].pixels[level];
      AccumulateNeighbourhoodHistograms(windows[first_byte + channel], channels_[channel]);
    }
  }

  static void AccumulateNeighbourhoodHistograms(WindowRanks ranks, ChannelCounts& counts) {
    ++counts.median[ranks.median];
    ++counts.low[ranks.low];
    ++counts.high[ranks.high];
    ++counts.range[ranks.spread()];
  }

  // Widens each channel's range by the medians of the cells, then empties them. A cell with fewer
  // than 31 samples is dropped without a trace in the range.
  void CloseCellRow() {
    for (Cell& cell : cells_) {
      for (int channel = 0; cell.count >= kLeastCellSamples && channel < LevelChannels(image_); ++channel) {
        const int median = GetHistogramMedianAndSpread(cell.count, cell.pixels[channel]).median;
        Span& medians = channels_[channel].cell_medians;
        medians = {std::min(medians.first, median), std::max(medians.last, median)};
      }
      if (cell.count > 0) cell = {};
    }
  }

  ImageView image_;
  int count_ = 0;
  std::array<ChannelCounts, 3> channels_;
  Vector<Cell> cells_;  // one row of them at a time
  int cell_row_ = 0;
};

// A band that is cut off by the image's border may be small, so all of it is sampled.
int ChooseStep(const Tetragon& outer, Size image, int margin) {
  const auto& [top_left, top_right, bottom_left, bottom_right] = outer;
  const bool whole = std::min({top_left.x, bottom_left.x, top_left.y, top_right.y}) > margin &&
                     std::max(top_right.x, bottom_right.x) < image.width - margin &&
                     std::max(bottom_left.y, bottom_right.y) < image.height - margin;
  if (!whole) return 1;
  const double perimeter = std::trunc((top_right.x - top_left.x) + (bottom_right.x - bottom_left.x) +
                                      (bottom_left.y - top_left.y) + (bottom_right.y - top_right.y));
  // The band covers about perimeter * margin pixels, and a step takes one pixel in step * step. A
  // perimeter of 8000 and a margin of 20 give sqrt(160) = 12. The cap of margin - 2 keeps the step
  // narrower than the band, and a tiny margin falls back to 1.
  return std::max(1, std::min(TruncToInt(std::sqrt(perimeter * margin / kWantedSamples)), margin - 2));
}

}  // namespace

BandStatistics ComputeBackgroundBandStatistics(ImageView image, const Tetragon& page, int margin, int step) {
  const Rect frame = {margin, margin, image.width() - margin, image.height() - margin};
  Tetragon inner = page;
  Tetragon outer = page;
  // Shrinking by a negative amount grows the page.
  ShrinkTetragon(inner, -margin);
  ShrinkTetragon(outer, -2.0 * margin);
  if (step > 0) outer = ToTetragon(frame);
  const int pitch = step > 0 ? step : ChooseStep(outer, image.size(), margin);

  const auto misses_image = [&](Span span) { return span.first > image.width() || span.last < 0; };
  const int first_row = std::max(frame.top, TruncToInt(std::min(outer.top_left.y, outer.top_right.y)));
  const int end_row = std::min(frame.bottom, TruncToInt(std::max(outer.bottom_left.y, outer.bottom_right.y)));
  BandSampler sampler(image);
  for (int y = first_row; y < end_row; y += std::min(pitch, image.height())) {
    const Span reach = GetTetragonRowSpan(outer, y);
    if (misses_image(reach)) continue;
    const Span band = reach.ClippedTo(frame.columns());
    Span hole = GetTetragonRowSpan(inner, y);
    // Above and below the grown page there is no hole. An empty one at the band's end lets the
    // first call take the whole row and the second none.
    if (misses_image(hole)) hole = {band.last, band.last};
    sampler.SampleRow(y, band.first, hole.first, pitch);
    sampler.SampleRow(y, hole.last, band.last, pitch);
  }
  BandStatistics statistics = sampler.Finish();
  // The step requested, not the pitch used: a request of 0 is recorded as 1 even if the band was
  // sampled more coarsely.
  statistics.step = std::max(step, 1);
  return statistics;
}

void FillScannerBkgInfo(const BandStatistics& band, int bits, ScannerBkgInfo& info) {
  const bool usable = !info.filled && band.sample_count >= kLeastInfoSamples;
  // Set even when there are too few samples, so a later call with a better band changes nothing
  // either.
  info.filled = true;
  if (!usable) return;
  info.Scanner_Bkg_Num = band.sample_count;
  if (bits < 8) return;
  for (const int channel : {kBlue, kGreen, kRed}) {
    const BandChannelStatistics& levels = band.channels[bits == 8 ? 0 : channel];
    // A spread of 10 allows 12 levels beyond the tails, so tail points of 200 and 230 give a range
    // of 188 to 242.
    const int allowance = levels.pixels.spread * kRangeAllowancePercent / 100;
    info.min[channel] = ClampToByte(levels.tails.low - allowance);
    info.median[channel] = ClampToByte(levels.local_median.median);
    info.max[channel] = ClampToByte(levels.tails.high + allowance);
  }
  // All three channels must stay below 128; one brighter channel is enough to leave the flag
  // alone.
  if (std::ranges::max(info.max) < kDarkBelow) info.Scanner_Bkg_Is_Black = true;
}

}  // namespace yelm
