/*
 * Compares, trims, scans and formats text without regard to case or terminators where views are
 * used. The scanners share NumberStart, and LeadingInt and LeadingDouble are scanners whose
 * failure becomes 0. Text for fixed buffers ends in CopyText, which keeps it terminated.
 */
#include "core/text.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace yelm {
namespace {

// What is left for std::from_chars, which takes neither white space nor a plus sign.
std::string_view NumberStart(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  // The plus of "+-5" stays, so that from_chars rejects the text instead of reading -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  return text;
}

}  // namespace

int CompareTextNoCase(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (const int difference = ToUpper(a[i]) - ToUpper(b[i]); difference != 0) return difference;
  }
  // When the shared part is equal the shorter text sorts first: "ab" against "ABC" gives 2 - 3 =
  // -1.
  return Count(a) - Count(b);
}

bool CompareTextNoCaseN(std::string_view a, std::string_view b, size_t count) {
  return a.size() >= count && b.size() >= count && CompareTextNoCase(a.substr(0, count), b.substr(0, count)) == 0;
}

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && CompareTextNoCase(text.substr(text.size() - ending.size()), ending) == 0;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool HasPrintableCharacter(std::string_view text) {
  return std::ranges::any_of(text, [](char c) { return c >= '!' && c <= '~'; });
}

std::optional<int> ScanInt(std::string_view& text) {
  const std::string_view number = NumberStart(text);
  int value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::invalid_argument) return std::nullopt;
  // from_chars leaves `value` untouched on overflow but still moves `end` past the digits, so the
  // sign picks the limit and the number is consumed.
  if (error == std::errc::result_out_of_range) value = number.front() == '-' ? INT32_MIN : INT32_MAX;
  // Measured from the original text, which includes the skipped space and plus: " +42 mm" loses 4
  // characters and leaves " mm".
  text.remove_prefix(end - text.data());
  return value;
}

std::optional<double> ScanDouble(std::string_view& text) {
  const std::string_view number = NumberStart(text);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars also accepts "inf" and "nan", so the finite test is needed. Overflow is a failure
  // here, unlike in ScanInt.
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  text.remove_prefix(end - text.data());
  return value;
}

int LeadingInt(std::string_view text) { return ScanInt(text).value_or(0); }

double LeadingDouble(std::string_view text) { return ScanDouble(text).value_or(0); }

String Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  // The first pass only measures. It uses up the argument list, so the list is started again for
  // the pass that writes.
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);

  String text(std::max(length, 0), '\0');
  va_start(arguments, format);
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

Status AppendText(char* buffer, int capacity, std::string_view text) {
  const std::span<char> room(buffer, std::max(capacity, 0));
  const size_t used = strnlen(buffer, room.size());
  // The sum must stay below the capacity to leave a place for the terminator: with 8 bytes holding
  // "abc", 4 more fit and 5 do not. An unterminated buffer counts as full.
  if (used + text.size() >= room.size()) return kBufferTooSmall;
  CopyText(room.subspan(used), text);
  return kOk;
}

void CopyText(std::span<char> buffer, std::string_view text) {
  if (!buffer.empty()) buffer[text.copy(buffer.data(), buffer.size() - 1)] = '\0';
}

uint32_t ComputeCrc32(ByteSpan bytes) { return static_cast<uint32_t>(crc32_z(0, bytes.data(), bytes.size())); }

}  // namespace yelm
