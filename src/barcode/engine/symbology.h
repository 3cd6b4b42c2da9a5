#pragma once

namespace yelm::engine {

// The values are bits, so that a search can name several.
enum Symbology : unsigned {
  kCode128 = 0x1,
  kEan8 = 0x2,
  kEan13 = 0x4,
  kUpcA = 0x8,
  kUpcE = 0x10,
  kCode39 = 0x20,
  kCode39FullAscii = 0x40000,
  kPdf417 = 0x200000,
};

}  // namespace yelm::engine
