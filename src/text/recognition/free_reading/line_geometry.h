#pragma once

#include "text/recognition/character_cell.h"
#include "text/recognition/field_template.h"

namespace yelm {

// The four parallel lines of the script, each as its y at x = 0.
struct LineGeometry {
  float Slope = 0;
  float Baseline = 0;
  float CapLine = 0;
  float XLine = 0;
  float DescenderLine = 0;

  double cap_height() const { return std::max(0.0F, Baseline - CapLine); }
  double x_height() const { return Baseline - XLine; }
};

// Letters whose capital and small form differ in size alone, and those that differ in how far they reach down.
inline constexpr std::string_view kCaseAmbiguous = "CMOSUVWXZ";
inline constexpr std::string_view kDescenderAmbiguous = "JPY";

constexpr double CentreX(const Rect& box) { return (box.left + box.right) * 0.5; }

// From the tops and bottoms of the cells that were read with some certainty. There must be a cell.
LineGeometry FitLineGeometry(const Cells& cells, const Alphabet& alphabet);

}  // namespace yelm
