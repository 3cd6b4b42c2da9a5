/*
 * Recognises Code 128 from either end of a symbol and decodes it into text. The start pattern
 * picks the code set, which the decoder then carries from value to value, since the same value
 * means different characters in each set and some values switch it. Each value is held back until
 * the next one is read, so that the check character never reaches the text.
 */
#include "barcode/linear/symbologies/symbology.h"
#include "barcode/symbol_patterns.h"

namespace yelm::linear {
namespace {

constexpr int kElements = 6;
constexpr int kModules = 11;
constexpr int kStop = 103;
constexpr int kCheckModulus = 103;

// The order matters: it is added to the value of start A for the check sum, and AppendValue()
// derives it from the switch values.
enum class CodeSet { kA, kB, kC };

// The values above the characters. A switch to the set in use is FNC4.
constexpr int kFirstFunction = 96;
constexpr int kToSetC = 99;
constexpr int kToSetA = 101;
constexpr int kFnc1 = 102;
// Functions reach the caller as bytes beyond ASCII.
constexpr std::string_view kFnc3Fnc2AndShiftBytes = "\x83\x82\x80";
constexpr char kFnc1Byte = '\x81';
constexpr char kFnc4Byte = '\x84';

std::optional<int> DecodeCode128Pattern(Elements character, const WidthRangeSet& set) {
  const int pattern = character.MultiWidthPattern(kElements, kModules, set);
  if (pattern == kCode128StopPattern) return kStop;
  const std::optional<int> value = ValueOfPattern(kCode128Patterns, pattern);
  // Start patterns are turned away inside a symbol, so kStop cannot be confused with one. An empty
  // value passes the comparison and is returned as it is.
  return value < kCode128StartA ? value : std::nullopt;
}

std::optional<CodeSet> StartSetOf(Elements elements, const WidthRangeSet& set) {
  if (!elements.Fit("211", set)) return std::nullopt;
  const Elements rest = elements.From(3);
  if (rest.Fit("412", set)) return CodeSet::kA;
  if (rest.Fit("214", set)) return CodeSet::kB;
  return rest.Fit("232", set) ? std::optional(CodeSet::kC) : std::nullopt;
}

bool IsCode128Start(Elements elements, const WidthRangeSet& set) {
  return StartSetOf(elements, set) && DecodeCode128Pattern(elements.From(kElements), set);
}

bool IsCode128StopReversed(Elements elements, const WidthRangeSet& set) {
  // The stop has seven elements, so the character before it ends at element 12 when counted from
  // this side.
  return elements.Fit("2111332", set) && DecodeCode128Pattern(elements.BackFrom(2 * kElements), set);
}

void AppendValue(int value, CodeSet& code_set, String& text) {
  // Set C has to be handled first, because there 96 to 99 are pairs of digits and not functions or
  // switches.
  if (code_set == CodeSet::kC && value < 100) {
    text += {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  } else if (value < kFirstFunction) {
    text += static_cast<char>(code_set == CodeSet::kA && value >= 64 ? value - 64 : value + ' ');
  } else if (value < kToSetC) {
    text += kFnc3Fnc2AndShiftBytes[value - kFirstFunction];
  } else if (value == kFnc1) {
    // What remains below is 99 to 101, which subtracted from 101 gives C, B and A.
    text += kFnc1Byte;
  } else if (const auto wanted = static_cast<CodeSet>(kToSetA - value); wanted == code_set) {
    text += kFnc4Byte;
  } else {
    code_set = wanted;
  }
}

Verdict DecodeCode128(const StartedSymbol& symbol, String& text) {
  // Set C packs two digits into six elements, hence three for each character. Start, check
  // character and stop take 6 + 6 + 7 of the rest.
  if (symbol.elements.entry_count() < 3 * symbol.rules.min_length + 20) return Verdict::kNoSymbol;
  CodeSet code_set = StartSetOf(symbol.elements, symbol.start_set).value_or(CodeSet::kA);
  int sum = kCode128StartA + static_cast<int>(code_set);
  // A value is data only when another follows it; the last one is the check character.
  int last = 0;
  for (int position = 1;; ++position) {
    const Elements next = symbol.elements.From(position * kElements);
    const auto value = symbol.UnderFirstSet([&](const WidthRangeSet& set) { return DecodeCode128Pattern(next, set); });
    if (!value) return Verdict::kWrongFamily;
    if (*value == kStop) break;
    if (position > 1) AppendValue(last, code_set, text);
    // Start B with the values 33 and 34 adds 1 * 33 to 104 when 34 is read. At the stop, 137 % 103
    // is 34, which matches the last value.
    sum += (position - 1) * last;
    last = *value;
  }
  // Function bytes count towards the length too.
  if (Count(text) < symbol.rules.min_length) return Verdict::kWrongFamily;
  return sum % kCheckModulus == last ? Verdict::kDecoded : Verdict::kNoSymbol;
}

}  // namespace

const Symbology kCode128Symbology{
    BarcodeTypeIndex::kCode128, WidthCoding::kMultiWidth, 14, IsCode128Start, IsCode128StopReversed, DecodeCode128};

}  // namespace yelm::linear
