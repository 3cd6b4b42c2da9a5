#pragma once

#include <cstdint>

#include "core/containers.h"

namespace yelm {

struct UtcTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

UtcTime CurrentUtcTime();
// Twenty characters, such as 2021-02-03T14:30:45Z.
String FormatIsoTime(const UtcTime& time);

// The date in the high half and the time of day in the low one.
constexpr uint32_t DosStamp(const UtcTime& time) {
  const auto date = static_cast<uint32_t>((time.year - 1980) * 512 + time.month * 32 + time.day);
  return date << 16 | (time.hour * 2048 + time.minute * 32 + time.second / 2);
}

}  // namespace yelm
