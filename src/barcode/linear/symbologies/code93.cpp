/*
 * Reads Code 93 symbols, in which a character takes six elements and nine modules. The start and
 * stop tests each want a readable character beside the end pattern. The decoder then steps on six
 * elements at a time until it meets the stop, and collects values, not text. Only once both check
 * values hold are the data values turned into text, a shift and the letter after it making one
 * character.
 */
#include "barcode/linear/symbologies/symbology.h"
#include "barcode/symbol_patterns.h"

namespace yelm::linear {
namespace {

constexpr int kElements = 6;
constexpr int kModules = 9;
constexpr int kCheckModulus = 47;

// The values beyond the alphabet.
constexpr int kDollarShift = 43;
constexpr int kPercentShift = 44;
constexpr int kSlashShift = 45;
constexpr int kStartStop = 47;
constexpr Span kLetters{10, 35};

// A character's value is its index here, so the order is fixed: the last entry, 111141, is at 47,
// which is kStartStop.
constexpr std::array Code93PatternTable = {
    131112, 111213, 111312, 111411, 121113, 121212, 121311, 111114, 131211, 141111, 211113, 211212,
    211311, 221112, 221211, 231111, 112113, 112212, 112311, 122112, 132111, 111123, 111222, 111321,
    121122, 131121, 212112, 212211, 211122, 211221, 221121, 222111, 112122, 112221, 122121, 123111,
    121131, 311112, 311211, 321111, 112131, 113121, 211131, 121221, 312111, 311121, 122211, 111141};

std::optional<int> DecodeCode93Pattern(Elements character, const WidthRangeSet& set) {
  return ValueOfPattern(Code93PatternTable, character.MultiWidthPattern(kElements, kModules, set));
}

bool IsCode93Start(Elements elements, const WidthRangeSet& set) {
  return elements.Fit("111141", set) && DecodeCode93Pattern(elements.From(kElements), set);
}

// Reversed, the symbol opens with its final bar and the stop. The character before them lies at
// elements 7 to 12, and going back from 12 restores its order.
bool IsCode93StopReversed(Elements elements, const WidthRangeSet& set) {
  return elements.Fit("1141111", set) && DecodeCode93Pattern(elements.BackFrom(2 * kElements), set);
}

// The weights count up from the right and start again after the largest.
bool EndsWithCheckValue(ByteSpan values, int largest_weight) {
  const int count = Count(values) - 1;
  int sum = 0;
  // Values 1, 2, 4 give 1 * 2 + 2 * 1 = 4, which matches the last.
  for (int i = 0; i < count; ++i) sum += (i % largest_weight + 1) * values[count - 1 - i];
  return sum % kCheckModulus == values.back();
}

char Shifted(int shift, int letter) {
  if (shift == kPercentShift) return kPercentShiftedLetters[letter];
  return static_cast<char>(letter + (shift == kDollarShift ? 1 : shift == kSlashShift ? '!' : 'a'));
}

// False for a shift that no letter follows.
bool AppendText(ByteSpan data, String& text) {
  for (int i = 0; i < Count(data); ++i) {
    const int value = data[i];
    if (value < kDollarShift) {
      text += kCode39Alphabet[value];
    } else if (++i < Count(data) && kLetters.Contains(data[i])) {
      text += Shifted(value, data[i] - kLetters.first);
    } else {
      return false;
    }
  }
  return true;
}

Verdict DecodeCode93(const StartedSymbol& symbol, String& text) {
  // The four are the start, the stop and two check values.
  if (symbol.elements.entry_count() < (symbol.rules.min_length + 4) * kElements) return Verdict::kNoSymbol;
  Bytes read;
  for (Elements next = symbol.elements.From(kElements);; next = next.From(kElements)) {
    const auto value = symbol.UnderFirstSet([&](const WidthRangeSet& set) { return DecodeCode93Pattern(next, set); });
    if (!value) return Verdict::kWrongFamily;
    if (*value == kStartStop) break;
    read.push_back(static_cast<uint8_t>(*value));
  }
  const ByteSpan values = read;
  const int data_count = Count(values) - 2;
  // The length test comes first because it keeps first() and back() off lists that are too short.
  // The first check value covers the data, the second also covers the first.
  const bool sound = data_count >= symbol.rules.min_length && EndsWithCheckValue(values.first(data_count + 1), 20) &&
                     EndsWithCheckValue(values, 15) && AppendText(values.first(data_count), text);
  return sound ? Verdict::kDecoded : Verdict::kWrongFamily;
}

}  // namespace

const Symbology kCode93Symbology{
    BarcodeTypeIndex::kCode93, WidthCoding::kMultiWidth, 17, IsCode93Start, IsCode93StopReversed, DecodeCode93};

}  // namespace yelm::linear
