#include <cstdio>

#include "core/export_guard.h"
#include "core/timers.h"
#include "yelm/yelm.h"

using namespace yelm;

namespace {

template <typename Action>
int WithCallerTimer(int timer, Action action) {
  return Exported([&] {
    if (timer < 0 || timer >= kTimerSlotCount - kFirstCallerTimerSlot) return kInvalidParameter;
    action(kFirstCallerTimerSlot + timer);
    return kOk;
  });
}

}  // namespace

int YELM_CALL YELM_StartTimer(int timer) { return WithCallerTimer(timer, StartTimer); }

int YELM_CALL YELM_StopTimer(int timer) { return WithCallerTimer(timer, StopTimer); }

int YELM_CALL YELM_ResetTimer(int timer) { return WithCallerTimer(timer, ResetTimer); }

int YELM_CALL YELM_PrintTimer(int timer, const char* path) {
  return WithCallerTimer(timer, [&](int slot) {
    const File log = path != nullptr ? OpenFile(path, "a") : nullptr;
    if (log) std::fputs(FormatTimerStats(slot, GetTimerStats(slot)).c_str(), log.get());
    PrintTimerStats(slot);
  });
}
