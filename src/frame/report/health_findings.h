#pragma once

#include "frame/report/report.h"

namespace yelm {

// Why a health target that was found has no scores, in the words of the JSON report. The caller tells the two kinds
// apart by AnalysisStatus: an analysis that did not run has no data to judge, so only its own reasons are given.
inline Vector<String> HealthFindings(const HealthResults& health, int dpi) {
  Vector<String> findings;
  const auto add = [&](int status, int bits, String finding) {
    if ((status & bits) == bits) findings.push_back(std::move(finding));
  };
  if (health.AnalysisStatus != 0) {
    add(health.AnalysisStatus, kHealthLabelsMissing, "Could not find all barcodes");
    add(health.AnalysisStatus, kHealthImageTooSmall, "Image is too small");
    add(health.AnalysisStatus, kHealthResolutionTooLow, Format("DPI = %3d is too small", dpi));
    return findings;
  }
  add(health.DataValidStatus, kHealthNoRollerData, "No good data for rollers");
  add(health.DataValidStatus, kHealthLinesMissing, "Could not find lines");
  add(health.DataValidStatus, kHealthImageBitonal, "Binary image");
  return findings;
}

}  // namespace yelm
