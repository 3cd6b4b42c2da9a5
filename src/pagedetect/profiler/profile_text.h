// The settings profile that the profiler writes: per side and colour mode, the settings that differ from the defaults,
// in the form that a settings file is read in.
#pragma once

#include "pagedetect/profiler/profiler_records.h"

namespace yelm {

// Fits within `capacity` characters, a line that would not being left out.
String WriteProfile(const ProfilerState& state, int capacity);

struct ProfileBlock {
  bool is_front = true;
  bool is_color = false;
  const PageDetectSettings& defaults;
  const PageDetectSettings& derived;
};
void WriteProfileProperties(const ProfileBlock& block, MessageBuffer text);

}  // namespace yelm
