/*
 * Resamples a box to the glyph grid by averaging the pixels under each cell, in whole numbers.
 * Each axis is first divided into cells with the weights of their outer pixels, then the two axes
 * are combined for every cell, and the result is written turned by a quarter. Shifting works on
 * the finished grid.
 */
#include "networks/glyph.h"

#include <algorithm>

#include "core/arithmetic.h"
#include "core/containers.h"

namespace yelm {
namespace {

constexpr int kMargin = (kGridSide - kGlyphSide) / 2;
constexpr int kFullInk = 255;

// The pixels under one cell, along one direction. Lengths are in units that make a pixel kGlyphSide long and a cell
// as long as the fitted side has pixels.
struct CellCover {
  Span pixels;
  int first_weight = 0;
  int last_weight = 0;

  // Inner pixels count fully, with a weight of 20, and the two outer ones by their share. A single
  // pixel has a last weight of 0, so it is not counted twice.
  template <typename ValueAt>
  int64_t WeightedSum(ValueAt value_at) const {
    int64_t inner = 0;
    for (int i = pixels.first + 1; i < pixels.last; ++i) inner += value_at(i);
    return inner * kGlyphSide + value_at(pixels.first) * first_weight + value_at(pixels.last) * last_weight;
  }
};

struct AxisCover {
  std::array<CellCover, kGlyphSide> cells;
  int count = 0;
};

AxisCover CoverAxis(Span pixels, int fitted_side) {
  AxisCover axis;
  // With a side of 30 pixels, 15 pixels take 10 cells. The cap cuts off what exceeds the grid when
  // the other side was fitted.
  axis.count = std::min(kGlyphSide, DivideRoundingUp(pixels.length() * kGlyphSide, fitted_side));
  for (int k = 0; k < axis.count; ++k) {
    const int start = k * fitted_side;
    const int end = start + fitted_side;
    CellCover& cell = axis.cells[k];
    cell.pixels = {pixels.first + start / kGlyphSide, std::min(pixels.last, pixels.first + (end - 1) / kGlyphSide)};
    // For a side of 30, cell 0 reaches from 0 to 30 units: pixel 0 weighs 20 and pixel 1 weighs
    // 10. Cell 1 takes the other 10 of pixel 1 and all of pixel 2.
    cell.first_weight = std::min(fitted_side, kGlyphSide - start % kGlyphSide);
    if (cell.pixels.length() > 1) cell.last_weight = std::min(fitted_side, (end - 1) % kGlyphSide + 1);
  }
  return axis;
}

Rect ClampedInto(const Rect& box, Size size) {
  return {std::clamp(box.left, 0, size.width - 1), std::clamp(box.top, 0, size.height - 1),
          std::clamp(box.right, 0, size.width - 1), std::clamp(box.bottom, 0, size.height - 1)};
}

int FittedSide(const Rect& box, GlyphFit fit) {
  if (fit == GlyphFit::kLargerSide) return std::max(box.width(), box.height());
  return fit == GlyphFit::kWidth ? box.width() : box.height();
}

template <typename InkAt>
GlyphGrid Resample(ImageView image, Rect box, GlyphFit fit, InkAt ink_at) {
  GlyphGrid grid{};
  // Tested before clamping, which needs at least one valid row and column.
  if (image.empty()) return grid;
  box = ClampedInto(box, image.size());
  if (box.empty()) return grid;

  const int side = FittedSide(box, fit);
  const AxisCover columns = CoverAxis(box.columns(), side);
  const AxisCover rows = CoverAxis(box.rows(), side);
  const bool centred = fit == GlyphFit::kLargerSide;
  // Columns of the box become rows of the grid, and its rows become columns from right to left. A
  // box of 10 by 20 pixels fills grid rows 7 to 16, with its top row in grid column 21.
  const int first_grid_row = kMargin + (centred ? (kGlyphSide - columns.count) / 2 : 0);
  const int last_grid_column = kMargin + kGlyphSide - 1 - (centred ? (kGlyphSide - rows.count) / 2 : 0);

  for (int r = 0; r < rows.count; ++r) {
    for (int c = 0; c < columns.count; ++c) {
      const int64_t ink = rows.cells[r].WeightedSum([&](int y) {
        return columns.cells[c].WeightedSum([&, row = image.row(y)](int x) { return ink_at(row, x); });
      });
      // The weights of a full cell add up to the side along each axis, hence its square.
      const int64_t mean = ink / Square<int64_t>(side);
      grid[first_grid_row + c][last_grid_column - r] = static_cast<uint8_t>(std::min<int64_t>(mean, kFullInk));
    }
  }
  return grid;
}

}  // namespace

GlyphGrid NormalizeBitonalGlyph(ImageView image, Rect box, GlyphFit fit) {
  return Resample(image, box, fit, [](const uint8_t* row, int x) { return int64_t{IsBlack(row, x)} * kFullInk; });
}

GlyphGrid NormalizeGreyGlyph(ImageView image, Rect box, GlyphFit fit) {
  return Resample(image, box, fit, [](const uint8_t* row, int x) { return int64_t{row[x]}; });
}

GlyphGrid NormalizeGlyph(ImageView image, Rect box) {
  return image.is_bitonal() ? NormalizeBitonalGlyph(image, box) : NormalizeGreyGlyph(image, box);
}

GlyphGrid ShiftGlyph(const GlyphGrid& glyph, int direction) {
  constexpr PixelPoint kSteps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  if (direction < 1 || direction > Count(kSteps)) return glyph;
  const auto [dx, dy] = kSteps[direction - 1];
  GlyphGrid shifted{};
  // Cells without a source stay paper. The margin is two cells wide, so a step of one loses no ink
  // from a newly resampled glyph.
  for (int y = std::max(0, dy); y < kGridSide + std::min(0, dy); ++y) {
    const uint8_t* source = &glyph[y - dy][std::max(0, -dx)];
    std::copy_n(source, kGridSide - std::abs(dx), &shifted[y][std::max(0, dx)]);
  }
  return shifted;
}

}  // namespace yelm
