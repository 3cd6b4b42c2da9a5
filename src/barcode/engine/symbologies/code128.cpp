/*
 * Finds the start and stop patterns of Code 128 on scan lines, and turns the runs between a pair
 * of them into character values and then text. Matching rounds the widths to whole modules and
 * looks up the result, with repairs for small errors and a correction for ink spread that passes
 * from one character to the next. The values of a line run start, data, check, stop, and both the
 * check and the translation rely on that order.
 */
#include "barcode/engine/symbologies/code128.h"

#include "barcode/engine/symbologies/linear_decoder.h"
#include "barcode/engine/symbologies/module_rounding.h"
#include "barcode/symbol_patterns.h"

namespace yelm::engine {
namespace {

constexpr int kElements = 6;
constexpr int kModules = 11;
constexpr int kCheckModulus = 103;

enum Value { kShift = 98, kToSetC, kToSetB, kToSetA, kStartA = kCode128StartA, kStartB, kStartC, kStop };

struct Sought {
  int elements;
  int modules;
  Span values;
};
constexpr Sought kDataCharacter{kElements, kModules, {0, kStartA - 1}};
constexpr Sought kStartCharacter{kElements, kModules, {kStartA, kStartC}};
constexpr Sought kStopCharacter{kElements + 1, kModules + 2, {kStop, kStop}};

std::optional<int> LookUp(const Rounding& rounding, Span values) {
  const int64_t key = rounding.Key();
  for (int value = values.first; value <= values.last; ++value) {
    // The stop has a seventh element, a bar of two modules, which adds the digit 2 to its key.
    if (key == (value == kStop ? kCode128StopPattern * 10 + 2 : kCode128Patterns[value])) return value;
  }
  return std::nullopt;
}

int ModulesOf(const Rounding& rounding, int first, int stride) {
  int sum = 0;
  for (int i = first; i < rounding.elements; i += stride) sum += rounding.modules[i];
  return sum;
}

// True of every character.
bool HasEvenBars(const Rounding& rounding) {
  return (rounding.modules[0] + rounding.modules[2] + rounding.modules[4]) % 2 == 0;
}

// Gives a module to (1) or takes one from (-1) the element that was rounded most against it.
Rounding Adjusted(Rounding rounding, int change, int first, int stride) {
  // With a change of 0 no leftover beats another, and the rounding comes back as it was.
  int chosen = first;
  for (int i = first; i < rounding.elements; i += stride) {
    if (change * rounding.leftovers[i] > change * rounding.leftovers[chosen]) chosen = i;
  }
  rounding.modules[chosen] += change;
  return rounding;
}

std::optional<int> OKU_MatchCode128Pattern(Runs runs, const Sought& sought, int bar_excess = 0) {
  ScaledWidths scaled(runs, sought.elements, sought.modules);
  if (scaled.module <= 0) return std::nullopt;
  // A third of the excess comes off each of the three bars and is added to each space. An excess
  // of 6 pixels at 11 modules gives 22, which is 2 pixels in widths scaled by 11.
  const int64_t correction = int64_t{sought.modules} * bar_excess / 3;
  for (int i = 0; i < sought.elements; ++i) {
    if (i % 2 == 1) {
      scaled.widths[i] += correction;
    } else if (correction < scaled.widths[i]) {
      // A bar no wider than the correction is left alone, or it would fall to zero or below.
      scaled.widths[i] -= correction;
    }
  }

  std::optional<int> value;
  const auto matches = [&](const Rounding& rounding) {
    if (HasEvenBars(rounding)) value = LookUp(rounding, sought.values);
    return value.has_value();
  };
  const Rounding plain = RoundEach(scaled);
  const int missing = sought.modules - ModulesOf(plain, 0, 1);
  // A sum that is right needs no change, and one module too many or too few is mended at the
  // element whose rounding erred most. Larger errors go straight to the carried roundings.
  if (std::abs(missing) <= 1 && matches(Adjusted(plain, missing, 0, 1))) return value;
  // As an example of the last attempt, modules 2 1 2 2 2 1 lack one. The bars sum to 6, which is
  // even, so a space gets it.
  if (CarriedRoundings(scaled).AnyOf(matches) || std::abs(missing) != 1) return value;
  // The parity tells whether a bar or a space is off.
  return LookUp(Adjusted(plain, missing, ModulesOf(plain, 0, 2) % 2 == 1 ? 0 : 1, 2), sought.values);
}

// Starts and stops are sought at every quiet zone of the page, so the order of their widths is tried first.
std::optional<int> MatchStart(Runs runs) {
  const int width = runs.Sum(kElements);
  if (const Span extremes = runs.Extremes(kElements); extremes.last < width / 2 && extremes.first > width / 20) {
    // Start A is 2 1 1 4 1 2, B is 2 1 1 2 1 4 and C is 2 1 1 2 3 2, so the place of the widest
    // run tells them apart without rounding.
    const int narrow = std::max(runs[1], runs[2]);
    const auto only_wide_is = [&](int wide, int other) {
      return std::max(runs[0], runs[other]) < runs[wide] && std::min(runs[0], runs[other]) >= std::max(narrow, runs[4]);
    };
    if (only_wide_is(3, 5)) return kStartA;
    if (only_wide_is(5, 3)) return kStartB;
    if (runs[4] >= std::max({runs[0], runs[3], runs[5]}) && std::min({runs[0], runs[3], runs[5]}) >= narrow)
      return kStartC;
  }
  return OKU_MatchCode128Pattern(runs, kStartCharacter);
}

bool IsStop(Runs runs) {
  const int width = runs.Sum(kStopCharacter.elements);
  const Span extremes = runs.Extremes(kStopCharacter.elements);
  // The stop is 2 3 3 1 1 1 2: two wide spaces and bars at most, then the outer bars, then the
  // three thin runs.
  return (extremes.last < width / 3 && extremes.first > width / 24 &&
          std::min(runs[1], runs[2]) >= std::max(runs[0], runs[6]) &&
          std::min(runs[0], runs[6]) >= std::max({runs[3], runs[4], runs[5]})) ||
         OKU_MatchCode128Pattern(runs, kStopCharacter);
}

// The pixels by which the three bars of a character exceed their share.
int OKU_Code128BarExcess(Runs runs, int value) {
  const int pattern = kCode128Patterns[value];
  // Digits one, three and five are the bars. In 211412 they make 4 of 11 modules, so bars that
  // take 10 of 22 pixels exceed their share of 8 by 2.
  const int bar_modules = pattern / 100000 + pattern / 1000 % 10 + pattern / 10 % 10;
  return runs.Sum(kElements, 2) - MulDiv(runs.Sum(kElements), bar_modules, kModules);
}

// Each character's ink spread corrects the next.
std::optional<SymbolValues> OKU_ReadCode128Line(Runs runs) {
  const std::optional<int> start = MatchStart(runs);
  if (!start) return std::nullopt;
  SymbolValues values{*start};
  int excess = OKU_Code128BarExcess(runs, *start);
  // The loop ends at the last seven runs, which are the stop's; kStop is then added without
  // matching them.
  for (runs = runs.From(kElements); runs.size() > kStopCharacter.elements; runs = runs.From(kElements)) {
    std::optional<int> value = OKU_MatchCode128Pattern(runs, kDataCharacter, excess);
    excess = value ? OKU_Code128BarExcess(runs, *value) : 0;
    // The correction itself may be what spoils the match, so the bare widths get a try. Even if
    // that succeeds, the next character is read without a correction.
    if (!value) value = OKU_MatchCode128Pattern(runs, kDataCharacter);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  values.push_back(kStop);
  return values;
}

bool OKU_CheckCode128(const SymbolValues& values) {
  const int check = Count(values) - 2;
  int64_t sum = values[0];
  // The start weighs 1, like the first data character. Start B (104) and the value 33 give 137,
  // which leaves 34 as the check.
  for (int i = 1; i < check; ++i) sum += i * values[i];
  return sum % kCheckModulus == values[check];
}

// Function characters leave no trace.
String Translate(int start, std::span<const int> data) {
  constexpr int kSingleCharacters = 96;
  constexpr int kFirstControl = 64;  // in set A
  constexpr int kDigitPairs = 100;
  String text;
  int set = start == kStartA ? kToSetA : start == kStartB ? kToSetB : kToSetC;
  bool shifted = false;
  for (const int value : data) {
    const int current = !std::exchange(shifted, false) ? set : set == kToSetA ? kToSetB : kToSetA;
    // Tested first, because in set C the values 98 and 99 are digit pairs, not a shift or a change
    // of set.
    if (current == kToSetC && value < kDigitPairs) {
      text += {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
    } else if (value < kSingleCharacters) {
      text += static_cast<char>(current == kToSetA && value >= kFirstControl ? value - kFirstControl : value + ' ');
    } else if (value == kShift) {
      shifted = true;
    } else if (Span{kToSetC, kToSetA}.Contains(value) && value != current) {
      set = value;
    }
  }
  return text;
}

class Code128Decoder : public LinearDecoder {
 public:
  Code128Decoder() : LinearDecoder(kCode128) {}

  int ScanLine(const ScannedLine& line) override {
    int narrowest = kNoPattern;
    for (int bar = line.first_bar(); bar + kElements <= line.runs.size(); bar += 2) {
      const Runs runs = line.runs.From(bar);
      const int before = line.runs[bar - 1];
      const int width = runs.Sum(kElements);
      const auto add = [&](SymbolEnd end, const Sought& sought, int value) {
        OKU_AddDetection(line, {end, bar, sought.elements, value});
        narrowest = std::min(narrowest, width);
      };
      // The light run before a start must exceed half the pattern's width, unless it is the first
      // of the line, where the image's border may have cut it.
      if ((bar == 1 || 2 * before > width) && runs[6] < width / 2) {
        if (const std::optional<int> start = MatchStart(runs)) add(SymbolEnd::kStart, kStartCharacter, *start);
      }
      // With eight runs left, the one after the stop reaches the border, so its width is not
      // tested.
      if (before < width && (runs.size() == 8 || width + runs[6] < 2 * runs[7]) && IsStop(runs)) {
        add(SymbolEnd::kStop, kStopCharacter, kStop);
      }
    }
    return narrowest;
  }

  std::optional<String> DecodeText(const SymbolValues& values) const override {
    if (!OKU_CheckCode128(values)) return std::nullopt;
    return Translate(values[0], std::span(values).subspan(1, values.size() - 3));
  }

 private:
  std::optional<int> SymbolCount(int elements) const override {
    // Start, one data character, check and stop take 3 * 6 + 7 = 25 runs, the least accepted, and
    // 25 / 6 counts them as 4.
    return elements > 4 * kElements && elements % kElements == 1 ? std::optional(elements / kElements) : std::nullopt;
  }

  void AddLine(Runs runs, EdgePair edges) override {
    // A line that cannot be read alone may still help in the line sums, which ReadLineSum puts
    // through the same reading.
    if (const std::optional<SymbolValues> values = OKU_ReadCode128Line(runs)) {
      OKU_AddVote(*values, edges);
    } else {
      AddToLineSums(runs);
    }
  }

  std::optional<SymbolValues> ReadLineSum(Vector<int>& runs, EdgePair /*edges*/) const override {
    return OKU_ReadCode128Line(runs);
  }
};

}  // namespace

Decoder OKU_InitCode128Decoder() { return MakeUnique<Code128Decoder>(); }

}  // namespace yelm::engine
