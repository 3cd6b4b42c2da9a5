#pragma once

#include "core/attribute_store.h"

namespace yelm {

// Lengths are pixels at this resolution.
inline constexpr int kHealthReferenceDpi = 200;
// The label of the target that may be fed either way.
inline constexpr std::string_view BarcodeStringFixed = "*ZARVO-HT-V1.00*";

struct HealthSettings {
  String BarcodeStringPortrait = "*ZARVOH10P*";
  String BarcodeStringLandscape = "*ZARVOH10L*";
  int NumReqMatches = 2;  // readings before a label counts as found
  int TopInchsToCheck = 3;
  int MinAllowedDPI = 100;

  int ThickLineWidth = 80;
  int ThickLineGap = 485;
  int Delta = 12;        // the tolerance of both
  int GapThrBlack = 10;  // percent of white within a line
  int GapThrWhite = 10;  // percent of black between the lines

  int Step = 100;  // from one segment of an edge to the next
  int SegmentLength = 200;
  int UsablePercentage = 95;  // of a segment's points; the farthest of them gives its distance
  int MinSegments = 5;

  // A score loses its scaler's points for each unit beyond the healthy limit.
  double MaxHealthyDistToLine = 0.7;
  double MaxHealthyStretchSpread = 1.0;  // percent
  double MaxHealthyAngleSpread = 0.6;    // degrees
  double LineDistScaler = 10;
  double AngleSpreadScaler = 20;
  double StretchSpreadScaler = 5;
  int MaxHealthyBkgDiff = 0;  // levels
  int UniformityScaler = 20;  // tenths of a point
  int MaxHealthyNumStreaks = 0;
  int ClarityScaler = 1;
};

namespace CHealth {

Result<HealthSettings> YRM_LoadSettings(const AttributeStore& store, Bag bag);

}  // namespace CHealth
}  // namespace yelm
