// Interleaved 2 of 5, and the airline form in which only the bars carry digits.
#include <climits>

#include "barcode/linear/symbologies/symbology.h"
#include "barcode/symbol_patterns.h"

namespace yelm::linear {
namespace {

constexpr int kStartElements = 4;
constexpr int kStopElements = 3;
constexpr int kGroup = 10;  // five bars and five spaces

// Of every other element.
std::optional<int> DigitOf(Elements elements, const WidthRangeSet& set) {
  return ValueOfPattern(kTwoOfFivePatterns, elements.TwoWidthPattern(5, 2, set));
}

// The bars carry the first digit of a pair, the spaces the second, which is why it starts one
// element on.
bool IsDigitPair(Elements group, const WidthRangeSet& set) {
  return DigitOf(group, set) && DigitOf(group.From(1), set);
}

bool AreTwoBarDigits(Elements groups, const WidthRangeSet& set) {
  return DigitOf(groups, set) && DigitOf(groups.From(kGroup), set);
}

bool IsInterleaved2of5Start(Elements elements, const WidthRangeSet& set) {
  return elements.Fit("1111", set) && IsDigitPair(elements.From(kStartElements), set);
}

// Elements 3 to 12 of the reversed symbol hold the last pair, and going back from 12 gives it bar
// first.
bool IsInterleaved2of5StopReversed(Elements elements, const WidthRangeSet& set) {
  return elements.Fit("112", set) && IsDigitPair(elements.BackFrom(kStopElements + kGroup - 1), set);
}

// Tests the bars at 0 and 2 and passes over the spaces, which carry nothing. The two digits behind
// take 20 elements.
bool IsL2of5Start(Elements elements, const WidthRangeSet& set) {
  return elements.Fit("1", set) && elements.From(2).Fit("1", set) &&
         AreTwoBarDigits(elements.From(kStartElements), set);
}

bool IsL2of5StopReversed(Elements elements, const WidthRangeSet& set) {
  return elements.Fit("1", set) && elements.From(2).Fit("2", set) &&
         AreTwoBarDigits(elements.BackFrom(kStopElements + 2 * kGroup - 1), set);
}

// The groups between start and stop, the symbol ending at the first element of `end_width` or more; 0 when they do not
// come out even.
int CountGroups(Elements elements, int end_width) {
  // With three groups the end is at 4 + 30 + 3 = 37, which leaves 30 elements. The guard width
  // bounds the walk when `end_width` is larger. An end met too early leaves -3 to -1, which fails
  // the remainder test and so gives 0 as well.
  int end = kStartElements;
  while (elements[end] < std::min(end_width, Elements::kGuardWidth)) ++end;
  const int data = end - kStartElements - kStopElements;
  return data % kGroup == 0 ? data / kGroup : 0;
}

// The groups of a real symbol are equally long, and no group is nearly all bar or all space.
bool CheckTwoOfFiveUniformity(Elements data, int groups) {
  Span sums{INT_MAX, 0};
  Span totals{INT_MAX, 0};
  for (int group = 0; group < groups; ++group, data = data.From(kGroup)) {
    int bars = 0;
    int spaces = 0;
    for (int i = 0; i < kGroup; ++i) (data.IsBar(i) ? bars : spaces) += data[i];
    sums = {std::min({sums.first, bars, spaces}), std::max({sums.last, bars, spaces})};
    totals = {std::min(totals.first, bars + spaces), std::max(totals.last, bars + spaces)};
  }
  // If the largest sum is 40, the smallest must be at least 10. If the longest group is 72 pixels,
  // the shortest must be at least 54, as (72 + 2) / 4 is 18.
  return sums.first >= sums.last / 4 && totals.first + (totals.last + 2) / 4 >= totals.last;
}

// The last group and the stop must read under the same set.
bool DecodeGroups(const StartedSymbol& symbol, int groups, bool interleaved, String& text) {
  Elements group = symbol.elements.From(kStartElements);
  for (int left = groups; left > 0; --left, group = group.From(kGroup)) {
    const bool decoded = symbol.UnderFirstSet([&](const WidthRangeSet& set) {
      const std::optional<int> of_bars = DigitOf(group, set);
      // Without interleaving, the 0 just lets the test below pass and is not added to the text.
      const std::optional<int> of_spaces = interleaved ? DigitOf(group.From(1), set) : 0;
      if (!of_bars || !of_spaces || (left == 1 && !group.From(kGroup).Fit("211", set))) return false;
      // Digits are added only after the set has passed all its tests, so a set that fails leaves
      // none behind.
      text += static_cast<char>('0' + *of_bars);
      if (interleaved) text += static_cast<char>('0' + *of_spaces);
      return true;
    });
    if (!decoded) return false;
  }
  return true;
}

// Needs an even number of digits, which reading by pairs ensures, so that the last one gets weight
// 1: 1236 gives 3 + 2 + 9 + 6 = 20 and passes.
bool EndsWithCheckDigit(std::string_view digits) {
  int sum = 0;
  for (int i = 0; i < Count(digits); ++i) sum += (i % 2 == 0 ? 3 : 1) * (digits[i] - '0');
  return sum % 10 == 0;
}

Verdict DecodeInterleaved2of5(const StartedSymbol& symbol, String& text) {
  const WidthRangeSet& set = symbol.start_set;
  const int pairs = CountGroups(symbol.elements, std::max(set.spaces[kWide].last, set.bars[kWide].last));
  if (2 * pairs < symbol.rules.min_length) return Verdict::kNoSymbol;
  if (!CheckTwoOfFiveUniformity(symbol.elements.From(kStartElements), pairs)) return Verdict::kNoSymbol;
  if (!DecodeGroups(symbol, pairs, true, text)) return Verdict::kWrongFamily;
  if (symbol.rules.check_required && !EndsWithCheckDigit(text)) return Verdict::kNoSymbol;
  if (symbol.rules.DropsLastCharacter()) text.pop_back();
  return Verdict::kDecoded;
}

// A group gives one digit here, not two. Too few of them is kWrongFamily, unlike above, so that
// other families still get their turn. The rules on check digits have no effect.
Verdict DecodeL2of5(const StartedSymbol& symbol, String& text) {
  const int digits = CountGroups(symbol.elements, symbol.start_set.bars[kWide].last);
  if (digits < symbol.rules.min_length) return Verdict::kWrongFamily;
  return DecodeGroups(symbol, digits, false, text) ? Verdict::kDecoded : Verdict::kWrongFamily;
}

}  // namespace

const Symbology kInterleaved2of5Symbology{
    BarcodeTypeIndex::kInterleaved2of5, WidthCoding::kTwoWidth, 17, IsInterleaved2of5Start,
    IsInterleaved2of5StopReversed,      DecodeInterleaved2of5};
// The stop test reaches furthest: 3 elements of the stop and 20 of digits, besides the white.
const Symbology kL2of5Symbology{
    BarcodeTypeIndex::kL2of5, WidthCoding::kTwoWidth, 27, IsL2of5Start, IsL2of5StopReversed, DecodeL2of5};

}  // namespace yelm::linear
