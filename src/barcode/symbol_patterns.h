// The patterns of the published symbologies, for all readers.
//
// A two-width pattern has a bit for each element, set for a wide one. A multi-width pattern has a decimal digit for
// each element: its width in modules. In both the first element is the most significant.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "core/containers.h"

namespace yelm {

// The value whose pattern this is.
template <size_t kCount>
constexpr std::optional<int> ValueOfPattern(const std::array<int, kCount>& patterns, int pattern) {
  const auto found = std::ranges::find(patterns, pattern);
  return found != patterns.end() ? std::optional(static_cast<int>(found - patterns.begin())) : std::nullopt;
}

inline constexpr std::array kTwoOfFivePatterns = {0b00110, 0b10001, 0b01001, 0b11000, 0b00101,
                                                  0b10100, 0b01100, 0b00011, 0b10010, 0b01010};

// By value. Code 93 has the same.
inline constexpr std::string_view kCode39Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
inline constexpr char kCode39StartStop = '*';

// Its last character is the sum of the others' values, modulo 43.
constexpr bool EndsWithCode39Check(std::string_view text) {
  size_t sum = 0;
  for (const char c : text.substr(0, text.size() - 1)) sum += kCode39Alphabet.find(c);
  return kCode39Alphabet[sum % kCode39Alphabet.size()] == text.back();
}

// Full-ASCII Code 39 and Code 93 alike: what "%" followed by A to Z stands for.
inline constexpr std::string_view kPercentShiftedLetters("\x1B\x1C\x1D\x1E\x1F;<=>?[\\]^_{|}~\x7F\0@`\x7F\x7F\x7F", 26);

// The five bars give a digit and the one wide space a decade, except that four characters have only wide spaces.
constexpr std::optional<char> Code39CharacterOf(int bars, int spaces) {
  if (bars == 0) {
    const std::optional<int> special = ValueOfPattern(std::array{0b1110, 0b1101, 0b1011, 0b0111}, spaces);
    return special ? std::optional("$/+%"[*special]) : std::nullopt;
  }
  const std::optional<int> digit = ValueOfPattern(kTwoOfFivePatterns, bars);
  const std::optional<int> decade = ValueOfPattern(std::array{0b0100, 0b0010, 0b0001, 0b1000}, spaces);
  if (!digit || !decade) return std::nullopt;
  return "0123456789JABCDEFGHITKLMNOPQRS*UVWXYZ-. "[*decade * 10 + *digit];
}

// Values 0 to 102, and the starts A, B and C.
inline constexpr std::array kCode128Patterns = {
    212222, 222122, 222221, 121223, 121322, 131222, 122213, 122312, 132212, 221213, 221312, 231212, 112232, 122132,
    122231, 113222, 123122, 123221, 223211, 221132, 221231, 213212, 223112, 312131, 311222, 321122, 321221, 312212,
    322112, 322211, 212123, 212321, 232121, 111323, 131123, 131321, 112313, 132113, 132311, 211313, 231113, 231311,
    112133, 112331, 132131, 113123, 113321, 133121, 313121, 211331, 231131, 213113, 213311, 213131, 311123, 311321,
    331121, 312113, 312311, 332111, 314111, 221411, 431111, 111224, 111422, 121124, 121421, 141122, 141221, 112214,
    112412, 122114, 122411, 142112, 142211, 241211, 221114, 413111, 241112, 134111, 111242, 121142, 121241, 114212,
    124112, 124211, 411212, 421112, 421211, 212141, 214121, 412121, 111143, 111341, 131141, 114113, 114311, 411113,
    411311, 113141, 114131, 311141, 411131, 211412, 211214, 211232};
inline constexpr int kCode128StartA = 103;
inline constexpr int kCode128StopPattern = 233111;  // a bar of two modules follows

// Sets A (left, from a space) and C (right, from a bar). Set B has the same elements in reverse order.
inline constexpr std::array kEanDigitPatterns = {3211, 2221, 2122, 1411, 1132, 1231, 1114, 1312, 1213, 3112};
// Which of the six left digits are of set B: by the leading digit of EAN-13, and by the check digit of UPC-E in number
// system 0.
inline constexpr std::array kEanParities = {0b000000, 0b001011, 0b001101, 0b001110, 0b010011,
                                            0b011001, 0b011100, 0b010101, 0b010110, 0b011010};
inline constexpr std::array kUpcEParities = {0b111000, 0b110100, 0b110010, 0b110001, 0b101100,
                                             0b100110, 0b100011, 0b101010, 0b101001, 0b100101};

// The ten digits of UPC-A between its number system and its check digit, from the six of UPC-E: the last of them says
// where zeros were left out.
inline String ExpandUpcE(std::string_view digits) {
  const char last = digits[5];
  if (last <= '2') return String(digits.substr(0, 2)) + last + "0000" + String(digits.substr(2, 3));
  if (last >= '5') return String(digits.substr(0, 5)) + "0000" + last;
  const size_t before_zeros = last - '0';
  return String(digits.substr(0, before_zeros)) + "00000" + String(digits.substr(before_zeros, 5 - before_zeros));
}

}  // namespace yelm
