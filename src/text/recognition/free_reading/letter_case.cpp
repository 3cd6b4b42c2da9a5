#include "text/recognition/free_reading/letter_case.h"

namespace yelm {
namespace {

constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kSmallLetters = "abcdefghijklmnopqrstuvwxyz";

constexpr std::string_view kNeverTall = ",._acegmnopqrsuvwxyz";
constexpr std::string_view kNeverShort = "!\"#$%&'()/0123456789?ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`bdfhkl{|}";
constexpr std::string_view kNeverOnBaseline = "\"'^`gjpqy";
constexpr std::string_view kNeverDescending =
    "!\"#%&'*+.0123456789:<=>?ABCDEFGHIKLMNOPRSTUVWXYZ^_`abcdefhiklmnorstuvwxz~";

constexpr double kNoScore = -1;
constexpr double kTokenScore = 0.0001;  // of a reading that nothing supports

// Shares from 0 to 1.
struct Position {
  double ascent = 0;        // of the top, from the x-line to the cap line
  double descent = 0;       // of the bottom, from the baseline to the descender line
  double top_level = 0;     // how near the top is to the x-line, from either side
  double bottom_depth = 0;  // of the bottom, from the x-line to the baseline

  bool is_tall() const { return ascent > 0.5; }
  bool descends() const { return descent > 0.5; }
};

Position PositionOf(const Rect& box, const LineGeometry& geometry) {
  const double rise = geometry.Slope * CentreX(box);
  // Nothing lies between lines that coincide, as those of a line of one-pixel marks do.
  const auto share = [&](int y, double from, double to) {
    return to == from ? 0.0 : std::clamp((y - rise - from) / (to - from), 0.0, 1.0);
  };
  const double ascent = share(box.top, geometry.XLine, geometry.CapLine);
  return {ascent, share(box.bottom, geometry.Baseline, geometry.DescenderLine),
          ascent > 0 ? 1 - ascent : share(box.top, geometry.Baseline, geometry.XLine),
          share(box.bottom, geometry.XLine, geometry.Baseline)};
}

bool CheckPositionMask(char character, const Position& position) {
  return !(position.ascent > 0.666 && Contains(kNeverTall, character)) &&
         !(position.ascent <= 0.333 && Contains(kNeverShort, character)) &&
         !(position.descent <= 0.333 && Contains(kNeverOnBaseline, character)) &&
         !(position.descent > 0.666 && Contains(kNeverDescending, character));
}

// A score for each character, where a class may stand for several.
class CharacterScores {
 public:
  struct Entry {
    double score = kNoScore;
    char class_character = 0;  // none
  };

  explicit CharacterScores(const ClassScores& scores) {
    for (int i = 0; i < Count(scores.classes); ++i) (*this)[scores.classes[i]] = {scores.values[i], scores.classes[i]};
    for (int i = 0; i < Count(CasePairs); i += 2) {
      Entry& first = (*this)[CasePairs[i]];
      Entry& second = (*this)[CasePairs[i + 1]];
      first.score = second.score = std::max(first.score, second.score);
      if (first.class_character == 0) first.class_character = second.class_character;
      if (second.class_character == 0) second.class_character = first.class_character;
    }
  }

  Entry& operator[](char character) { return entries_[character & 0x7F]; }

  void KeepOneCase(char capital, bool keep_capital) {
    Entry& upper = (*this)[capital];
    Entry& lower = (*this)[ToLower(capital)];
    if (upper.class_character != 0 && lower.class_character != 0) (keep_capital ? lower : upper).score = 0;
  }

 private:
  std::array<Entry, 128> entries_;
};

// The character that the reading must have been, to lie where it does.
char LookAlikeAt(char reading, const Position& position, CharacterScores& scores, const Alphabet& alphabet) {
  const bool within_x_height = !position.is_tall() && !position.descends();
  if (Contains("1Il|", reading) && within_x_height) return 'i';
  if (Contains("5$", reading) && within_x_height) return 's';
  if (Contains("gq", reading) && position.ascent >= 0.5 && !position.descends()) return '9';
  if (reading == '9' && !position.is_tall() && position.descent >= 0.5) return 'g';
  if (reading == 'T' && within_x_height) return 'r';
  if (reading == 'D' && !position.is_tall()) return position.descends() ? 'p' : 'o';
  if (reading == '-' && position.top_level < 0.7) return '.';
  if (reading == '.' && position.top_level > 0.7) return '-';
  if (reading == '^' && position.bottom_depth > 0.7 && position.ascent >= 0.5) return 'A';
  if (reading == 'r' && position.is_tall() && !position.descends()) {
    return scores['T'].score > scores['I'].score && alphabet.Has('T') ? 'T' : 'I';
  }
  return reading;
}

// Look-alikes share a score, so ties are the rule: the favourite wins them if it is a letter, and then any letter.
void TakeReading(CharacterCell& cell, CharacterScores& scores, char favourite) {
  const auto rank = [&](char c) { return std::tuple(scores[c].score, IsLetter(c), c == favourite); };
  cell.Scores.values.fill(0);
  char best = 0;
  for (char character = '!'; character <= '~'; ++character) {
    const auto [score, class_character] = scores[character];
    if (score <= 0 || class_character == 0) continue;
    cell.ScoreOf(class_character) = std::max(cell.ScoreOf(class_character), score);
    if (rank(character) > rank(best)) best = character;
  }
  cell.LowerCase = IsLower(best);
  if (best != 0) {
    cell.Rank();
    if (cell.Second == scores[best].class_character) cell.Second = cell.Best;
    cell.Best = scores[best].class_character;
    return;
  }
  if (!cell.HasClass(cell.Best)) cell.Best = std::ranges::min(cell.Scores.classes);
  cell.ScoreOf(cell.Best) = cell.BestScore = cell.Margin = kTokenScore;
}

void DecideCell(CharacterCell& cell, const Alphabet& alphabet, const Position& position) {
  CharacterScores scores(cell.Scores);
  for (const char capital : kCaseAmbiguous) scores.KeepOneCase(capital, position.is_tall());
  for (const char capital : kDescenderAmbiguous) {
    // A capital "J" may descend, as the small one must: below the baseline both stay, and the context rules decide.
    // Ruling out the small one there would read every "j" as something else.
    if (!position.descends() || Contains(kNeverDescending, capital)) scores.KeepOneCase(capital, !position.descends());
  }

  char favourite = LookAlikeAt(cell.Best, position, scores, alphabet);
  if (!alphabet.Has(favourite)) favourite = cell.Best;
  if (favourite != cell.Best) scores[favourite].score = std::exchange(scores[cell.Best].score, kNoScore);

  for (char character = '!'; character <= '~'; ++character) {
    double& score = scores[character].score;
    if (score > 0 && (!alphabet.Has(character) || !CheckPositionMask(character, position))) score = 0;
  }
  TakeReading(cell, scores, favourite);
}

}  // namespace

void DecideLetterCase(Cells& cells, const Alphabet& alphabet, const LineGeometry& geometry) {
  const bool has_both_cases = alphabet.HasAny(kCapitals) && alphabet.HasAny(kSmallLetters);
  const bool has_zones = geometry.CapLine != geometry.XLine && geometry.XLine != geometry.Baseline &&
                         geometry.Baseline != geometry.DescenderLine;
  for (CharacterCell& cell : cells) {
    cell.LowerCase = IsLower(cell.Best);
    if (has_both_cases && has_zones) DecideCell(cell, alphabet, PositionOf(cell.box, geometry));
  }
}

}  // namespace yelm
