// What the text of a field may look like: "2:2[A-Z]6:6[0-9]" is two capitals and six digits.
#pragma once

#include <algorithm>
#include <bitset>
#include <string_view>

#include "core/containers.h"
#include "core/status.h"

namespace yelm {

// A set of characters.
class Alphabet {
 public:
  Alphabet() = default;
  explicit Alphabet(std::string_view characters) {
    for (const char character : characters) Add(character);
  }

  void Add(char character) { allowed_.set(static_cast<uint8_t>(character)); }
  void AddRange(char first, char last) {
    for (char character = first; character <= last; ++character) Add(character);
  }
  void Add(const Alphabet& other) { allowed_ |= other.allowed_; }

  bool Has(char character) const { return allowed_[static_cast<uint8_t>(character)]; }
  bool HasAll(std::string_view characters) const {
    return std::ranges::all_of(characters, [&](char character) { return Has(character); });
  }
  bool HasAny(std::string_view characters) const {
    return std::ranges::any_of(characters, [&](char character) { return Has(character); });
  }
  bool IsOnly(char character) const { return Has(character) && allowed_.count() == 1; }
  // The one with the lowest code, or 0.
  char First() const;

 private:
  std::bitset<256> allowed_;
};

struct TemplateGroup {
  int Min = 0;
  int Max = 0;
  Alphabet Allowed;
};

struct ParsedFieldTemplate {
  Alphabet Allowed;  // by any group
  Vector<TemplateGroup> Groups;
  bool free_length = false;  // restricts the characters, but not their number
};

inline constexpr Status kBadFieldTemplate{-1013};

// A template is empty, or fixed groups, or a single group whose minimum is below its maximum.
Status ValidateFieldTemplate(std::string_view text);
// The empty template, and one that is not valid, allow any number of printable characters.
ParsedFieldTemplate ParseFieldTemplate(std::string_view text);

}  // namespace yelm
