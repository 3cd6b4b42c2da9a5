/*
 * Measures the brightness and contrast of a page and stores thresholds derived from them in the
 * side bag. The grey image is counted into two histograms, one of levels and one of differences
 * along the rows, and the analysis turns these into a brightness level, a gradient threshold and
 * an information measure. A bitonal page skips the counting, so empty histograms and the default
 * levels are saved for it.
 */
#include "binarize/histogram_module.h"

#include <bit>
#include <numeric>

#include "core/arithmetic.h"
#include "core/module.h"
#include "imaging/color/conversions.h"
#include "records/orientation.h"
#include "records/output_format.h"

namespace yelm::CHistogram {
namespace {

constexpr int kFullMeasure = 4095;
constexpr std::string_view kCalculateKey = "Contrast.calculate_settings";

struct HistogramSettings {
  bool BlackBackground = false;       // leave out a peak at the dark end
  int BrightnessAggressiveness = 50;  // percent of the way from the print's level to the paper's
  int ContrastAggressiveness = 50;
  int Samples = 64;  // bins: a power of two

  int bin_width() const { return 256 / Samples; }
};

struct HistogramResults {
  Vector<int> intensities;
  Vector<int> differences;
  int total_pixels = 0;
  int information = 0;  // up to kFullMeasure
  int brightness_level = 128;
  int contrast_measure = 550;  // a gradient threshold
};

// A missing key differs from 0 and so lets the module run. Saving the results writes 0 there,
// which prevents a second run until the key is set again.
bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.GetIntAttribute(store.side_bag(), kCalculateKey) != 0 &&
         (CAOrient::GetYRMEnableFromAttributeStore(store) ||
          GetOutputColorFormat(store, Bag::kCommon) == ColorFormat::kBitonal);
}

Result<HistogramSettings> YRM_LoadSettings(const AttributeStore& store, Bag bag) {
  HistogramSettings settings;
  SettingsReader read(store, bag);
  read("Histogram.BlackBackground.Bool", settings.BlackBackground);
  read("Histogram.BrightnessAggressiveness", settings.BrightnessAggressiveness, {0, 100});
  read("Histogram.ContrastAggressiveness", settings.ContrastAggressiveness, {0, 100});
  read("Contrast.samples", settings.Samples, {0, 256});
  // Zero asks for the default number of bins. A single bin or a count such as 48 is refused,
  // because levels are sorted into bins by a shift.
  if (settings.Samples == 0) settings.Samples = HistogramSettings().Samples;
  read.Require(settings.Samples > 1 && std::has_single_bit<unsigned>(settings.Samples));
  return read.Finish(settings);
}

void CountLevels(ImageView gray, const HistogramSettings& settings, HistogramResults& results) {
  // With 64 bins the width is 4 and the shift 2, so level 203 falls into bin 50.
  const int shift = std::countr_zero<unsigned>(settings.bin_width());
  for (int y = 0; y < gray.height(); ++y) {
    const uint8_t* row = gray.row(y);
    for (int x = 0; x < gray.width(); ++x) ++results.intensities[row[x] >> shift];
    // Compares pixels two columns apart, so the first two columns of a row have no entry of their
    // own.
    for (int x = 2; x < gray.width(); ++x) ++results.differences[std::abs(row[x] - row[x - 2]) >> shift];
  }
}

// The first bin up to which there is a given share of the counts.
int PercentileBin(std::span<const int> counts, int percent) {
  // The sum reaches the total at the last bin at the latest, so a percentage up to 100 cannot run
  // past the end. For counts 5, 10 and 85, ten percent is 10 and the answer is bin 1.
  const int wanted = MulDiv(std::accumulate(counts.begin(), counts.end(), 0), percent, 100);
  int bin = 0;
  for (int sum = counts[0]; sum < wanted; sum += counts[bin]) ++bin;
  return bin;
}

// The backing is the peak in the darkest quarter, down to the valley after it.
void RemoveDarkFloor(Vector<int>& counts) {
  const auto quarter = counts.begin() + Count(counts) / 4;
  // Finds the first bin after the peak that rises again. Counts 2, 9, 4, 1, 3 lose their first
  // four bins; without a rise, the whole quarter is cleared.
  const auto valley = std::is_sorted_until(std::max_element(counts.begin(), quarter), quarter, std::greater<>());
  std::fill(counts.begin(), valley, 0);
}

// Paper is the commonest level and print the darkest hundredth; most differences are noise, which an edge must exceed.
void Analyse(const HistogramSettings& settings, HistogramResults& results) {
  constexpr int kGradientPerLevel = 32;
  // Works on a copy, so that the saved histogram still shows the dark peak. The total counts only
  // what is left.
  Vector<int> counts = results.intensities;
  if (settings.BlackBackground) RemoveDarkFloor(counts);
  results.total_pixels = std::accumulate(counts.begin(), counts.end(), 0);
  // With nothing to measure, the default levels stay and no division by zero can follow.
  if (results.total_pixels == 0) return;

  const int paper = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  const int print = PercentileBin(counts, 1);
  const int bin_width = settings.bin_width();
  // With print in bin 10, paper in bin 50, a width of 4 and 50 percent, the level is 40 + 80 =
  // 120. If both share a bin, the default 128 stays.
  if (print < paper) {
    results.brightness_level =
        print * bin_width + (paper - print) * bin_width * settings.BrightnessAggressiveness / 100;
  }
  // One past the bin that holds three quarters of the differences. It may equal the number of
  // bins, and then the sum of edges is empty.
  const int noise = PercentileBin(results.differences, 75) + 1;
  results.contrast_measure =
      std::min(noise * bin_width * kGradientPerLevel * settings.ContrastAggressiveness / 50, kFullMeasure);
  const int edges = std::accumulate(results.differences.begin() + noise, results.differences.end(), 0);
  // Edges on a quarter of the pixels already give the full measure. 100 edges among 1000 pixels
  // give 1638, which is saved as 40 percent.
  results.information = std::min(MulDiv(edges, 4 * kFullMeasure, results.total_pixels), kFullMeasure);
}

// From 0..`from` to 0..`to`, rounded.
int Rescaled(int value, int from, int to) { return (std::clamp(value, 0, from) * to + from / 2) / from; }

// Three straight pieces that fall from 255 at measure 0 to 128 at 550, 20 at 900 and 0 at 4095.
// They meet at the joints, so the result does not jump there.
int EdgeLevelOfGradient(int measure) {
  if (measure <= 550) return (140525 - 127 * measure) / 550;
  return measure <= 900 ? (104375 - 108 * measure) / 350 : (83497 - 20 * measure) / 3195;
}

void YRM_SaveResults(ModulePage& page, const HistogramResults& results) {
  const int floor_percent = page.store.GetIntAttribute(page.image_bag, "Histogram.brightfloor").value_or(0);
  const ResultsWriter write(page.store, page.side_bag);
  write(kCalculateKey, 0);
  write("Histogram.total_pixels", results.total_pixels);
  write("Contrast.information_content", Rescaled(results.information, kFullMeasure, 100));
  // Brightness is stored inverted, so level 120 becomes 135. The floor in percent can only raise
  // it: 60 percent is 153 and would replace the 135.
  write("Contrast.detected_brightness", std::max(255 - results.brightness_level, Rescaled(floor_percent, 100, 255)));
  write("Contrast.detected_contrast", EdgeLevelOfGradient(results.contrast_measure));
  write("Histogram.samples", Count(results.intensities));
  page.store.SetBufferAttribute(page.side_bag, "Histogram.IntensityHistogram", results.intensities);
  page.store.SetBufferAttribute(page.side_bag, "Histogram.DifferenceHistogram", results.differences);
}

Status Process(ModulePage& page) {
  YELM_ASSIGN(const HistogramSettings settings, YRM_LoadSettings(page.store, page.image_bag));
  HistogramResults results{Vector<int>(settings.Samples), Vector<int>(settings.Samples)};
  if (!page.image.is_bitonal()) {
    YELM_ASSIGN(const Image gray, ConvertImageToGray(page.image, kLuminanceWeights));
    CountLevels(gray, settings, results);
    Analyse(settings, results);
  }
  YRM_SaveResults(page, results);
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CHistogram.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CHistogram
