/*
 * Finds the start and stop patterns of Code 39 on scan lines and reads the characters between a
 * pair of them. A character is nine runs, and the order of their widths yields bar bits and space
 * bits to look up, with no rounding to modules. Start and stop are the same pattern, so the light
 * runs beside it tell which end it is. A line votes only if all its characters can be read; the
 * check and the full ASCII expansion come later, on the voted values.
 */
#include "barcode/engine/symbologies/code39.h"

#include "barcode/engine/symbologies/linear_decoder.h"
#include "barcode/symbol_patterns.h"

namespace yelm::engine {
namespace {

constexpr int kElements = 9;
constexpr int kPitch = kElements + 1;  // with the gap between characters

// Each element has one bit in a pattern, the first the highest.
template <size_t kCount>
struct ElementGroup {
  ElementGroup(Runs runs, int first) {
    for (size_t i = 0; i < kCount; ++i) widths[i] = runs[first + 2 * static_cast<int>(i)];
  }

  // `width` must point into `widths`, since the bit comes from its place: in a group of five the
  // first gives 16 and the last 1.
  int BitOf(const int* width) const { return 1 << (&widths.back() - width); }
  int widest() const { return std::ranges::max(widths); }
  bool IsUnique(int width) const { return std::ranges::count(widths, width) == 1; }
  // Takes the first of the widest out of the contest, and returns its bit.
  int TakeWidest() {
    int* width = &*std::ranges::max_element(widths);
    *width = -1;
    return BitOf(width);
  }

  std::array<int, kCount> widths;
};

enum class Strictness { kStrict, kRelaxed };

// Goes by the order of the widths alone, so any ratio of wide to narrow serves.
std::optional<char> OKU_MatchCode39Character(Runs runs, Strictness strictness) {
  const int width = runs.Sum(kElements);
  const Span extremes = runs.Extremes(kElements);
  if (extremes.last > 4 * width / 9 || extremes.first < width / 9 / 4) return std::nullopt;

  ElementGroup<5> bars(runs, 0);
  ElementGroup<4> spaces(runs, 1);
  const int* narrowest = &*std::ranges::min_element(spaces.widths);
  const bool three_wide_spaces = std::ranges::all_of(
      spaces.widths, [&](const int& space) { return &space == narrowest || space > bars.widest(); });
  if (three_wide_spaces) {
    // Here the narrowest space is the odd one out, so its bit is cleared: if it is the last,
    // 0b1111 becomes 0b1110. A tie means four wide spaces, which no character has.
    return spaces.IsUnique(*narrowest) ? Code39CharacterOf(0, 0b1111 ^ spaces.BitOf(narrowest)) : std::nullopt;
  }

  // The start and stop pattern has its wide space first, and TakeWidest picks the first of equals,
  // so a tie can be let through there.
  const bool tie_forgiven = strictness == Strictness::kRelaxed && spaces.widths[0] == spaces.widest();
  if (!spaces.IsUnique(spaces.widest()) && !tie_forgiven) return std::nullopt;
  const int widest_bar = bars.TakeWidest();
  // A tie for second place would leave the other wide bar in doubt. Bars 2 2 6 5 2 pass and give
  // 0b00110; with spaces 6 2 2 2, giving 0b1000, that is the start and stop.
  if (!bars.IsUnique(bars.widest())) return std::nullopt;
  return Code39CharacterOf(widest_bar | bars.TakeWidest(), spaces.TakeWidest());
}

bool IsStartOrStop(Runs runs) { return OKU_MatchCode39Character(runs, Strictness::kRelaxed) == kCode39StartStop; }

bool HasEvenPitch(Runs runs, int characters) {
  const int pitch = runs.Sum(runs.size()) / characters;
  for (int i = 0; i < characters; ++i) {
    // The pitch includes a gap that the nine elements leave out, so some difference is normal. At
    // a pitch of 100, widths from 80 to 120 pass.
    if (std::abs(runs.From(i * kPitch).Sum(kElements) - pitch) > pitch / 5) return false;
  }
  return true;
}

std::optional<int> ShiftedCharacter(char shift, char c) {
  // 'A' becomes 1 after '$', '!' after '/' and 'a' after '+'. The last line serves '%', for
  // capital letters only.
  if (shift == '$') return c - 64;
  if (shift == '/') return c - 32;
  if (shift == '+') return c + 32;
  return c >= 'A' && c <= 'Z' ? std::optional<int>(kPercentShiftedLetters[c - 'A']) : std::nullopt;
}

String OKU_ExpandCode39FullAscii(std::string_view text) {
  constexpr std::string_view kShifts = "$/+%";
  String expanded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kShifts.find(text[i]) == std::string_view::npos) {
      expanded += text[i];
    } else if (++i < text.size()) {
      // The shift and its partner give one character, so "A+BC" becomes "AbC". A shift at the very
      // end is dropped.
      if (const std::optional<int> c = ShiftedCharacter(text[i - 1], text[i])) expanded += static_cast<char>(*c);
    }
  }
  return expanded;
}

// Its symbol values are the characters themselves, with the start and the stop.
class Code39Decoder : public LinearDecoder {
 public:
  Code39Decoder(Symbology symbology, bool has_check)
      : LinearDecoder(symbology), full_ascii_(symbology == kCode39FullAscii), has_check_(has_check) {}

  int ScanLine(const ScannedLine& line) override {
    int narrowest = kNoPattern;
    for (int bar = line.first_bar(); bar + kElements <= line.runs.size(); bar += 2) {
      const Runs runs = line.runs.From(bar);
      const int before = line.runs[bar - 1];
      const int after = runs[kElements];
      const int width = runs.Sum(kElements);
      const bool opens = (bar == 1 || width < 4 * before) && after < width / 2;
      const bool closes = before < width / 2 && (runs.size() == kPitch || width < 4 * after);
      if ((opens || closes) && IsStartOrStop(runs)) {
        // Where both hold, as with light runs of a third of the width on either side, the pattern
        // counts as a start.
        OKU_AddDetection(line, {opens ? SymbolEnd::kStart : SymbolEnd::kStop, bar, kElements, kCode39StartStop});
        narrowest = std::min(narrowest, width);
      }
    }
    return narrowest;
  }

  std::optional<String> DecodeText(const SymbolValues& values) const override {
    String text(values.begin() + 1, values.end() - 1);
    if (has_check_) {
      // The check is tested and removed before the expansion, which would change the characters it
      // covers.
      if (!EndsWithCode39Check(text)) return std::nullopt;
      text.pop_back();
    }
    return full_ascii_ ? OKU_ExpandCode39FullAscii(text) : text;
  }

  // Without a check DecodeText rejects nothing, so it could not tell a good single reading from a
  // bad one.
  bool AllowsTextFallback() const override { return has_check_; }
  int CheckPosition(const SymbolValues& values) const override {
    return has_check_ ? Count(values) - 1 : kNoCheckPosition;
  }

 private:
  std::optional<int> SymbolCount(int elements) const override {
    // Each character but the last is followed by a gap, so 29 runs are three characters, the least
    // accepted.
    return elements > 2 * kPitch && elements % kPitch == kElements ? std::optional(elements / kPitch + 1)
                                                                   : std::nullopt;
  }

  void AddLine(Runs runs, EdgePair edges) override {
    const int characters = runs.size() / kPitch + 1;
    if (!HasEvenPitch(runs, characters) || !IsStartOrStop(runs) || !IsStartOrStop(runs.From(runs.size() - kElements)))
      return;
    SymbolValues values(characters, kCode39StartStop);
    for (int i = 1; i < characters - 1; ++i) {
      const std::optional<char> c = OKU_MatchCode39Character(runs.From(i * kPitch), Strictness::kStrict);
      // A stop inside means that the line runs through two symbols.
      if (!c || c == kCode39StartStop) return;
      values[i] = static_cast<unsigned char>(*c);
    }
    OKU_AddVote(values, edges);
  }

  bool full_ascii_;
  bool has_check_;
};

}  // namespace

Decoder OKU_InitCode39Decoder(Symbology symbology, bool has_check) {
  return MakeUnique<Code39Decoder>(symbology, has_check);
}

}  // namespace yelm::engine
