#include <cstdio>
#include <type_traits>

#include "core/export_guard.h"
#include "core/timers.h"
#include "yelm/yelm.h"

using namespace yelm;

namespace {

template <typename Action>
int WithCallerTimer(int timer, Action action) {
  return Exported([&] {
    if (timer < 0 || timer >= kTimerSlotCount - kFirstCallerTimerSlot) return kInvalidParameter;
    if constexpr (std::is_same_v<decltype(action(0)), Status>) {
      return action(kFirstCallerTimerSlot + timer);
    } else {
      action(kFirstCallerTimerSlot + timer);
      return kOk;
    }
  });
}

}  // namespace

int YELM_CALL YELM_StartTimer(int timer) { return WithCallerTimer(timer, StartTimer); }

int YELM_CALL YELM_StopTimer(int timer) { return WithCallerTimer(timer, StopTimer); }

int YELM_CALL YELM_ResetTimer(int timer) { return WithCallerTimer(timer, ResetTimer); }

// A log that cannot be opened, in a folder that is not there, is passed over; one that refuses the line is not.
int YELM_CALL YELM_PrintTimer(int timer, const char* path) {
  return WithCallerTimer(timer, [&](int slot) {
    PrintTimerStats(slot);
    File log = path != nullptr ? OpenFile(path, "a") : nullptr;
    if (!log) return kOk;
    std::fputs(FormatTimerStats(slot, GetTimerStats(slot)).c_str(), log.get());
    return CloseWrittenFile(std::move(log));
  });
}
