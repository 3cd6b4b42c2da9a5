/*
 * Builds tables of 256 output levels from formulas and applies them to an image, or to part of
 * one, through MapLevels. Every curve passes through one tabulating helper that clamps to a byte,
 * so a formula may overshoot the range of levels.
 */
#include "imaging/filters/tone_curves.h"

#include <cmath>

#include "core/arithmetic.h"
#include "core/platform.h"
#include "core/text.h"

namespace yelm {
namespace {

constexpr int kNeutralToneRow = 100;
constexpr double kGammaPerRow = 0.078125;
constexpr int kDarkestPaper = 65;
// Under white paper the white-level curve bends at this level, which it lowers to the second.
constexpr int kKneeLevel = 244;
constexpr int kLoweredKneeLevel = 220;

template <typename Curve>
LevelTable Tabulate(Curve curve) {
  LevelTable table;
  for (int level = 0; level < 256; ++level) table[level] = ClampToByte(curve(level));
  return table;
}

}  // namespace

// Each row below 100 adds 0.078125 to the gamma: row 36 gives 1 + 64 * 0.078125 = 6, and row 0
// gives 8.8125. Level 0 is handled apart because its logarithm is not finite.
LevelTable ToneCurveTable(int row) {
  const double gamma = 1 + (kNeutralToneRow - std::clamp(row, 0, kNeutralToneRow)) * kGammaPerRow;
  return Tabulate(
      [&](int level) { return level == 0 ? 0 : TruncToInt(255 * std::exp(gamma * std::log(level / 255.0))); });
}

// The root of the cubed share is its power of 1.5, so level 64 becomes 32.
LevelTable DarkeningCurve() {
  return Tabulate([](int level) {
    const double share = level / 255.0;
    return TruncToInt(255 * std::sqrt(share * share * share));
  });
}

Status WriteDarkeningTable() {
  constexpr int kValuesPerLine = 16;
  const LevelTable curve = DarkeningCurve();
  String text = "byte darken_1pt5_lut[256] = { ";
  // Stops short of the last value, which is written with the closing brace instead of a comma.
  for (int level = 0; level < kWhite; ++level) {
    text += Format("%3d, ", curve[level]);
    if ((level + 1) % kValuesPerLine == 0) text += "\n                              ";
  }
  text += Format("%3d };\n", curve[kWhite]);
  return WriteWholeFile("darken_1pt5_lut.h", AsBytes(text));
}

void AdjustToneByLevels(MutableImageView image, int first_level, int second_level, std::optional<Rect> area) {
  const int darkening = std::clamp(second_level, 0, kNeutralToneRow) - std::clamp(first_level, 0, kNeutralToneRow);
  const LevelTable curve = ToneCurveTable(kNeutralToneRow - std::abs(darkening));
  // Lightening is the darkening curve turned about mid-grey: a level is lightened by as much as
  // its complement would be darkened.
  const LevelTable mirrored = Tabulate([&](int level) { return kWhite - curve[kWhite - level]; });
  MapLevels(image, area.value_or(image.bounds()), darkening >= 0 ? curve : mirrored);
}

void BlendWithDarkeningCurve(MutableImageView image, int plain_weight, int dark_weight) {
  const int64_t total = int64_t{plain_weight} + dark_weight;
  // Weights that cancel out would divide by zero, so they leave the image alone.
  if (total == 0) return;
  const LevelTable dark = DarkeningCurve();
  const auto blend = [&](int level) {
    return SaturateToInt((int64_t{plain_weight} * level + int64_t{dark_weight} * dark[level]) / total);
  };
  MapLevels(image, image.bounds(), Tabulate(blend));
}

void ApplyWhiteLevelCurve(MutableImageView image, uint8_t white_level) {
  if (white_level < kDarkestPaper) return;
  // For white level 200 the knee is 191 and is lowered to 172. Level 200 stays, while 220 would
  // reach 262 and is clamped to 255. The minima keep lowered < knee < white level, so neither
  // divisor is zero.
  const int knee = std::min(white_level * kKneeLevel / kWhite, white_level - 1);
  const int lowered = std::min(white_level * kLoweredKneeLevel / kWhite, knee - 1);
  const auto curve = [&](int level) {
    if (level < knee) return level * lowered / knee;
    return (white_level - lowered) * (level - knee) / (white_level - knee) + lowered;
  };
  MapLevels(image, image.bounds(), Tabulate(curve));
}

}  // namespace yelm
