/*
 * Recognises Codabar from either end of a symbol and decodes it character by character into text.
 * Both end tests ask for a start or stop character with a readable neighbour, while the decoder
 * walks on from the start until it meets the next start or stop character. Every character goes
 * through the same table lookup, whose position is also its value in the check sum.
 */
#include "barcode/linear/symbologies/symbology.h"
#include "barcode/symbol_patterns.h"

namespace yelm::linear {
namespace {

constexpr int kElements = 7;
constexpr int kPitch = kElements + 1;  // with the gap
constexpr Span kWithThreeWideBars{12, 15};
constexpr int kFirstStartStop = 16;
constexpr int kCheckModulus = 16;

constexpr std::string_view kAlphabet = "0123456789-$:/.+";
constexpr std::array CodabarCharacterTable = {
    0b0000011, 0b0000110, 0b0001001, 0b1100000, 0b0010010, 0b1000010, 0b0100001, 0b0100100, 0b0110000, 0b1001000,
    0b0001100, 0b0011000, 0b1000101, 0b1010001, 0b1010100, 0b0010101, 0b0011010, 0b0101001, 0b0001011, 0b0001110};

std::optional<int> DecodeCodabarCharacter(Elements character, const WidthRangeSet& set) {
  const std::optional<int> value = ValueOfPattern(CodabarCharacterTable, character.TwoWidthPattern(kElements, 1, set));
  // Heavy print makes three wide bars out of any digit, so those that have them must be distinct.
  return value && kWithThreeWideBars.Contains(*value) && !character.HasClearMargin(4, 2, set) ? std::nullopt : value;
}

bool AreEndAndNeighbour(Elements end, Elements neighbour, const WidthRangeSet& set) {
  // An empty result compares as less than any number, so an unreadable end fails. The neighbour
  // only has to be readable, and a 0 counts.
  return DecodeCodabarCharacter(end, set) >= kFirstStartStop && DecodeCodabarCharacter(neighbour, set);
}

bool IsCodabarStart(Elements elements, const WidthRangeSet& set) {
  return AreEndAndNeighbour(elements, elements.From(kPitch), set);
}

bool IsCodabarStopReversed(Elements elements, const WidthRangeSet& set) {
  // The stop is met first and backwards: its elements 6 down to 0 are read, then its neighbour's
  // from 14 down to 8, with the gap at 7 skipped.
  return AreEndAndNeighbour(elements.BackFrom(kElements - 1), elements.BackFrom(kPitch + kElements - 1), set);
}

Verdict DecodeCodabar(const StartedSymbol& symbol, String& text) {
  const DecodeRules& rules = symbol.rules;
  const int least_length = rules.min_length < 3 ? 1 : rules.min_length;
  if (symbol.elements.entry_count() < kPitch * (least_length + 2)) return Verdict::kNoSymbol;

  int sum = DecodeCodabarCharacter(symbol.elements, symbol.start_set).value_or(0);
  Elements next = symbol.elements.From(kPitch);
  for (;; next = next.From(kPitch)) {
    const auto value =
        symbol.UnderFirstSet([&](const WidthRangeSet& set) { return DecodeCodabarCharacter(next, set); });
    if (!value) return Verdict::kWrongFamily;
    sum += *value;
    if (*value >= kFirstStartStop) break;
    // This must come after the stop test, because what follows a stop is the margin and not a gap
    // between characters.
    if (next[kElements] > symbol.start_set.bars[kWide].last) return Verdict::kNoSymbol;
    text += kAlphabet[*value];
  }
  // The sum includes start, stop and check character: 16 + 1 + 2 + 13 + 16 is 48, a multiple of
  // 16. With a required check the quiet zone is not tested.
  const bool confirmed = rules.check_required ? sum % kCheckModulus == 0 : next[kElements] >= rules.quiet_zone;
  // The length still includes a check character that is dropped below.
  if (Count(text) < least_length || !confirmed) return Verdict::kWrongFamily;
  if (rules.DropsLastCharacter()) text.pop_back();
  return Verdict::kDecoded;
}

}  // namespace

const Symbology kCodabarSymbology{BarcodeTypeIndex::kCodabar, WidthCoding::kTwoWidth, 16, IsCodabarStart,
                                  IsCodabarStopReversed,      DecodeCodabar};

}  // namespace yelm::linear
