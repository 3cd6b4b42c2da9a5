/*
 * Keeps a start time and running statistics for each slot in one static table. StartTimer counts
 * the run and notes the time, and a stop adds the elapsed milliseconds to the slot, so a start has
 * to come before its stop. The formatters only read the statistics.
 */
#include "core/timers.h"

#include <array>
#include <cstdio>

#include "core/platform.h"
#include "core/text.h"

namespace yelm {
namespace {

// Every hundredth slot heads a group, whose other slots time its stages.
constexpr int kGroupSize = 100;

struct TimerSlot {
  int64_t started_ns = 0;
  TimerStats stats;
};

using TimerSlotTable = std::array<TimerSlot, kTimerSlotCount>;

// Built at the first call, so timers work even during the start-up of other static objects.
TimerSlotTable& Slots() {
  static TimerSlotTable slots;
  return slots;
}

bool IsSlot(int slot) { return slot >= 0 && slot < kTimerSlotCount; }

void RecordInterval(TimerSlot& timer, int runs) {
  const double interval_ms = static_cast<double>(NowInNanoseconds() - timer.started_ns) / 1e6;
  TimerStats& stats = timer.stats;
  stats.total_ms += interval_ms;
  if (interval_ms < stats.shortest_ms) {
    stats.shortest_ms = interval_ms / runs;
    stats.shortest_run = stats.runs;
  }
  if (interval_ms > stats.longest_ms) {
    stats.longest_ms = interval_ms / runs;
    stats.longest_run = stats.runs;
  }
}

}  // namespace

void ResetTimer(int slot) {
  // Only the statistics are cleared. The start time stays, so an interval already under way can
  // still be stopped, whereas ResetAllTimers clears both.
  if (IsSlot(slot)) Slots()[slot].stats = {};
}

void ResetAllTimers() { Slots().fill({}); }

void StartTimer(int slot) {
  if (!IsSlot(slot)) return;
  Slots()[slot].started_ns = NowInNanoseconds();
  // Counted at the start, so the run numbers recorded by StopTimer begin at 1.
  ++Slots()[slot].stats.runs;
}

void StopTimer(int slot) {
  if (IsSlot(slot)) RecordInterval(Slots()[slot], 1);
}

void StopTimerAfterRuns(int slot, int runs) {
  if (!IsSlot(slot) || runs < 1) return;
  Slots()[slot].stats.runs += runs;
  RecordInterval(Slots()[slot], runs);
}

TimerStats GetTimerStats(int slot) { return IsSlot(slot) ? Slots()[slot].stats : TimerStats{}; }

String FormatTimerStats(int slot, const TimerStats& stats, std::string_view name) {
  // Leaves unused slots out of the full listing and keeps the average from dividing by 0.
  if (stats.runs <= 0) return {};
  const bool heads_group = slot % kGroupSize == 0;
  // Callers' slots are shown by their own numbering: slot 2905 appears as 4.
  const bool callers = slot >= kFirstCallerTimerSlot;
  String line = heads_group ? "" : "   ";
  line += name.empty() ? Format(" #%5d: ", callers ? slot - kFirstCallerTimerSlot : slot) : " " + String(name) + " ";
  if (heads_group && !callers) line += "   ";
  return line + Format("Number: %5d  Time: %9.2f Avg: %9.2f Max: %9.2f (%5d) Min: %9.2f (%5d) ms\n", stats.runs,
                       stats.total_ms, stats.total_ms / stats.runs, stats.longest_ms, stats.longest_run,
                       stats.shortest_ms, stats.shortest_run);
}

String FormatAllTimerStats() {
  String lines;
  double total_ms = 0;
  double average_ms = 0;
  for (int slot = 0; slot < kFirstCallerTimerSlot; ++slot) {
    const TimerStats& stats = Slots()[slot].stats;
    lines += FormatTimerStats(slot, stats);
    // Stages have their own lines but stay out of the sums, as their group's head already covers
    // their time. Heads with 30 ms in 3 runs and 8 ms in 2 runs give a total of 38 and an average
    // of 10 + 4 = 14.
    if (slot % kGroupSize != 0) continue;
    total_ms += stats.total_ms;
    if (stats.runs > 0) average_ms += stats.total_ms / stats.runs;
  }
  return lines + Format(
                     "---------------------------------------------------------------------------------\n"
                     "                                      Time: %9.2f msecs Avg: %9.2f msecs\n",
                     total_ms, average_ms);
}

void PrintTimerStats(int slot) { std::fputs(FormatTimerStats(slot, GetTimerStats(slot)).c_str(), stdout); }

}  // namespace yelm
