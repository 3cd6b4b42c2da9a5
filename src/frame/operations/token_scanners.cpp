/*
 * Finds tokens and reads their values in plain text. The results are views into the text that was
 * handed in, so they last only as long as it stays unchanged.
 */
#include "frame/operations/token_scanners.h"

namespace yelm {
namespace {

template <typename Number>
bool ScanList(std::string_view& text, std::span<Number> numbers, std::optional<Number> (*scan)(std::string_view&)) {
  for (Number& number : numbers) {
    // The first number needs no comma; each later one needs it directly behind the number before.
    // On failure the numbers read so far stay filled in.
    if (&number != numbers.data() && !(text.starts_with(',') && SkipPastComma(text))) return false;
    const std::optional<Number> value = scan(text);
    if (!value) return false;
    number = *value;
  }
  return true;
}

}  // namespace

std::optional<std::string_view> FindLastToken(std::string_view operations, std::string_view token) {
  const size_t position = operations.rfind(token);
  if (position == operations.npos) return std::nullopt;
  return operations.substr(position + token.size());
}

std::optional<std::string_view> AngleValue(std::string_view text) {
  const size_t open = text.find('<');
  // Without a "<" the search starts at npos and finds nothing, so this one test covers both
  // brackets.
  const size_t close = text.find('>', open);
  if (close == text.npos) return std::nullopt;
  return text.substr(open + 1, close - open - 1);
}

std::optional<std::string_view> GetTokenValue(std::string_view operations, std::string_view token) {
  const size_t position = operations.find(token);
  return position == operations.npos ? std::nullopt : AngleValue(operations.substr(position + token.size()));
}

bool IsNumberToken(std::string_view text) {
  // " 12_" and a blank text pass, but "12a" and "-1" do not.
  const size_t end = text.find_first_not_of("0123456789", text.find_first_not_of(' '));
  return end == text.npos || Contains(" \t\n\r,_", text[end]);
}

bool ScanNumberList(std::string_view& text, std::span<int> numbers) { return ScanList(text, numbers, ScanInt); }

bool ScanNumberList(std::string_view& text, std::span<double> numbers) { return ScanList(text, numbers, ScanDouble); }

bool SkipPastComma(std::string_view& text) {
  const size_t comma = text.find(',');
  if (comma != text.npos) text.remove_prefix(comma + 1);
  return comma != text.npos;
}

}  // namespace yelm
