/*
 * Fills the settings of the target analysis from the attribute store, one key for each field. The
 * reads share one SettingsReader bound to the given bag, some of them with a range for the value,
 * and Finish turns the outcome into the Result.
 */
#include "barcode/health/health_settings.h"

#include "core/settings_reader.h"

namespace yelm {

Result<HealthSettings> CHealth::YRM_LoadSettings(const AttributeStore& store, Bag bag) {
  HealthSettings settings;
  SettingsReader read(store, bag);
  read("CHealth.BarcodeStringPortrait.Str", settings.BarcodeStringPortrait);
  read("CHealth.BarcodeStringLandscape.Str", settings.BarcodeStringLandscape);
  read("CHealth.NumReqMatches.Int", settings.NumReqMatches);
  read("CHealth.TopInchsToCheck.Int", settings.TopInchsToCheck, kBounded);
  read("CHealth.MinAllowedDPI.Int", settings.MinAllowedDPI);
  read("CHealth.ThickLineWidth.Int", settings.ThickLineWidth, kPositive);
  read("CHealth.ThickLineGap.Int", settings.ThickLineGap, kBounded);
  read("CHealth.Delta.Int", settings.Delta, kBounded);
  read("CHealth.GapThrBlack.Int", settings.GapThrBlack);
  read("CHealth.GapThrWhite.Int", settings.GapThrWhite);
  // With the defaults, a step of 100 and segments of 200 make neighbouring segments overlap by
  // half.
  read("CHealth.Step.Int", settings.Step, kBounded);
  read("CHealth.SegmentLength.Int", settings.SegmentLength, kNotNegative);
  read("CHealth.UsablePercentage.Int", settings.UsablePercentage, kNotNegative);
  read("CHealth.MinSegments.Int", settings.MinSegments, kBounded);
  read("CHealth.MaxHealthyDistToLine.Double", settings.MaxHealthyDistToLine, kBounded);
  read("CHealth.MaxHealthyAngleSpread.Double", settings.MaxHealthyAngleSpread, kBounded);
  read("CHealth.MaxHealthyStretchSpread.Double", settings.MaxHealthyStretchSpread, kBounded);
  read("CHealth.LineDistScaler.Double", settings.LineDistScaler, kNotNegative);
  read("CHealth.AngleSpreadScaler.Double", settings.AngleSpreadScaler, kNotNegative);
  read("CHealth.StretchSpreadScaler.Double", settings.StretchSpreadScaler, kNotNegative);
  read("CHealth.MaxHealthyBkgDiff.Int", settings.MaxHealthyBkgDiff, kBounded);
  // At the default, a drift 3 levels past the limit costs 3 * 20 / 10 = 6 points. A negative
  // scaler would push the score above 100.
  read("CHealth.UniformityScaler.Int", settings.UniformityScaler, kNotNegative);
  read("CHealth.MaxHealthyNumStreaks.Int", settings.MaxHealthyNumStreaks, kBounded);
  // Whole points, unlike the uniformity scaler: 7 streaks too many cost 7 points at the default.
  read("CHealth.ClarityScaler.Int", settings.ClarityScaler, kNotNegative);
  // Has to come last, because the move leaves nothing dependable in settings for further reads.
  return read.Finish(std::move(settings));
}

}  // namespace yelm
