// Text to print, with each script's letters about as frequent as they are in use.
#pragma once

#include <string>
#include <vector>

#include "core/random.h"

namespace yelm::train {

enum class Script { kLatin, kHan, kHangul, kCyrillic, kGreek, kArabic };
inline constexpr Script kScripts[] = {Script::kLatin,    Script::kHan,   Script::kHangul,
                                      Script::kCyrillic, Script::kGreek, Script::kArabic};

// Small letters.
char EnglishLetter(Random& random);
// In UTF-8. Now and then capitals or digits, where the script has them.
std::string MakeWord(Script script, int length, Random& random);

}  // namespace yelm::train
