#pragma once

#include "text/recognition/character_cell.h"
#include "text/recognition/field_template.h"

namespace yelm {

// How the classes of a network answer for an alphabet.
struct ClassMasks {
  static constexpr int kNoPartner = -1;

  std::bitset<kMaxClasses> AllowedClass;
  std::array<int, kMaxClasses> PartnerClass{};  // the look-alike that takes over the score of a class
  // What a cell reads when no allowed class has a score.
  char first_default = ' ';
  char second_default = ' ';
};

// kDegenerate when no class can stand for any character of the alphabet.
Result<ClassMasks> BuildClassMasks(std::string_view classes, const Alphabet& alphabet);
void ApplyClassMasks(CharacterCell& cell, const ClassMasks& masks);

// A look-alike of the character, when only that is in the alphabet.
char AdjustToGroupSet(const Alphabet& alphabet, char character);

}  // namespace yelm
