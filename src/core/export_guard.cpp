/*
 * Holds the process-wide flag that Exported checks before running a body.
 */
#include "core/export_guard.h"

namespace yelm {
namespace {

bool initialised = false;

}  // namespace

bool IsInitialised() { return initialised; }

void MarkInitialised() { initialised = true; }

}  // namespace yelm
