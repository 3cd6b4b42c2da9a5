// Which way a line reads: the way in which a network is surer of its glyphs.
#pragma once

#include <string_view>

#include "networks/classifier.h"
#include "readers/line/line_candidates.h"

namespace yelm {

struct CharacterSet {
  int slot = 0;               // of the character table
  std::string_view alphabet;  // empty for all the network's classes
};

// The best two of the set's classes, the earlier one among equal scores. A class outside the alphabet is never
// chosen, not even where every class inside it but the best scores 0.
CharacterReading ReadingWithin(const ClassScores& scores, const CharacterSet& characters);

// Sums of the leads of the best class over the second.
struct DirectionVotes {
  double upright = 0;
  double turned = 0;
};

// Adds the votes of one line's glyphs, and decides by all votes so far. A tie means upside down.
Result<LineOrientationCode> ClassifyLineGlyphs(ImageView page, const CharacterSet& characters, const CodeLine& line,
                                               const CandidateBoxes& members, DirectionVotes& votes);

}  // namespace yelm
