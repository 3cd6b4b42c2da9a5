// Finding tokens and their values in an operations string. A token counts wherever it stands, even inside a path.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/text.h"

namespace yelm {

// The text that follows the last occurrence of a token.
std::optional<std::string_view> FindLastToken(std::string_view operations, std::string_view token);
// The text between the first "<" and the next ">".
std::optional<std::string_view> AngleValue(std::string_view text);
// The angle value, however far away, that follows the first occurrence of a token.
std::optional<std::string_view> GetTokenValue(std::string_view operations, std::string_view token);
// Whether the text is blanks, then digits, then a separator or its end. It may have no digits.
bool IsNumberToken(std::string_view text);

// Fill all of `numbers` from a list separated by commas and move `text` past it; false when the list is too short.
bool ScanNumberList(std::string_view& text, std::span<int> numbers);
bool ScanNumberList(std::string_view& text, std::span<double> numbers);
// Moves `text` past its next comma, if it has one.
bool SkipPastComma(std::string_view& text);

}  // namespace yelm
