/*
 * Reads one of three known Code 39 texts in the rows of an image. Each row is cut into bars with
 * the white behind them, a start character gives the pixel size of the narrow elements, and the
 * characters after it are decoded by that size up to a stop character. Readings are gathered over
 * rows and thresholds until there are as many as the settings ask for, and the row range and mean
 * width cover just those readings.
 */
#include "barcode/health/label_reader.h"

#include <cstdlib>

#include "barcode/symbol_patterns.h"
#include "imaging/bitonal/runs.h"

namespace yelm {
namespace {

constexpr int kBarsPerCharacter = 5;
constexpr int kMaxLabelLength = 255;

struct Bar {
  int width;
  int space;  // behind it
};
using Bars = std::span<const Bar>;

struct RowBars {
  int lead = 0;  // white before the first
  Vector<Bar> bars;
};

RowBars CollectBars(ImageView image, int y, uint8_t threshold) {
  RowBars row;
  for (int x = 0; x < image.width();) {
    const RunLength run = GetRunLengthAtThreshold(image, y, x, image.width(), threshold);
    if (run.white) {
      (row.bars.empty() ? row.lead : row.bars.back().space) = run.length;
    } else {
      row.bars.push_back({run.length, 0});
    }
    x += run.length;
  }
  return row;
}

// Behind each bar now comes the white that stood before it: a lead of 20 with bars {3, 9}, {3, 0}
// becomes {3, 9}, {3, 20}.
Vector<Bar> Reversed(const RowBars& row) {
  Vector<Bar> bars;
  for (int i = Count(row.bars) - 1; i >= 0; --i)
    bars.push_back({row.bars[i].width, i > 0 ? row.bars[i - 1].space : row.lead});
  return bars;
}

// Pixels of a narrow element.
struct Modules {
  int bar;
  int space;
};

// One module and a pixel may be off: for a wide bar with a module of 4, 7 to 17 pixels pass.
bool IsAbout(int width, int count, int module) { return std::abs(width - count * module) <= module + 1; }

bool HasStartStopShape(Bars bars, Modules modules) {
  constexpr int kBarModules[] = {1, 1, 3, 3, 1};
  constexpr int kSpaceModules[] = {3, 1, 1, 1};
  for (int i = 0; i < kBarsPerCharacter; ++i) {
    if (!IsAbout(bars[i].width, kBarModules[i], modules.bar)) return false;
    if (i < Count(kSpaceModules) && !IsAbout(bars[i].space, kSpaceModules[i], modules.space)) return false;
  }
  return true;
}

// What a start character at these bars says about the symbol's modules.
std::optional<Modules> MeasureStart(Bars bars) {
  const Modules guess{bars[0].width, bars[0].space / 3};
  // The first space must exceed the first bar by more than one pixel, so it is at least 3, which
  // keeps the guessed space module from being 0.
  if (bars[0].space <= guess.bar + 1 || !HasStartStopShape(bars, guess) || bars[4].space >= 3 * guess.space + 6)
    return std::nullopt;
  Modules sums{0, 0};
  for (int i = 0; i < kBarsPerCharacter; ++i)
    sums = {sums.bar + bars[i].width, sums.space + (i < 4 ? bars[i].space : 0)};
  // A start has 9 modules of bars and 6 of spaces: bars of 3, 4, 10, 9 and 3 add up to 29 and give
  // 34 / 9 = 3.
  return Modules{(sums.bar + 5) / 9, (sums.space + 3) / 6};
}

// Makes one bit per element, 1 for a wide one, the leftmost highest. With modules of 3, bars of 3,
// 3, 9, 9, 3 give 00110 and spaces of 9, 3, 3, 3 give 1000. A width of 6 is wide for a bar but
// narrow for a space.
std::optional<char> DecodeHealthLabelCharacter(Bars bars, Modules modules) {
  int bar_pattern = 0;
  int space_pattern = 0;
  for (const Bar bar : bars.first(kBarsPerCharacter)) {
    if (bar.width >= 4 * modules.bar) return std::nullopt;
    bar_pattern = 2 * bar_pattern + (bar.width < 2 * modules.bar ? 0 : 1);
  }
  for (const Bar bar : bars.first(kBarsPerCharacter - 1)) {
    if (bar.space > 4 * modules.space) return std::nullopt;
    space_pattern = 2 * space_pattern + (bar.space <= 2 * modules.space ? 0 : 1);
  }
  return Code39CharacterOf(bar_pattern, space_pattern);
}

struct Reading {
  String text;
  int width = 0;  // from the first bar to the last
};

std::optional<Reading> DecodeFromStart(Bars bars, Modules modules) {
  Reading reading{String(1, kCode39StartStop)};
  for (int next = kBarsPerCharacter; next + kBarsPerCharacter <= Count(bars) && Count(reading.text) < kMaxLabelLength;
       next += kBarsPerCharacter) {
    if (bars[next - 1].space < 3 * modules.space && HasStartStopShape(bars.subspan(next), modules)) {
      reading.text += kCode39StartStop;
      const Bars symbol = bars.first(next + kBarsPerCharacter);
      for (const Bar bar : symbol) reading.width += bar.width + bar.space;
      reading.width -= symbol.back().space;
      return reading;
    }
    const std::optional<char> character = DecodeHealthLabelCharacter(bars.subspan(next), modules);
    if (!character) break;
    reading.text += *character;
  }
  return std::nullopt;
}

// The first symbol of a row, if it is a label.
std::optional<Reading> DecodeHealthLabelRow(const HealthSettings& settings, Bars bars) {
  const std::array<std::string_view, 3> labels = {settings.BarcodeStringPortrait, settings.BarcodeStringLandscape,
                                                  BarcodeStringFixed};
  // Five bars make a character, so a row with fewer than the shortest text needs is given up. The
  // minimum of 1 keeps five bars at hand for MeasureStart.
  const int shortest = std::max(1, std::min({Count(labels[0]), Count(labels[1]), Count(labels[2])}));
  for (; Count(bars) >= kBarsPerCharacter * shortest; bars = bars.subspan(1)) {
    const std::optional<Modules> modules = MeasureStart(bars);
    std::optional<Reading> reading = modules ? DecodeFromStart(bars, *modules) : std::nullopt;
    // The first complete symbol decides: another text ends the row, while a start that leads to no
    // stop moves the search on by one bar.
    if (reading) return std::ranges::count(labels, std::string_view(reading->text)) > 0 ? reading : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

HealthLabel ReadHealthTargetLabel(const HealthSettings& settings, ImageView image, const LabelSearch& search) {
  const Span rows = search.rows.ClippedTo(image.bounds().rows());
  // An empty range that the first reading replaces, as its row is below the height and above -1.
  HealthLabel label{.rows = {image.height(), -1}};
  int count = 0;
  double width_sum = 0;
  for (int i = 0; i < rows.length(); ++i) {
    const int y = search.upside_down ? rows.last - i : rows.first + i;
    // A grey or colour row can count once per threshold, so a few rows may give all the readings
    // required.
    for (const uint8_t threshold : image.is_bitonal() ? search.thresholds.first(1) : search.thresholds) {
      const RowBars row = CollectBars(image, y, threshold);
      std::optional<Reading> reading = DecodeHealthLabelRow(settings, row.bars);
      if (!reading && search.upside_down) reading = DecodeHealthLabelRow(settings, Reversed(row));
      if (!reading) continue;
      ++count;
      width_sum += reading->width;
      label = {count >= settings.NumReqMatches,
               std::move(reading->text),
               threshold,
               {std::min(label.rows.first, y), std::max(label.rows.last, y)},
               width_sum / count};
      if (label.found) return label;
    }
  }
  return label;
}

}  // namespace yelm
