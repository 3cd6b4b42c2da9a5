// Which of the colours around a round hole go into it, judged by the directions in which each one lies.
#pragma once

#include <bitset>

#include "cleanup/holes/filling/hole_fill.h"
#include "cleanup/holes/filling/local_background.h"

namespace yelm {

// One bit for each of the local colours.
using ColorSet = std::bitset<kMaxLocalColors>;

// Positive on the side of the first colour, and not on that of the second.
struct SplitLine {
  double a = 0;
  double b = 0;
  double c = 0;

  double At(Point point) const { return point.x * a + point.y * b + c; }
};

struct BackgroundChoice {
  int main_color = 0;
  ColorSet used;
  std::optional<SplitLine> split;  // for a hole on the border of a printed area
};

BackgroundChoice ChooseBackgroundColours(const HoleFillSettings& settings, ImageView image, Disc disc,
                                         const LocalColors& colors);

}  // namespace yelm
