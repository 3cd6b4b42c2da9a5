// How the bars at a candidate lean, and the line that crosses them at right angles.
#pragma once

#include <array>
#include <optional>

#include "core/image.h"

namespace yelm::linear {

inline constexpr int kSlantRows = 65;  // a slope index is the drift in pixels over this many rows
inline constexpr int kRecordedSlantRows = 98;

struct Slope {
  int index = 0;
  int row_direction = -1;
};

struct CrossingLine {
  // The rows by which the line moves at each pixel, over and over.
  std::array<int8_t, kRecordedSlantRows> row_steps{};
  int period = 1;
  int row_shift = 0;  // keeps it away from the ends of the bars
  bool is_steep = false;
};

struct SlantRequest {
  bool follows_curve = false;  // the line takes the edge's own course, and not a straight one
  int slope_change = 0;        // for trying a line beside the remembered one
};

// Nothing when the edge is too short or too flat to be a bar's. A slope that was measured is left in `remembered`.
std::optional<CrossingLine> TraceBarSlant(ImageView image, PixelPoint edge, SlantRequest request, Slope& remembered);

}  // namespace yelm::linear
