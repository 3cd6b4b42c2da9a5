// The settings that the scanner's backing around each target's known page calls for.
#pragma once

#include "pagedetect/profiler/profiler_records.h"

namespace yelm {

struct BackgroundStage {
  int highest_level = 0;
  const std::array<PerSide<int>, 2>& correct;  // the sides with filler bands: back, then front
};
// Fills each target's level settings and warning counts, and the largest warning counts of each class.
Status DeriveBackgroundSettings(const BackgroundStage& stage, ProfilerState& state, const ProfilerLog& log);

// What a settings record says of the backing, in the image itself or in its edge map.
BackgroundThresholds& ActiveThresholds(PageDetectSettings& settings);
const BackgroundThresholds& ActiveThresholds(const PageDetectSettings& settings);

struct ChannelMeasures {
  int channels = 1;
  Bgr medians{};
  Bgr spreads{};
};
// Lets the thresholds take in levels within the spread around the medians, by COE_BKG_VAR.
void WidenBackgroundThresholds(const ProfilerParameters& parameters, const ChannelMeasures& measured,
                               BackgroundThresholds& thresholds);
// The same on the thresholds of the image itself, whose white threshold stays.
void WidenImageBackgroundThresholds(const ProfilerParameters& parameters, const ChannelMeasures& measured,
                                    PageDetectSettings& settings);
void ApplyBackgroundSettingFloors(int least_error_sum, PageDetectSettings& settings);

}  // namespace yelm
