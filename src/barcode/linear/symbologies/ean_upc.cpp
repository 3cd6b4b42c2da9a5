// EAN-13, EAN-8, UPC-A and UPC-E. Their texts leave out the check digit.
#include "barcode/linear/symbologies/symbology.h"
#include "barcode/symbol_patterns.h"

namespace yelm::linear {
namespace {

constexpr std::string_view kGuard = "111";
constexpr std::string_view kCentreGuard = "11111";
constexpr std::string_view kUpcEEndGuard = "111111";
constexpr int kDigitElements = 4;
constexpr int kDigitModules = 7;
constexpr int kPairElements = 2 * kDigitElements;

// Which digits of a pair may be of set B.
constexpr int kNeitherOfSetB = 0b00;
constexpr int kSecondOfSetB = 0b01;
constexpr int kFirstOfSetB = 0b10;
constexpr int kBothOfSetB = 0b11;

struct DigitPair {
  std::array<char, 2> digits{};
  int parity = 0;  // a set bit for a digit of set B
};

// Serves sets A and C alike, since their widths are equal and only the colours differ.
std::optional<int> DigitOf(Elements digit, const WidthRangeSet& set) {
  return ValueOfPattern(kEanDigitPatterns, digit.MultiWidthPattern(kDigitElements, kDigitModules, set));
}

// Set B is set C mirrored, so a digit that fails forwards is tried backwards and marked in the
// parity: 1222 becomes 2221, the digit 1. The first digit of the pair ends up in the high bit. A
// pair of B then A has parity 0b10 and is refused where only kSecondOfSetB is allowed.
std::optional<DigitPair> DecodePair(Elements elements, int allowed_parity, const WidthRangeSet& set) {
  DigitPair pair;
  for (char& digit : pair.digits) {
    std::optional<int> value = DigitOf(elements, set);
    pair.parity = 2 * pair.parity + (value ? 0 : 1);
    if (!value) value = DigitOf(elements.BackFrom(kDigitElements - 1), set);
    if (!value) return std::nullopt;
    digit = static_cast<char>('0' + *value);
    elements = elements.From(kDigitElements);
  }
  return (pair.parity & ~allowed_parity) == 0 ? std::optional(pair) : std::nullopt;
}

// The left half of an EAN symbol opens with a digit of set A, so only the second may be of B.
bool IsEanStart(Elements elements, const WidthRangeSet& set) {
  return elements.Fit(kGuard, set) && DecodePair(elements.From(Count(kGuard)), kSecondOfSetB, set);
}

bool IsUpcAStart(Elements elements, const WidthRangeSet& set) {
  return elements.Fit(kGuard, set) && DecodePair(elements.From(Count(kGuard)), kNeitherOfSetB, set);
}

// A first digit of set B is demanded here and refused by the other two start tests, so under one
// set they cannot agree on a symbol.
bool IsUpcEStart(Elements elements, const WidthRangeSet& set) {
  if (!elements.Fit(kGuard, set)) return false;
  const std::optional<DigitPair> pair = DecodePair(elements.From(Count(kGuard)), kBothOfSetB, set);
  return pair && (pair->parity & kFirstOfSetB) != 0;
}

// The last pair lies at elements 3 to 10 of the reversed symbol; going back from 10 puts it in
// reading order.
bool IsEanStopReversed(Elements elements, const WidthRangeSet& set) {
  return elements.Fit(kGuard, set) &&
         DecodePair(elements.BackFrom(Count(kGuard) + kPairElements - 1), kNeitherOfSetB, set);
}

bool IsUpcEStopReversed(Elements elements, const WidthRangeSet& set) {
  return elements.Fit(kUpcEEndGuard, set) &&
         DecodePair(elements.BackFrom(Count(kUpcEEndGuard) + kPairElements - 1), kBothOfSetB, set);
}

// Takes the digits without their check digit. The weights run 3, 1, 3 from the right: "12" gives 1
// + 3 * 2 = 7, hence 3. The outer remainder turns 10 into 0.
int CheckDigitOf(std::string_view digits) {
  int sum = 0;
  for (int i = 0; i < Count(digits); ++i) sum += ((Count(digits) - i) % 2 == 1 ? 3 : 1) * (digits[i] - '0');
  return (10 - sum % 10) % 10;
}

// Works its way through a symbol, two digits at a time.
class DigitReader {
 public:
  // Both arguments are kept by reference and must outlive the reader. The text must come in empty,
  // as ReadRightHalf computes the check digit over all of it.
  DigitReader(const StartedSymbol& symbol, String& text)
      : symbol_(symbol), next_(symbol.elements.From(Count(kGuard))), text_(text) {}

  int parity() const { return parity_; }

  bool ReadPair(int allowed_parity) {
    const auto pair =
        symbol_.UnderFirstSet([&](const WidthRangeSet& set) { return DecodePair(next_, allowed_parity, set); });
    if (!pair) return false;
    text_.append(pair->digits.data(), pair->digits.size());
    // Two bits a pair, the earliest digit highest: 0b00, 0b10 and 0b11 make 0b001011, or 11.
    parity_ = 4 * parity_ + pair->parity;
    next_ = next_.From(kPairElements);
    return true;
  }

  // On failure the position stays put, so that DecodeEan can read a third pair from the same
  // place.
  bool SkipCentreGuard() {
    if (!symbol_.UnderFirstSet([&](const WidthRangeSet& set) { return next_.Fit(kCentreGuard, set); })) return false;
    next_ = next_.From(Count(kCentreGuard));
    return true;
  }

  // The last pair ends with the check digit, and is read under the first set that makes it right.
  bool ReadRightHalf(int pairs) {
    while (--pairs > 0) {
      if (!ReadPair(kNeitherOfSetB)) return false;
    }
    // Makes room for the first digit of the last pair. Each set that reads the pair overwrites it
    // before the check; the check digit itself is not stored.
    text_ += '0';
    return symbol_.UnderFirstSet([&](const WidthRangeSet& set) {
      const std::optional<DigitPair> pair = DecodePair(next_, kNeitherOfSetB, set);
      if (pair) text_.back() = pair->digits[0];
      return pair && CheckDigitOf(text_) == pair->digits[1] - '0';
    });
  }

 private:
  const StartedSymbol& symbol_;
  Elements next_;
  String& text_;
  int parity_ = 0;
};

Verdict VerdictOf(bool decoded) { return decoded ? Verdict::kDecoded : Verdict::kWrongFamily; }

Verdict DecodeEan(const StartedSymbol& symbol, String& text) {
  if (symbol.elements.entry_count() < 38) return Verdict::kNoSymbol;
  DigitReader reader(symbol, text);
  if (!reader.ReadPair(kSecondOfSetB) || !reader.ReadPair(kBothOfSetB)) return Verdict::kWrongFamily;
  // Four digits of set A may open an EAN-8 or an EAN-13 with no B digits at all. The centre guard
  // right behind them decides.
  const bool is_ean8 = reader.parity() == 0 && reader.SkipCentreGuard();
  if (is_ean8) return VerdictOf(reader.ReadRightHalf(2));

  if (!reader.ReadPair(kBothOfSetB) || !reader.SkipCentreGuard()) return Verdict::kWrongFamily;
  const std::optional<int> leading_digit = ValueOfPattern(kEanParities, reader.parity());
  if (!leading_digit) return Verdict::kWrongFamily;
  // Has to go in before the right half is read, since the check digit covers it too.
  text.insert(text.begin(), static_cast<char>('0' + *leading_digit));
  return VerdictOf(reader.ReadRightHalf(3));
}

Verdict DecodeUpcA(const StartedSymbol& symbol, String& text) {
  if (symbol.elements.entry_count() < 59) return Verdict::kNoSymbol;
  DigitReader reader(symbol, text);
  return VerdictOf(reader.ReadPair(kNeitherOfSetB) && reader.ReadPair(kNeitherOfSetB) &&
                   reader.ReadPair(kNeitherOfSetB) && reader.SkipCentreGuard() && reader.ReadRightHalf(3));
}

Verdict DecodeUpcE(const StartedSymbol& symbol, String& text) {
  if (symbol.elements.entry_count() < 33) return Verdict::kNoSymbol;
  DigitReader reader(symbol, text);
  if (!reader.ReadPair(kBothOfSetB) || !reader.ReadPair(kBothOfSetB) || !reader.ReadPair(kBothOfSetB)) {
    return Verdict::kWrongFamily;
  }
  text = "0" + ExpandUpcE(text);
  // UPC-E prints no check digit; the parities of its six digits tell it. Parities missing from the
  // table give an empty optional, which equals no digit.
  return VerdictOf(ValueOfPattern(kUpcEParities, reader.parity()) == CheckDigitOf(text));
}

}  // namespace

const Symbology kEanSymbology{
    BarcodeTypeIndex::kEan, WidthCoding::kMultiWidth, 17, IsEanStart, IsEanStopReversed, DecodeEan};
const Symbology kUpcASymbology{
    BarcodeTypeIndex::kUpcA, WidthCoding::kMultiWidth, 17, IsUpcAStart, IsEanStopReversed, DecodeUpcA};
const Symbology kUpcESymbology{
    BarcodeTypeIndex::kUpcE, WidthCoding::kMultiWidth, 17, IsUpcEStart, IsUpcEStopReversed, DecodeUpcE};

}  // namespace yelm::linear
