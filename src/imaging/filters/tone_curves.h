// Curves that darken or lighten a grey or colour image in place. A bitonal one stays as it is.
#pragma once

#include <optional>

#include "imaging/color/level_counts.h"

namespace yelm {

// A gamma curve, from 0 (darkest) to 100 (within a level of the identity).
LevelTable ToneCurveTable(int row);
// The gamma 1.5 curve.
LevelTable DarkeningCurve();
// Writes it as C source to "darken_1pt5_lut.h" in the current folder.
Status WriteDarkeningTable();

// Darkens when the second level (0 to 100) is the higher, and lightens when the first is, by their difference.
void AdjustToneByLevels(MutableImageView image, int first_level, int second_level, std::optional<Rect> area = {});
// A weighted mean of the image and its darkened form.
void BlendWithDarkeningCurve(MutableImageView image, int plain_weight, int dark_weight);
// Stretches the levels around the paper's, which stays, at the cost of the darker ones. Dark paper changes nothing.
void ApplyWhiteLevelCurve(MutableImageView image, uint8_t white_level);

}  // namespace yelm
