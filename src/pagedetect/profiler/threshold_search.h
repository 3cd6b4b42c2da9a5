// The threshold that finds each class's pages tightly, with or without shadow removal, and the level chosen per class.
#pragma once

#include "pagedetect/profiler/profiler_records.h"

namespace yelm {

// Merges the targets' settings of one level per class, sweeps the threshold on every target, and keeps the best.
Status SearchPageDetectionLevel(int level, ProfilerState& state, const ProfilerLog& log);
// Widens the settings of a class so that they also hold for another target of it.
void MergeClassSettings(bool color, const PageDetectSettings& target, PageDetectSettings& merged);
// Per class, the level whose least penalty is lowest, the warnings deciding a tie.
void ChooseProfileLevels(int highest_level, ProfilerState& state, const ProfilerLog& log);

struct LevelScores {
  std::array<int, kProfilerLevels> least_penalties;
  std::array<int, 2> warning_maxima;
};
int ChooseLevel(int highest_level, const LevelScores& scores);

// The threshold that a sweep raises: at level 2 the contrast threshold, else the error sum of the image's colour mode
// and of the backing's brightness.
int& SweptThreshold(PageDetectSettings& settings, bool color, bool white_backing);

}  // namespace yelm
