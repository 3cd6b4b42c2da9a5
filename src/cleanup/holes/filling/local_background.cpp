/*
 * Estimates the colours of the paper from the pixels in a window around a hole that lie outside
 * its disc and inside the page outline. For grey and colour images these pixels are counted in a
 * cube of coarse colour cells, and the strongest peaks become the local colours. A bitonal image
 * gets black or white by a vote instead. The result has at least one entry, so callers may use the
 * first without a test.
 */
#include "cleanup/holes/filling/local_background.h"

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/channel_dispatch.h"
#include "imaging/color/color_distance.h"
#include "imaging/color/dominant_colors.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr int kMatchTolerance = 32;  // levels
constexpr int kLevelsPerCell = 256 / kCubeSide;
// One row in eight, to match the one pixel tested in each byte of a row.
constexpr int kBitonalRowStep = 8;

// Hands `visit` the parts of every `step`-th row of the window that lie beside the disc.
void ForEachStretch(const Rect& window, Disc disc, int step, auto visit) {
  for (int y = window.top; y <= window.bottom; y += step) {
    const int dy = y - disc.centre.y;
    if (std::abs(dy) >= disc.radius) {
      visit(y, window.columns());
      continue;
    }
    // This is at least 1 here, so the two stretches share no column. With radius 10 and `dy` 6 it
    // is 8: one stretch ends 8 columns left of the centre, the other starts 8 right of it.
    const int half_chord = TruncToInt(std::sqrt(Square<double>(disc.radius) - Square<double>(dy) + 0.5));
    visit(y, window.columns().ClippedTo({INT_MIN, disc.centre.x - half_chord}));
    visit(y, window.columns().ClippedTo({disc.centre.x + half_chord, INT_MAX}));
  }
}

// By the last pixel of each byte.
Bgr MajorityShade(ImageView image, const Tetragon& paper, Disc disc, const Rect& window) {
  int white_lead = 0;
  ForEachStretch(window, disc, kBitonalRowStep, [&](int y, Span columns) {
    for (int byte = columns.first / 8; !columns.empty() && byte <= columns.last / 8; ++byte) {
      if (IsPointInTetragon(paper, 8 * byte, y)) white_lead += IsBlack(image.row(y), 8 * byte + 7) ? -1 : 1;
    }
  });
  // A tie, or no sample on the paper, gives white.
  return white_lead < 0 ? Bgr{kBlack, kBlack, kBlack} : Bgr{kWhite, kWhite, kWhite};
}

// In the order of the cells.
void ForEachCellAround(int cell, int reach, auto visit) {
  const auto around = [&](int stride) {
    const int place = cell / stride % kCubeSide;
    // Clipping keeps a cell on a face of the cube from reaching into the next row or layer.
    return Span{place - reach, place + reach}.ClippedTo({0, kCubeSide - 1});
  };
  const Span reds = around(kCubeSide * kCubeSide);
  const Span greens = around(kCubeSide);
  const Span blues = around(1);
  for (int red = reds.first; red <= reds.last; ++red) {
    for (int green = greens.first; green <= greens.last; ++green) {
      for (int blue = blues.first; blue <= blues.last; ++blue) visit((red * kCubeSide + green) * kCubeSide + blue);
    }
  }
}

Bgr MiddleOfCell(int cell) {
  const auto level = [&](int stride) {
    // With 8 levels per cell, place 3 covers 24 to 31 and gives 28.
    return static_cast<uint8_t>(cell / stride % kCubeSide * kLevelsPerCell + kLevelsPerCell / 2);
  };
  return {level(1), level(kCubeSide), level(kCubeSide * kCubeSide)};
}

// Peaks are sought in the smoothed cube, so that noise does not split a colour, and placed by the raw one.
LocalColors FindColourPeaks(std::span<const int> raw, int max_colors) {
  Vector<int> smoothed(kCubeCells);
  for (int cell = 0; cell < kCubeCells; ++cell) {
    if (raw[cell] > 0) ForEachCellAround(cell, 1, [&](int near) { smoothed[near] += raw[cell]; });
  }
  LocalColors colors;
  while (Count(colors) < max_colors) {
    const int peak = static_cast<int>(std::ranges::max_element(smoothed) - smoothed.begin());
    if (smoothed[peak] == 0) break;
    int fullest = -1;
    ForEachCellAround(peak, 1, [&](int near) { fullest = fullest < 0 || raw[near] > raw[fullest] ? near : fullest; });
    colors.push_back({MiddleOfCell(fullest), smoothed[peak]});
    // Cells up to two away share samples with the peak, and one of them could otherwise come up as
    // a second colour. Smoothed counts only shrink in this loop, so the peaks come out commonest
    // first.
    ForEachCellAround(peak, 2, [&](int near) { smoothed[near] = 0; });
  }
  // Without samples the last cell, the lightest, is used with a count of zero.
  if (colors.empty()) colors.push_back({MiddleOfCell(kCubeCells - 1), 0});
  return colors;
}

}  // namespace

bool LocalColor::Matches(ImageView image, PixelPoint at) const {
  return ClassifyColorDistance(image.pixel(at.x, at.y), color.data(), ColorChannelsOf(image), kMatchTolerance) !=
         ColorMatch::kDifferent;
}

LocalColors EstimateLocalBackground(ImageView image, const Tetragon& paper, Disc disc, int reach, int max_colors) {
  const auto [cx, cy] = disc.centre;
  const Rect window = Rect{cx - reach, cy - reach, cx + reach, cy + reach - 1}.ClippedTo(image.bounds());
  if (image.is_bitonal()) return {{MajorityShade(image, paper, disc, window)}};

  // Grey levels lie along the cube's blue edge.
  Vector<int> cube(kCubeCells);
  ForEachStretch(window, disc, 1, [&](int y, Span columns) {
    for (int x = columns.first; x <= columns.last; ++x) {
      if (!IsPointInTetragon(paper, x, y)) continue;
      const uint8_t* pixel = image.pixel(x, y);
      ++cube[image.is_gray() ? CubeCellOf(0, 0, *pixel) : CubeCellOf(pixel, image.channels())];
    }
  });
  LocalColors colors = FindColourPeaks(cube, max_colors);
  if (image.is_gray()) {
    // Only the blue place was counted for a grey image, so its level goes to the other two.
    for (LocalColor& local : colors) local.color[kRed] = local.color[kGreen] = local.color[kBlue];
  }
  return colors;
}

}  // namespace yelm
