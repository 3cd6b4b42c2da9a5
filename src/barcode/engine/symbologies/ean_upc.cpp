// A guard alone is too common a pattern, so the edges of these symbols are a guard together with the digit beside it.
#include "barcode/engine/symbologies/ean_upc.h"

#include "barcode/engine/symbologies/linear_decoder.h"
#include "barcode/engine/symbologies/module_rounding.h"
#include "barcode/symbol_patterns.h"

namespace yelm::engine {
namespace {

constexpr int kDigitElements = 4;
constexpr int kDigitModules = 7;
constexpr int kGuard = 3;  // elements of one module each
constexpr int kCentreGuard = 5;
constexpr int kUpcEGuard = 6;
constexpr int kSetB = 10;  // added to the value of a digit
constexpr int kParityDigits = 6;

enum class Digit { kNone, kSetA, kEitherSet };

// A digit, a guard, or both.
struct Group {
  int guard_before = 0;
  Digit digit = Digit::kNone;
  int guard_after = 0;

  int elements() const { return guard_before + (digit != Digit::kNone ? kDigitElements : 0) + guard_after; }
  int modules() const { return guard_before + (digit != Digit::kNone ? kDigitModules : 0) + guard_after; }
};

struct Layout {
  Symbology symbology;
  Digit left_sets;
  int left_digits;
  int right_digits;  // without any, there is no centre guard either
  double start_length_ratio;
  double stop_length_ratio;

  Group start() const { return {kGuard, left_sets}; }
  Group stop() const { return right_digits > 0 ? Group{0, Digit::kSetA, kGuard} : Group{0, left_sets, kUpcEGuard}; }
  int elements() const {
    return kGuard + (left_digits + right_digits) * kDigitElements + (right_digits > 0 ? kCentreGuard : 0) +
           stop().guard_after;
  }
};

std::optional<int> LookUp(const Rounding& rounding, const Group& group) {
  const auto is_guard = [](std::span<const int> modules) { return std::ranges::count(modules, 1) == Count(modules); };
  const std::span modules = std::span(rounding.modules).first(rounding.elements);
  if (!is_guard(modules.first(group.guard_before)) || !is_guard(modules.last(group.guard_after))) return std::nullopt;
  if (group.digit == Digit::kNone) return 0;

  const int* digit = &modules[group.guard_before];
  const auto value = [&](int a, int b, int c, int d) {
    return ValueOfPattern(kEanDigitPatterns, ((digit[a] * 10 + digit[b]) * 10 + digit[c]) * 10 + digit[d]);
  };
  if (const std::optional<int> of_set_a = value(0, 1, 2, 3)) return of_set_a;
  const std::optional<int> of_set_b = value(3, 2, 1, 0);
  return of_set_b ? std::optional(*of_set_b + kSetB) : std::nullopt;
}

// No edge is a quarter of a module out of place.
bool IsClear(const Rounding& rounding, const ScaledWidths& scaled) {
  return std::ranges::all_of(rounding.leftovers,
                             [&](int64_t leftover) { return 4 * std::abs(leftover) < scaled.module; });
}

std::optional<int> OKU_MatchEanPattern(Runs runs, const Group& group) {
  // The ink correction may have eaten a run.
  if (runs.Extremes(group.elements()).first < 0) return std::nullopt;
  const ScaledWidths scaled(runs, group.elements(), group.modules());
  if (scaled.module == 0) return std::nullopt;
  std::optional<int> match;
  CarriedRoundings(scaled).AnyOf([&](const Rounding& rounding) {
    const std::optional<int> value = LookUp(rounding, group);
    if (!value) return false;
    if (*value < kSetB || group.digit == Digit::kEitherSet) match = value;
    // Moving one edge turns any digit of set B into one of set A. If that were done to a clear one, every tenth
    // EAN-13 would also pass for a UPC-A, and every tenth EAN-8 for another one upside down.
    return match || IsClear(rounding, scaled);
  });
  return match;
}

std::optional<SymbolValues> ReadDigits(Runs runs, const Layout& layout) {
  SymbolValues digits;
  const auto read = [&](const Group& group, int times = 1) {
    for (int i = 0; i < times; ++i) {
      const std::optional<int> value = OKU_MatchEanPattern(runs, group);
      if (!value) return false;
      if (group.digit != Digit::kNone) digits.push_back(*value);
      runs = runs.From(group.elements());
    }
    return true;
  };
  const bool has_halves = layout.right_digits > 0;
  const bool complete = read(layout.start()) &&
                        read({0, layout.left_sets}, layout.left_digits - (has_halves ? 1 : 2)) &&
                        (!has_halves || (read({kCentreGuard}) && read({0, Digit::kSetA}, layout.right_digits - 1))) &&
                        read(layout.stop());
  return complete ? std::optional(std::move(digits)) : std::nullopt;
}

// A set bit for each digit of set B among the first six.
int ParityOf(const SymbolValues& digits) {
  int parity = 0;
  for (int i = 0; i < kParityDigits; ++i) parity = parity * 2 + (digits[i] >= kSetB ? 1 : 0);
  return parity;
}

char CharacterOf(int digit) { return static_cast<char>('0' + digit % kSetB); }

String TextOf(const SymbolValues& digits) {
  String text;
  for (const int digit : digits) text += CharacterOf(digit);
  return text;
}

bool OKU_CheckEanDigits(std::string_view digits) {
  int sum = 0;
  for (int i = 0; i < Count(digits); ++i) sum += (digits[i] - '0') * ((Count(digits) - i) % 2 == 0 ? 3 : 1);
  return sum % 10 == 0;
}

// As it stands, it reads UPC-A and EAN-8.
class EanDecoder : public LinearDecoder {
 public:
  explicit EanDecoder(const Layout& layout) : LinearDecoder(layout.symbology), layout_(layout) {}

  int ScanLine(const ScannedLine& line) override {
    constexpr int kWindow = kGuard + kDigitElements;
    const Group stop = layout_.stop();
    int narrowest = kNoPattern;
    for (int bar = line.first_bar(); bar + kWindow <= line.runs.size(); bar += 2) {
      const Runs runs = line.runs.From(bar);
      const int width = runs.Sum(kWindow);
      const auto seek = [&](SymbolEnd end, int first, const Group& group) {
        const std::optional<int> value = OKU_MatchEanPattern(line.runs.From(first), group);
        if (!value) return;
        OKU_AddDetection(line, {end, first, group.elements(), *value});
        narrowest = std::min(narrowest, width);
      };
      const int digit_width = kDigitModules * width / layout_.start().modules();
      const bool opens = (bar == 1 || line.runs[bar - 1] > digit_width) && runs[kWindow] < digit_width;
      if (opens) seek(SymbolEnd::kStart, bar, layout_.start());

      // The stop ends with the window, but that of UPC-E begins before it.
      const int first = bar + kWindow - stop.elements();
      if (first < 1 || (opens && first == bar)) continue;
      const int quiet = kDigitModules * line.runs.From(first).Sum(stop.elements()) / stop.modules();
      if (line.runs[first - 1] < quiet && (runs.size() == kWindow + 1 || runs[kWindow] > quiet)) {
        seek(SymbolEnd::kStop, first, stop);
      }
    }
    return narrowest;
  }

  std::optional<String> DecodeText(const SymbolValues& values) const override {
    const String text = TextOf(values);
    return OKU_CheckEanDigits(text) ? std::optional(text) : std::nullopt;
  }

 protected:
  double StartLengthRatio() const override { return layout_.start_length_ratio; }
  double StopLengthRatio() const override { return layout_.stop_length_ratio; }

  std::optional<int> SymbolCount(int elements) const override {
    return elements == layout_.elements() ? std::optional(layout_.left_digits + layout_.right_digits) : std::nullopt;
  }

  void AddLine(Runs runs, EdgePair edges) override {
    if (const std::optional<SymbolValues> digits = ReadDigits(runs, layout_)) OKU_AddVote(*digits, edges);
  }

  const Layout layout_;
};

// Reads only the sum of all lines.
class Ean13Decoder : public EanDecoder {
 public:
  Ean13Decoder() : EanDecoder({kEan13, Digit::kEitherSet, 6, 6, 9.5, 9.5}) {}

 private:
  void AddLine(Runs runs, EdgePair /*edges*/) override { AddToLineSums(runs); }

  std::optional<SymbolValues> ReadLineSum(Vector<int>& runs, EdgePair edges) const override {
    if (edges.start->kind.threshold == edges.stop->kind.threshold) {
      // The three elements of the guard ought to be equal.
      const int ink_spread = ((runs[0] + runs[2]) / 2 - runs[1]) / 2;
      for (int i = layout_.start().elements(); i < Count(runs); ++i) runs[i] += i % 2 == 1 ? ink_spread : -ink_spread;
    }
    std::optional<SymbolValues> digits = ReadDigits(runs, layout_);
    const std::optional<int> leading = digits ? ValueOfPattern(kEanParities, ParityOf(*digits)) : std::nullopt;
    if (!leading) return std::nullopt;
    digits->insert(digits->begin(), *leading);
    return digits;
  }
};

class UpcEDecoder : public EanDecoder {
 public:
  UpcEDecoder() : EanDecoder({kUpcE, Digit::kEitherSet, 6, 0, 5.1, 3.92}) {}

  // The parities carry the check digit; number system 1 has them inverted.
  std::optional<String> DecodeText(const SymbolValues& values) const override {
    const String digits = TextOf(values);
    for (const int system : {0, 1}) {
      const std::optional<int> check = ValueOfPattern(kUpcEParities, ParityOf(values) ^ (system * 0b111111));
      if (check && OKU_CheckEanDigits(CharacterOf(system) + ExpandUpcE(digits) + CharacterOf(*check))) {
        return digits + CharacterOf(*check);
      }
    }
    return std::nullopt;
  }
};

}  // namespace

Decoder OKU_InitEan13Decoder() { return MakeUnique<Ean13Decoder>(); }
Decoder OKU_InitEan8Decoder() { return MakeUnique<EanDecoder>(Layout{kEan8, Digit::kSetA, 4, 4, 6.7, 6.7}); }
Decoder OKU_InitUpcADecoder() { return MakeUnique<EanDecoder>(Layout{kUpcA, Digit::kSetA, 6, 6, 9.5, 9.5}); }
Decoder OKU_InitUpcEDecoder() { return MakeUnique<UpcEDecoder>(); }

}  // namespace yelm::engine
