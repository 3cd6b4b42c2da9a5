/*
 * Corrects the readings of a line in place: a LineEditor is passed by value, but it refers to the
 * caller's cells, so the edits reach them. One entry point settles leaning bars, then whether a
 * doubtful character is a letter or a digit, then case, and last spelling and leftover marks.
 * These steps build on one another's results, so their order matters. The other entry point
 * repairs ordinals and letters among digits. Changes go through the editor, which refuses what the
 * alphabet lacks, except where two apostrophes are joined.
 */
#include "text/recognition/free_reading/context_rules.h"

#include <cmath>
#include <cstring>

#include "embedded/trigram_table.h"

namespace yelm {
namespace {

constexpr int kLeftwards = -1;
constexpr int kRightwards = 1;

constexpr std::string_view kSeparators = "\r\n -";
constexpr std::string_view kBarLike = "!1[\\]{|}";
constexpr std::string_view kSameInBothCases = "CMOSUVWXZJPYK";
constexpr std::string_view kDigits = "0123456789";
constexpr double kUprightDegrees = 85;  // a bar that leans more is a slash
constexpr int kRareTrigram = 49;

enum class Context { kAmbiguous, kNumeric, kAlphabetic };

// Characters that pass for one another, such as "0" and "O" or "8" and "B", are ambiguous and
// leave the choice to their neighbours. So are the separators, which lets a word's end cast no
// vote in WordContext.
Context ContextTable(char character) {
  if (Contains("#$%+2345679<=>", character)) return Context::kNumeric;
  const bool alphabetic = IsLetter(character) ? !Contains("BIOSilo", character) : Contains("\"&:;@_`", character);
  return alphabetic ? Context::kAlphabetic : Context::kAmbiguous;
}

bool EndsWord(char character) { return character == LineEditor::kBeyondLine || Contains(kSeparators, character); }

// The nearest cell on one side of `index` for which `is_wanted` holds, or the place just beyond the line.
template <typename Predicate>
int FindNearest(const LineEditor& line, int index, int direction, Predicate is_wanted) {
  // The step comes before the test, so the cell at `index` is not examined itself, and a search
  // may start at line.size() to take in the last cell.
  do {
    index += direction;
  } while (line[index] != LineEditor::kBeyondLine && !is_wanted(line[index]));
  return index;
}

// An ambiguous character takes the kind of the nearest deciding ones in its word. In "2B" the left
// side is numeric and the right side is the word's end, so "B" is numeric; in "2BK" the sides
// disagree and it stays ambiguous.
Context WordContext(const LineEditor& line, int index) {
  if (const Context own = ContextTable(line[index]); own != Context::kAmbiguous) return own;
  const auto decides = [](char c) { return EndsWord(c) || ContextTable(c) != Context::kAmbiguous; };
  const Context left = ContextTable(line[FindNearest(line, index, kLeftwards, decides)]);
  const Context right = ContextTable(line[FindNearest(line, index, kRightwards, decides)]);
  if (left == Context::kAmbiguous) return right;
  return right == Context::kAmbiguous || right == left ? left : Context::kAmbiguous;
}

bool IsSmallLetter(const LineEditor& line, int index) {
  // The letter test must come first: the index may lie beyond the line, where there is no cell to
  // ask.
  return IsLetter(line[index]) && IsLower(line.cells[index].character());
}

bool PreviousLetterIsSmall(const LineEditor& line, int index) {
  const auto stops = [](char c) { return IsLetter(c) || EndsWord(c) || c == ',' || c == '.'; };
  return IsSmallLetter(line, FindNearest(line, index, kLeftwards, stops));
}

// The last cell of the line does not count.
bool NextLetterIsSmall(const LineEditor& line, int index) {
  const int next = FindNearest(line, index, kRightwards, [](char c) { return IsLetter(c) || EndsWord(c); });
  return next < line.size() - 1 && IsSmallLetter(line, next);
}

// Holds when the rest of the word is only "0", "1", their look-alikes and number punctuation. For
// "IO" the two ends are three places apart, which is enough; a word of a single cell must be "O",
// "l" or "|", so a lone "I" is not taken for a number.
bool HasNumericNeighbours(const LineEditor& line, int index) {
  const auto is_other = [](char c) { return !Contains(",./01IO\\il|", c); };
  const int before = FindNearest(line, index, kLeftwards, is_other);
  const int after = FindNearest(line, index, kRightwards, is_other);
  return EndsWord(line[before]) && EndsWord(line[after]) && (after - before > 2 || Contains("Ol|", line[index]));
}

void MarkSlashes(LineEditor& line) {
  for (int i = 0; i < line.size(); ++i) {
    const double degrees = line.cells[i].axis.degrees;
    const bool leans = degrees != 0 && std::abs(degrees) < kUprightDegrees;
    if (Contains("1I|", line[i]) && line.cells[i].is_bar() && leans) line.SetCellCharacter(i, degrees < 0 ? '/' : '\\');
  }
}

// Whether a bar in a word is an "l" rather than an "I".
bool IsBarSmall(const LineEditor& line, int index) {
  const bool alone = index == 0 ? line.IsBlankOrBeyond(1) : line[index - 1] == ' ' && line[index + 1] == ' ';
  if (alone) return false;
  // A word's first letter says nothing about the case of the second.
  const bool follows_two = !line.IsBlankOrBeyond(index - 1) && !line.IsBlankOrBeyond(index - 2);
  if (follows_two && !line.cells[index - 1].LowerCase) return false;
  if (line.IsBlankOrBeyond(index + 1)) return true;
  // The search starts from the end of the whole line, not of the word. The first test also covers
  // -1, when the line has nothing but blanks and bars, and so keeps cells[last] within range.
  const int last =
      FindNearest(line, line.size(), kLeftwards, [](char c) { return c != ' ' && !Contains(kBarLike, c); });
  return last <= index || line.cells[last].LowerCase;
}

void MakeSmall(LineEditor& line, int index) {
  if (line.cells[index].LowerCase) return;
  if (line[index] == 'I') line.SetCellCharacter(index, 'l');
  // Other capitals, such as "A" or "T", stay, because their small forms have a different shape.
  if (Contains(kSameInBothCases, line[index])) line.SetCellCharacter(index, ToLower(line[index]));
}

void ReadAsLetter(LineEditor& line, int index) {
  // A "!" that closes a word, as in "Stop!", is kept as punctuation instead of becoming a letter.
  const bool exclaims = line[index] == '!' && line.IsBlankOrBeyond(index + 1) && line[index - 1] != ' ';
  if (Contains(kBarLike, line[index]) && !exclaims) line.SetCellCharacter(index, IsBarSmall(line, index) ? 'l' : 'I');
  line.Translate(index, "058", "OSB");
  // Case comes after the digits have become letters: in "d0g" the "0" is first an "O" and then,
  // after the small "d", an "o".
  if (PreviousLetterIsSmall(line, index)) MakeSmall(line, index);
}

void ApplyWordContext(LineEditor& line) {
  for (int i = 0; i < line.size(); ++i) {
    if (line[i] == ' ') continue;
    const Context context = WordContext(line, i);
    if (context == Context::kAlphabetic) {
      ReadAsLetter(line, i);
    } else if (context == Context::kNumeric) {
      line.Translate(i, "?!I[]il{|}BOS", "2111111111805");
    } else if (HasNumericNeighbours(line, i)) {
      line.Translate(i, "!I[\\]il{|}O", "11111111110");
    }
  }
}

void FollowNextLetters(LineEditor& line) {
  // Going from right to left lets a letter made small here count for the one before it. In "COOks"
  // the "k" makes the second "O" small, and that one the first; the "C" begins the word and is
  // left alone.
  for (int i = line.size() - 1; i >= 0; --i) {
    if (!EndsWord(line[i - 1]) && NextLetterIsSmall(line, i)) MakeSmall(line, i);
  }
}

void JoinDoubleVs(LineEditor& line) {
  for (int i = 0; i + 1 < line.size(); ++i) {
    if (line[i] != 'V' || line[i + 1] != 'V' || line.cells[i].box.right + 2 < line.cells[i + 1].box.left) continue;
    line.SetCellCharacter(i, 'W');
    // The change to "W" is refused when the alphabet lacks it, and then both cells must stay.
    if (line[i] == 'W') line.MergeWithNext(i);
  }
}

void ApplySpelling(LineEditor& line, Span word) {
  for (int i = word.first; i <= word.last; ++i) {
    if (IsDigit(line[i])) return;
  }
  for (int i = word.first; i < word.last; ++i) {
    const auto score = [&](char middle) { return TrigramScore(i > 0 ? line[i - 1] : ' ', middle, line[i + 1]); };
    const char read = line.cells[i].character();
    if (read != 'I' && read != 'l') continue;
    const char other = read == 'I' ? 'l' : 'i';
    // A change needs a rare trigram and one more than ten times as frequent: a count of 4 gives
    // way to 41 but not to 40. The score is -1 when a neighbour is no letter, and then the reading
    // stays.
    if (score(read) >= 0 && score(read) <= kRareTrigram && 10 * score(read) < score(other))
      line.SetCellCharacter(i, other);
  }
}

void ResolveBars(LineEditor& line) {
  const auto is_alphanumeric = [](char c) { return IsLetter(c) || IsDigit(c); };
  for (int i = 0; i < line.size(); ++i) {
    if (line[i] != '|') continue;
    // This search runs across blanks, so a bar that stands alone follows the nearest word, by
    // preference the one on its left.
    int nearest = FindNearest(line, i, kLeftwards, is_alphanumeric);
    if (nearest < 0) nearest = FindNearest(line, i, kRightwards, is_alphanumeric);
    if (IsLetter(line[nearest])) line.SetCellCharacter(i, 'I');
    // Still a bar if the nearest character is a digit, if there is none, or if "I" was refused.
    line.Translate(i, "|", "1");
  }
}

void JoinApostrophes(LineEditor& line) {
  for (int i = 0; i + 1 < line.size(); ++i) {
    if (line[i] != '\'' || line[i + 1] != '\'') continue;
    CharacterCell& first = line.cells[i];
    const CharacterCell& second = line.cells[i + 1];
    if (second.box.left - first.box.right >= first.box.height() + second.box.height()) continue;
    // No network has a class for the apostrophe, so there are no scores to merge.
    first.Best = '"';
    first.Second = '\'';
    // Must precede the merge, which removes the cell that `second` refers to.
    first.Margin = std::max(first.Margin, second.Margin);
    line.MergeWithNext(i);
  }
}

bool Reads(const LineEditor& line, int first, std::string_view text) {
  return std::ranges::all_of(text, [&](char c) { return line[first++] == c; });
}

void FixOrdinal(LineEditor& line, Span word) {
  // For a word of one cell this is the place before the word, which matches neither suffix.
  const int suffix = word.last - 1;
  if (!Reads(line, suffix, "TH") && !Reads(line, suffix, "ST")) return;
  for (int i = word.first; i < suffix; ++i) {
    if (!IsDigit(line[i]) && !Contains("OISB", line[i])) return;
  }
  // Changes start only once the whole stem has passed, so "2OTH" becomes "20TH" while "A2TH" is
  // untouched.
  for (int i = word.first; i < suffix; ++i) line.Translate(i, "OISB", "0158");
}

// A zero makes zeros of all the "O"s in a row with it, so one pass each way is enough.
void SpreadZeros(LineEditor& line) {
  for (int i = 0; i < line.size(); ++i) {
    if (IsDigit(line[i - 1])) line.Translate(i, "O", "0");
  }
  // The first pass turned "1OO" into "100"; this one does the same for "OO5", where the digit is
  // on the right.
  for (int i = line.size() - 1; i >= 0; --i) {
    if (IsDigit(line[i + 1])) line.Translate(i, "O", "0");
  }
}

void FixLettersBetweenDigits(LineEditor& line) {
  for (const std::string_view change : {"H8", "U0", "D0", "J3"}) {
    if (!line.alphabet.HasAll(change)) continue;
    for (int i = 1; i + 1 < line.size(); ++i) {
      // Zeros from SpreadZeros count as digits here: "1OU5" has become "10U5", and now turns into
      // "1005".
      if (line[i] == change[0] && IsDigit(line[i - 1]) && IsDigit(line[i + 1])) line.SetCellCharacter(i, change[1]);
    }
  }
}

// Words that are common in addresses.
void FixKnownWord(LineEditor& line, Span word) {
  const auto is = [&](std::string_view text) { return word.length() == Count(text) && Reads(line, word.first, text); };
  // The edge of the line is no blank, so a "5" that begins or ends the line is not changed.
  const bool blank_before = line[word.first - 1] == ' ';
  const bool blank_after = line[word.last + 1] == ' ';
  if (is("5") && blank_before && blank_after && line.alphabet.HasAll("5S")) line.SetCellCharacter(word.first, 'S');
  if (is("5T") && (blank_before || blank_after) && line.alphabet.HasAll("5ST")) line.SetCellCharacter(word.first, 'S');
  if (is("BOI") && blank_after && line.alphabet.HasAll("BOI801")) {
    for (int i = word.first; i <= word.last; ++i) line.Translate(i, "BOI", "801");
  }
}

}  // namespace

int TrigramScore(char first, char middle, char last) {
  constexpr int kSymbols = 27;
  size_t entry = 0;
  for (const char symbol : {first, middle, last}) {
    if (symbol != ' ' && !IsLetter(symbol)) return -1;
    // The three symbols are digits of a number in base 27, with the blank as 26. "THE" is (19 * 27
    // + 7) * 27 + 4 = 14044, whatever the case of its letters.
    entry = entry * kSymbols + (symbol == ' ' ? kSymbols - 1 : ToUpper(symbol) - 'A');
  }
  int32_t count;
  // Copied bytewise because the entry need not be aligned for an int32_t.
  std::memcpy(&count, &embedded::trigram_table()[entry * sizeof count], sizeof count);
  return count;
}

void PostProcessRecognizedText(LineEditor line) {
  MarkSlashes(line);
  ApplyWordContext(line);
  FollowNextLetters(line);
  JoinDoubleVs(line);
  // Words are split only after the joining of "V"s, which removes cells; a visitor must keep their
  // number, since ForEachWord goes on from its own index.
  line.ForEachWord([&](Span word) { ApplySpelling(line, word); });
  if (!line.alphabet.Has('|')) ResolveBars(line);
  if (line.alphabet.HasAll("'\"")) JoinApostrophes(line);
}

void FixWordPatterns(LineEditor line) {
  if (line.alphabet.HasAll(kDigits)) line.ForEachWord([&](Span word) { FixOrdinal(line, word); });
  if (line.alphabet.HasAll("0O")) SpreadZeros(line);
  FixLettersBetweenDigits(line);
  line.ForEachWord([&](Span word) { FixKnownWord(line, word); });
}

}  // namespace yelm
