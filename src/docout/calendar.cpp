/*
 * Splits the system clock's time into UTC calendar fields and prints them in ISO form, without
 * using the host's time zone.
 */
#include "docout/calendar.h"

#include <chrono>

#include "core/text.h"

namespace yelm {

UtcTime CurrentUtcTime() {
  using namespace std::chrono;
  const auto now = floor<seconds>(system_clock::now());
  const auto midnight = floor<days>(now);
  const year_month_day date(midnight);
  // Seconds since midnight, from 0 to 86399. For example, 52245 splits into 14 hours, 30 minutes
  // and 45 seconds.
  const auto second = static_cast<int>((now - midnight).count());
  return {.year = static_cast<int>(date.year()),
          .month = static_cast<int>(static_cast<unsigned>(date.month())),
          .day = static_cast<int>(static_cast<unsigned>(date.day())),
          .hour = second / 3600,
          .minute = second / 60 % 60,
          .second = second % 60};
}

String FormatIsoTime(const UtcTime& time) {
  return Format("%04d-%02d-%02dT%02d:%02d:%02dZ", time.year, time.month, time.day, time.hour, time.minute, time.second);
}

}  // namespace yelm
