#pragma once

#include <new>
#include <stdexcept>

#include "core/platform.h"
#include "core/status.h"

namespace yelm {

bool IsInitialised();
void MarkInitialised();

// Runs the body of an export that works before YELM_Init, and gives its status as the C interface wants it.
template <typename Body>
int Guarded(Body body) {
  const ClassicLocaleScope locale;
  try {
    // No code of the modules' own numbering may leave the library, whichever road it took.
    const Status status = MapModuleErrorCode(body());
    return status.ok() ? status.code() : ReturnError(status.code());
  } catch (const std::bad_alloc&) {
    return ReturnError(kOutOfMemory.code());
  } catch (const std::length_error&) {
    return ReturnError(kOutOfMemory.code());
  }
}

// Runs the body of any other export.
template <typename Body>
int Exported(Body body) {
  return Guarded([&]() -> Status { return IsInitialised() ? body() : kNotInitialised; });
}

template <typename... Pointees>
Status Required(Pointees*... pointers) {
  return ((pointers != nullptr) && ...) ? kOk : kNullPointer;
}

}  // namespace yelm
