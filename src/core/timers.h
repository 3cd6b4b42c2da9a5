// Numbered stopwatches, shared by the whole process. Slots outside 0 to 3000 are ignored.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/containers.h"

namespace yelm {

inline constexpr int kTimerSlotCount = 3001;
inline constexpr int kModuleTimerSlot = 0;
inline constexpr int kFirstCallerTimerSlot = 2901;

struct TimerStats {
  int runs = 0;
  double total_ms = 0;
  double shortest_ms = 999999990e3;
  double longest_ms = 0;
  int shortest_run = -1;
  int longest_run = -1;
};

void ResetTimer(int slot);
void ResetAllTimers();
void StartTimer(int slot);
void StopTimer(int slot);
// Stops an interval that covered `runs` further runs.
void StopTimerAfterRuns(int slot, int runs);
TimerStats GetTimerStats(int slot);

// One line of statistics, labelled with `name` or else the slot's number. Empty for a timer never started.
String FormatTimerStats(int slot, const TimerStats& stats, std::string_view name = {});
// The lines of all the library's own timers and their sum.
String FormatAllTimerStats();
// Writes a slot's line to standard output.
void PrintTimerStats(int slot);

}  // namespace yelm
