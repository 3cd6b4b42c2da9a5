// The duplex settings that the targets' front and back scans allow, and the confidences that their pages reach.
#pragma once

#include "pagedetect/profiler/profiler_records.h"

namespace yelm {

// The sides' tilts in degrees, left and right, from the corners.
struct SideAngles {
  double left = 0;
  double right = 0;
};
SideAngles SideAnglesOf(const Tetragon& corners);
// How far a front and its mirrored back disagree in their sides' tilts, kept as the largest seen.
void UpdateDuplexAngleDiff(const Tetragon& first, const Tetragon& second, double& largest);

// Decides per colour mode whether the faces of a sheet may be made to agree, and the back's mean shift.
void AnalyseDuplexPairs(ProfilerState& state);

// Detects every target with its class's chosen settings, writes an overlay of each, and lowers the chosen settings'
// confidence minimums to what the targets reached.
Status ComputeConfidenceMinimums(const char* debug_list, ProfilerState& state, const ProfilerLog& log);

}  // namespace yelm
