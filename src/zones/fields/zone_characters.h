// Comparing the readings that one zone gives at different thresholds.
#pragma once

#include "records/text_lines.h"

namespace yelm {

// A character that leads its runner-up by less may be anything.
inline constexpr double kCredibleScore = 0.1;

struct ZoneCharacter {
  static constexpr int kNoTrack = -1;

  Rect box;
  char code = ' ';
  double score = 0;          // of this reading
  double working_score = 0;  // of all readings in its track
  int threshold = 0;
  int track = kNoTrack;
};
using ZoneCharacters = Vector<ZoneCharacter>;

// Without blanks, and without the characters that a template has forced against their scores.
ZoneCharacters CollectLineCharacters(const TextLineRecord& line, int threshold);
// Hands a character's track on to the lower one that reads the same, where each of the two overlaps only the other.
void LinkCharactersAcrossThresholds(const ZoneCharacters& higher, ZoneCharacters& lower);
// Takes into the running reading whatever the new one reads better, or alone.
void MergeThresholdCharacters(const ZoneCharacters& fresh, ZoneCharacters& running);
// The first such character within the columns that no other overlaps.
std::optional<int> FindIsolatedCharacter(const ZoneCharacters& characters, Span columns, char code);

}  // namespace yelm
