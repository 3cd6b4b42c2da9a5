#pragma once

#include <string_view>

#include "core/containers.h"
#include "core/status.h"

namespace yelm {

// Character tests for ASCII alone, safe for every byte.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }
constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool Contains(std::string_view text, std::string_view piece) { return text.find(piece) != text.npos; }
constexpr bool Contains(std::string_view text, char c) { return text.find(c) != text.npos; }
inline ByteSpan AsBytes(std::string_view text) { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }
inline std::string_view AsText(ByteSpan bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Below, at or above 0 as `a` sorts before, with or after `b` when case is ignored.
int CompareTextNoCase(std::string_view a, std::string_view b);
// Whether both texts have `count` characters and those are equal when case is ignored.
bool CompareTextNoCaseN(std::string_view a, std::string_view b, size_t count);
bool EndsWithNoCase(std::string_view text, std::string_view ending);
std::string_view Trimmed(std::string_view text);
bool HasPrintableCharacter(std::string_view text);

// Read a decimal number after any white space and move `text` past it; without a number `text` stays as it was.
// An integer saturates; infinity and NaN are not numbers.
std::optional<int> ScanInt(std::string_view& text);
std::optional<double> ScanDouble(std::string_view& text);
// The number that a text starts with, or 0.
int LeadingInt(std::string_view text);
double LeadingDouble(std::string_view text);

String Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends to the terminated text in a caller's buffer: all of `text`, or nothing and kBufferTooSmall.
Status AppendText(char* buffer, int capacity, std::string_view text);
// Copies as much as fits and terminates it.
void CopyText(std::span<char> buffer, std::string_view text);

// The CRC-32 of ZIP and PNG.
uint32_t ComputeCrc32(ByteSpan bytes);

}  // namespace yelm
