#pragma once

#include "core/attribute_store.h"

namespace yelm {

// Bits of AnalysisStatus.
inline constexpr int kHealthLabelsMissing = 1;
inline constexpr int kHealthImageTooSmall = 2;
inline constexpr int kHealthResolutionTooLow = 4;
// Values of DataValidStatus, combined by or.
inline constexpr int kHealthNoRollerData = 0x81;
inline constexpr int kHealthLinesMissing = 0x82;
inline constexpr int kHealthImageBitonal = 0x8100;

// What a health target says about the scanner. Scores run from 0 to 100.
struct HealthResults {
  double RollersMaxLineDist = 99;    // pixels at 200 dpi
  double RollersAngleSpread = 99;    // degrees
  double RollersStretchSpread = 99;  // percent
  double RollersVertStretch = 0;     // percent
  int Rollers = 0;
  int Uniformity = 0;
  int Clarity = 0;
  bool FoundHealthTarget = false;
  int AnalysisStatus = 0;   // why nothing was measured
  int DataValidStatus = 0;  // why the measurements are no good
};

namespace CHealth {

inline constexpr std::string_view kAnalysisDoneKey = "CHealth.Analysis_Done.Bool";

HealthResults YRM_LoadResults(const AttributeStore& store, Bag bag);
void YRM_SaveResults(AttributeStore& store, Bag bag, const HealthResults& results);

}  // namespace CHealth
}  // namespace yelm
