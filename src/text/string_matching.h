// Comparing a recognised text with an expected one.
#pragma once

#include <span>
#include <string_view>

#include "core/containers.h"

namespace yelm {

// A letter for each step of an alignment: '.' equal, 'S' different, 'I' only in the first text, 'D' only in the second.
struct StringMatch {
  String edits;
  int insertions = 0;
  int deletions = 0;
  int substitutions = 0;
};

// The fewest edits. Among equals: the fewest characters left out, and those as early as can be.
StringMatch MatchStringsByAlignment(std::string_view first, std::string_view second);
// Keeps a longest common subsequence, and pairs off what lies between its characters. The counts are those of
// replacing the whole text when that takes fewer edits and the lengths differ.
StringMatch MatchStringsByDiff(std::string_view first, std::string_view second);

// Sets to 1 the marks of the first place in the text of each pair of neighbours in the pattern, and counts the pairs
// found. A pattern of one character counts as a pair. There is a mark for each character of the text.
int MarkMatchingBigrams(std::string_view text, std::string_view pattern, std::span<int> marks);

}  // namespace yelm
