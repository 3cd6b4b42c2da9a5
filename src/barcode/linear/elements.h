// The bars and spaces that a scan line crossed, and their classes under one set of width ranges.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "barcode/linear/width_ranges.h"
#include "core/containers.h"

namespace yelm::linear {

// A view that runs through the widths of alternating bars and spaces in either direction.
class Elements {
 public:
  // Beyond both ends lies the quiet zone, which fits no class.
  static constexpr int kGuardWidth = 2000;

  // The first width is a bar's.
  explicit Elements(std::span<const int16_t> widths) : widths_(widths) {}

  int operator[](int i) const {
    const int index = origin_ + step_ * i;
    return index >= 0 && index < std::ssize(widths_) ? widths_[index] : kGuardWidth;
  }
  bool IsBar(int i) const { return (origin_ + i) % 2 == 0; }
  const WidthClasses& ClassesOf(int i, const WidthRangeSet& set) const { return IsBar(i) ? set.bars : set.spaces; }
  // Of the whole line, with the quiet zone behind it.
  int entry_count() const { return Count(widths_) + 1; }

  Elements From(int first) const { return {widths_, origin_ + step_ * first, step_}; }
  // Back from element `last`.
  Elements BackFrom(int last) const { return {widths_, origin_ + step_ * last, -step_}; }

  // Whether the first elements are of these classes, "1" being one module or narrow.
  bool Fit(std::string_view classes, const WidthRangeSet& set) const {
    for (int i = 0; i < Count(classes); ++i) {
      if (!ClassesOf(i, set)[classes[i] - '1'].Contains((*this)[i])) return false;
    }
    return true;
  }

  // Of `count` elements that lie `stride` apart, in the form of barcode/symbol_patterns.h. -1 when one is too wide.
  int TwoWidthPattern(int count, int stride, const WidthRangeSet& set) const {
    int pattern = 0;
    for (int i = 0; i < count * stride; i += stride) {
      const Span wide = ClassesOf(i, set)[kWide];
      if ((*this)[i] > wide.last) return -1;
      pattern = 2 * pattern + ((*this)[i] >= wide.first ? 1 : 0);
    }
    return pattern;
  }

  // Whether the wide ones among them are at least two pixels wider than the narrow ones.
  bool HasClearMargin(int count, int stride, const WidthRangeSet& set) const {
    int widest_narrow = 0;
    int narrowest_wide = kGuardWidth;
    for (int i = 0; i < count * stride; i += stride) {
      if ((*this)[i] >= ClassesOf(i, set)[kWide].first) {
        narrowest_wide = std::min(narrowest_wide, (*this)[i]);
      } else {
        widest_narrow = std::max(widest_narrow, (*this)[i]);
      }
    }
    return widest_narrow + 2 <= narrowest_wide;
  }

  // In the same form; -1 when an element is of no class or they do not add up to `modules`.
  int MultiWidthPattern(int count, int modules, const WidthRangeSet& set) const {
    int pattern = 0;
    for (int i = 0; i < count; ++i) {
      const WidthClasses& classes = ClassesOf(i, set);
      const auto found =
          std::ranges::find_if(classes, [width = (*this)[i]](Span range) { return range.Contains(width); });
      if (found == classes.end()) return -1;
      const int width = static_cast<int>(found - classes.begin()) + 1;
      pattern = 10 * pattern + width;
      modules -= width;
    }
    return modules == 0 ? pattern : -1;
  }

 private:
  Elements(std::span<const int16_t> widths, int origin, int step) : widths_(widths), origin_(origin), step_(step) {}

  std::span<const int16_t> widths_;
  int origin_ = 0;
  int step_ = 1;
};

}  // namespace yelm::linear
