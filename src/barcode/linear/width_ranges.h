// The engine never measures a module. It sorts bars and spaces into classes by fixed bounds, and tries set after set
// of bounds until a symbol reads.
#pragma once

#include <array>
#include <span>

#include "core/geometry.h"

namespace yelm::linear {

// Pixel widths of 1 to 4 modules. Two-width codes have only the first two: narrow and wide.
using WidthClasses = std::array<Span, 4>;
inline constexpr int kNarrow = 0;
inline constexpr int kWide = 1;

struct WidthRangeSet {
  WidthClasses spaces;
  WidthClasses bars;
};

// The sets for one module width: the nominal one, and then those for bars printed too heavy or too light.
using WidthRangeFamily = std::span<const WidthRangeSet>;
using FamilyList = std::span<const WidthRangeFamily>;

enum class WidthCoding { kTwoWidth, kMultiWidth };

// The families that are tried for a module width in pixels; 0 stands for any.
class WidthFamilies {
 public:
  // `variant` is for a scan that takes bars to be heavier or lighter than they look.
  WidthFamilies(int module_width, int wide_ratio, bool variant);
  WidthFamilies(const WidthFamilies&) = delete;
  WidthFamilies& operator=(const WidthFamilies&) = delete;

  FamilyList operator[](WidthCoding coding) const {
    return coding == WidthCoding::kTwoWidth ? two_width_ : multi_width_;
  }

 private:
  std::array<WidthRangeSet, 2> computed_sets_;
  std::array<WidthRangeFamily, 2> computed_families_;
  FamilyList two_width_;
  FamilyList multi_width_;
};

}  // namespace yelm::linear
