// A character's box, resampled to the small grid that the networks read.
#pragma once

#include <array>
#include <cstdint>

#include "core/image.h"

namespace yelm {

inline constexpr int kGridSide = 24;
inline constexpr int kGlyphSide = 20;  // the margin leaves room to shift the glyph

// Rows of cells from 0 for paper to 255 for ink. The glyph lies in the middle, turned a quarter clockwise.
using GlyphGrid = std::array<std::array<uint8_t, kGridSide>, kGridSide>;

enum class GlyphFit {
  kLargerSide,  // and centred
  kWidth,
  kHeight,
};

// Each edge of the box is first moved into the image. Ink is black in a bitonal image, but bright in a grey one.
GlyphGrid NormalizeBitonalGlyph(ImageView image, Rect box, GlyphFit fit = GlyphFit::kLargerSide);
GlyphGrid NormalizeGreyGlyph(ImageView image, Rect box, GlyphFit fit = GlyphFit::kLargerSide);
GlyphGrid NormalizeGlyph(ImageView image, Rect box);

// By one cell. Directions 1 to 8: left, right, up, down, up-left, up-right, down-left, down-right; others copy.
GlyphGrid ShiftGlyph(const GlyphGrid& glyph, int direction);

}  // namespace yelm
