// What the engine needs to know of a symbology whose information lies in the widths of its elements.
#pragma once

#include "barcode/linear/elements.h"
#include "records/barcodes.h"

namespace yelm::linear {

struct DecodeRules {
  int min_length = 1;           // characters
  int quiet_zone = 0;           // pixels
  bool check_required = false;  // where the symbology leaves the check character to the application
  bool drop_check = false;

  bool DropsLastCharacter() const { return check_required && drop_check; }
};

// A symbol in reading order, whose start has passed under one set of a family.
struct StartedSymbol {
  Elements elements;
  WidthRangeFamily family;
  const WidthRangeSet& start_set;
  const DecodeRules& rules;

  // What `decode` gives under the first set of the family under which it gives anything.
  auto UnderFirstSet(auto decode) const -> decltype(decode(start_set)) {
    for (const WidthRangeSet& set : family) {
      if (auto decoded = decode(set)) return decoded;
    }
    return {};
  }
};

enum class Verdict {
  kDecoded,
  kWrongFamily,
  kNoSymbol,  // other families would not help, and might misread
};

struct Symbology {
  using EndTest = bool (*)(Elements elements, const WidthRangeSet& set);

  BarcodeTypeIndex type;
  WidthCoding coding;
  int window;  // runs that its end tests need, with the white before the first bar
  EndTest is_start;
  EndTest is_stop_reversed;
  Verdict (*decode)(const StartedSymbol& symbol, String& text);
};

extern const Symbology kCode39Symbology;
extern const Symbology kInterleaved2of5Symbology;
extern const Symbology kL2of5Symbology;
extern const Symbology kCodabarSymbology;
extern const Symbology kCode128Symbology;
extern const Symbology kCode93Symbology;
extern const Symbology kEanSymbology;
extern const Symbology kUpcASymbology;
extern const Symbology kUpcESymbology;

}  // namespace yelm::linear
