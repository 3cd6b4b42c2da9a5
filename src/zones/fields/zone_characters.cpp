/*
 * Compares the characters read from one zone at different thresholds, by how far their columns
 * overlap. Linking joins equal characters into tracks, and merging decides place by place between
 * the running reading and a fresh one from a lower threshold. A merge first joins running pieces
 * that the fresh reading sees as one character, then lets the fresh characters compete with what
 * stands there, and last adds those that stand alone. The working scores must be set before
 * merging.
 */
#include "zones/fields/zone_characters.h"

#include "imaging/scaling/scaling.h"
#include "text/recognition/line_reading.h"

namespace yelm {
namespace {

constexpr double kLeastScore = -0.001;
constexpr double kLeastOverlap = 0.2;
constexpr double kFragmentPenalty = 0.4;
constexpr double kSureCapital = 0.5;
constexpr int kNoMatch = -1;

// Pairs of a character and a thinner one that remains of it at a lower threshold.
constexpr std::string_view kFragmentPairs =
    "0|010I1-|-2|212I4|414I6-7|717I82838|818I8-939-9|919IB|B1BID|D1DIO|O1OIH|H1HIT|T1TIE|E1EIL|L1LIP|P1PIN|N1NI-|-1-I9,"
    "S,5,M|M1MIM-V|V1VIW|W1WIK-3|313IU-L-3J5J2-7-";

// The share of the narrower one's columns.
double OverlapOf(const ZoneCharacter& a, const ZoneCharacter& b) {
  const double ratio = ComputeIntervalOverlapRatio(a.box.columns(), b.box.columns());
  // A slight overlap becomes 0, and the other functions take 0 to mean that the two are not in the
  // same place.
  return ratio > kLeastOverlap ? ratio : 0;
}

int CountOverlapping(const ZoneCharacter& character, const ZoneCharacters& others) {
  return static_cast<int>(
      std::ranges::count_if(others, [&](const auto& other) { return OverlapOf(character, other) > 0; }));
}

int BestMatchOf(const ZoneCharacter& character, const ZoneCharacters& others) {
  const auto best =
      std::ranges::max_element(others, {}, [&](const auto& other) { return OverlapOf(character, other); });
  // The first of equally good matches wins. An empty list, or one in which nothing overlaps, gives
  // kNoMatch.
  return best != others.end() && OverlapOf(character, *best) > 0 ? static_cast<int>(best - others.begin()) : kNoMatch;
}

// For each of the targets, the characters that overlap it more than any other target.
Vector<ZoneCharacters> GroupByBestMatch(const ZoneCharacters& characters, const ZoneCharacters& targets) {
  Vector<ZoneCharacters> groups(targets.size());
  for (const ZoneCharacter& character : characters) {
    if (const int match = BestMatchOf(character, targets); match != kNoMatch) groups[match].push_back(character);
  }
  return groups;
}

// Any splinter makes a convincing bar or dash, so those count no more than the weakest of the group.
double MeanScoreOf(const ZoneCharacters& group) {
  // The group must not be empty. A bar at 0.9 beside a C at 0.5 counts as 0.5, so their mean is
  // 0.5 and not 0.7.
  const double lowest = std::ranges::min(group, {}, &ZoneCharacter::working_score).working_score;
  double sum = 0;
  for (const ZoneCharacter& character : group) sum += Contains("|-", character.code) ? lowest : character.working_score;
  return sum / Count(group);
}

bool MayBeFragmentOf(const ZoneCharacter& whole, const ZoneCharacter& part) {
  if (whole.working_score <= kCredibleScore) return false;
  // The string is read two characters at a time, the whole one first: it begins with 0 and a bar,
  // then 0 and 1. An entry of odd length would shift all pairs after it.
  for (size_t i = 0; i + 1 < kFragmentPairs.size(); i += 2) {
    if (kFragmentPairs[i] == whole.code && kFragmentPairs[i + 1] == part.code) return true;
  }
  return false;
}

// Touching characters are often read as one of the wide letters.
double SplitBonusOf(const ZoneCharacter& character) {
  // A capital M or W gets the bonus only with a score above 0.5, the small letters at any score.
  const char letter = character.score > kSureCapital ? ToLower(character.code) : character.code;
  return letter == 'm' ? 0.25 : letter == 'w' ? 0.1 : 0;
}

bool IsOutscored(const ZoneCharacter& character, const ZoneCharacters& rivals) {
  if (rivals.empty()) return false;
  const bool splits = rivals.size() > 1;
  double score = MeanScoreOf(rivals) + (splits ? SplitBonusOf(character) : 0);
  for (const ZoneCharacter& rival : rivals) {
    if (MayBeFragmentOf(character, rival)) score = std::max(score - kFragmentPenalty, 0.0);
  }
  // Readings of one track share their working score, so between them the score of the single
  // reading decides, and the fresh one wins a tie.
  if (!splits && score == character.working_score) return rivals[0].score >= character.score;
  return score > character.working_score;
}

ZoneCharacters WithPiecesJoined(const ZoneCharacters& running, const ZoneCharacters& fresh) {
  const Vector<ZoneCharacters> pieces = GroupByBestMatch(running, fresh);
  Bytes taken(fresh.size());
  ZoneCharacters joined;
  for (const ZoneCharacter& character : running) {
    const int match = BestMatchOf(character, fresh);
    // A fresh character replaces running ones only if it is the best match of at least two and
    // scores no less than their mean. The size is tested first because the mean needs a group that
    // is not empty.
    if (match == kNoMatch || pieces[match].size() < 2 || fresh[match].working_score < MeanScoreOf(pieces[match])) {
      // The first piece gives its place to the joined character and the others vanish, so it
      // appears once and the order is kept.
      joined.push_back(character);
    } else if (std::exchange(taken[match], 1) == 0) {
      joined.push_back(fresh[match]);
    }
  }
  return joined;
}

}  // namespace

ZoneCharacters CollectLineCharacters(const TextLineRecord& line, int threshold) {
  ZoneCharacters characters;
  for (int i = 0; i < Count(line.Text); ++i) {
    const double score = line.CharScores[i];
    if (line.Text[i] == ' ' || score < kLeastScore) continue;
    // Until the tracks are voted on, the working score is just the reading's own.
    characters.push_back({PixelBoxOf(line.CharBoxes[i]), line.Text[i], score, score, threshold});
  }
  return characters;
}

void LinkCharactersAcrossThresholds(const ZoneCharacters& higher, ZoneCharacters& lower) {
  for (const ZoneCharacter& character : higher) {
    // Exactly one overlap also guarantees that the match below exists. A character that splits or
    // runs together passes no track on.
    if (CountOverlapping(character, lower) != 1) continue;
    ZoneCharacter& partner = lower[BestMatchOf(character, lower)];
    if (partner.code == character.code && CountOverlapping(partner, higher) == 1) partner.track = character.track;
  }
}

void MergeThresholdCharacters(const ZoneCharacters& fresh, ZoneCharacters& running) {
  const ZoneCharacters joined = WithPiecesJoined(running, fresh);
  const Vector<ZoneCharacters> rivals = GroupByBestMatch(fresh, joined);
  running.clear();
  for (int i = 0; i < Count(joined); ++i) {
    if (IsOutscored(joined[i], rivals[i])) {
      running.insert(running.end(), rivals[i].begin(), rivals[i].end());
    } else {
      running.push_back(joined[i]);
    }
  }
  for (const ZoneCharacter& character : fresh) {
    // Tested against the joined reading, not the growing one, so that a character just inserted
    // cannot keep out the next.
    if (BestMatchOf(character, joined) != kNoMatch) continue;
    const auto next =
        std::ranges::find_if(running, [&](const auto& other) { return other.box.left > character.box.left; });
    // Inserting before the first character that begins farther right keeps the reading in order
    // from left to right.
    running.insert(next, character);
  }
}

std::optional<int> FindIsolatedCharacter(const ZoneCharacters& characters, Span columns, char code) {
  for (int i = 0; i < Count(characters); ++i) {
    const ZoneCharacter& character = characters[i];
    const bool inside = columns.Contains(character.box.left) && columns.Contains(character.box.right);
    // The list contains the character itself, so a count of 1 means that no other overlaps it.
    if (character.code == code && inside && CountOverlapping(character, characters) == 1) return i;
  }
  return std::nullopt;
}

}  // namespace yelm
