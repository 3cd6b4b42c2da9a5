#include "barcode/linear/symbologies/symbology.h"
#include "barcode/symbol_patterns.h"

namespace yelm::linear {
namespace {

constexpr int kElements = 9;
constexpr int kPitch = kElements + 1;  // with the gap

bool IsCode39Start(Elements elements, const WidthRangeSet& set) { return elements.Fit("121121211", set); }

bool IsCode39StopReversed(Elements elements, const WidthRangeSet& set) {
  return IsCode39Start(elements.BackFrom(kElements - 1), set);
}

std::optional<char> DecodeCharacter(Elements character, const WidthRangeSet& set) {
  const int bars = character.TwoWidthPattern(5, 2, set);
  // Thin print makes three wide spaces out of any character, so those that have them must be distinct.
  if (bars == 0 && !character.HasClearMargin(kElements, 1, set)) return std::nullopt;
  return Code39CharacterOf(bars, character.From(1).TwoWidthPattern(4, 2, set));
}

// All sets of a family have the same widest bar, so any of them may read any character.
Verdict DecodeCode39(const StartedSymbol& symbol, String& text) {
  const DecodeRules& rules = symbol.rules;
  if (symbol.elements.entry_count() < kPitch * (rules.min_length + 2)) return Verdict::kNoSymbol;
  for (Elements next = symbol.elements.From(kPitch);; next = next.From(kPitch)) {
    const auto character = symbol.UnderFirstSet([&](const WidthRangeSet& set) { return DecodeCharacter(next, set); });
    if (!character) return Verdict::kWrongFamily;
    if (*character == kCode39StartStop) {
      // With no more white behind it than its own wide space, it is a character of the data misread.
      if (next[kElements] <= next[1]) return Verdict::kWrongFamily;
      break;
    }
    if (next[kElements] > symbol.start_set.bars[kWide].last) return Verdict::kNoSymbol;
    text += *character;
  }
  if (Count(text) < rules.min_length) return Verdict::kWrongFamily;
  if (rules.check_required && !EndsWithCode39Check(text)) return Verdict::kWrongFamily;
  if (rules.DropsLastCharacter()) text.pop_back();
  return Verdict::kDecoded;
}

}  // namespace

const Symbology kCode39Symbology{
    BarcodeTypeIndex::kCode39, WidthCoding::kTwoWidth, 12, IsCode39Start, IsCode39StopReversed, DecodeCode39};

}  // namespace yelm::linear
