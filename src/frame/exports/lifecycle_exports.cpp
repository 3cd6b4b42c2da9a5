/*
 * Loads and frees the recognition networks that the library shares, and reports its version.
 */
#include "core/export_guard.h"
#include "core/memory.h"
#include "core/text.h"
#include "core/timers.h"
#include "networks/network_tables.h"
#include "yelm/yelm.h"

using namespace yelm;

int YELM_CALL YELM_Init(YelmInitBlock /*unread*/, int pool_size, void* pool) {
  return Guarded([&] {
    // The pool is optional, and goes in before the first network is loaded.
    if (pool != nullptr) YELM_TRY(InstallMemoryPool(pool, pool_size));
    YELM_TRY(LoadOrientationNetworks());
    YELM_TRY(LoadPrintTypeNetworks());
    YELM_TRY(LoadCharacterNetworks());
    // Reached only when all three network sets have loaded.
    MarkInitialised();
    ResetAllTimers();
    return kOk;
  });
}

void YELM_CALL YELM_Shutdown() {
  FreeOrientationNetworks();
  FreePrintTypeNetworks();
  FreeCharacterNetworks();
}

void YELM_CALL YELM_GetVersion(char* buffer, int capacity) {
  if (buffer != nullptr && capacity > 0) CopyText(std::span(buffer, capacity), YELM_VERSION_TEXT);
}
