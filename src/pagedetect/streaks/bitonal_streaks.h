// Scanner streaks in a bitonal image, found by looking down the whole of each column.
#pragma once

#include <span>

#include "core/containers.h"
#include "core/image.h"
#include "records/page_detect_settings.h"

namespace yelm {

enum class StreakKind {
  kLightLine,     // one pixel wide, in a dark area
  kDarkLine,      // at most two pixels wide
  kDarkHairline,  // one pixel wide
  kDarkDashes,
};

struct StreakRecord {
  int x = 0;
  StreakKind kind = StreakKind::kLightLine;
  int strength = 0;  // 0 to 28

  bool is_light() const { return kind == StreakKind::kLightLine; }
};

inline constexpr int kMaxBitonalStreaks = 100;

struct StreakDetectors {
  bool dark_lines = true;
  bool dashes_and_light_lines = true;
};

// From left to right.
Vector<StreakRecord> FindBitonalStreaks(ImageView image, int perc_packed_height_for_streak,
                                        StreakDetectors detectors = {}, int capacity = kMaxBitonalStreaks);

// Drops the dark lines that part two colours of `original`, from which `bitonal` was made: they are edges of the page.
// Nothing happens when the original is bitonal itself.
void DropColourEdgeStreaks(ImageView original, ImageView bitonal, const StreakSettings& settings,
                           Vector<StreakRecord>& streaks);

// A copy in which each streak is painted over wherever the pixels on either side of it agree.
Image EraseBitonalStreaks(ImageView image, std::span<const StreakRecord> streaks);

}  // namespace yelm
