// A page outline as four side curves, and how they follow the image when it is turned, scaled or shifted.
#pragma once

#include "core/geometry.h"
#include "core/status.h"

namespace yelm {

// x = a y^2 + b y + c for a left or right side, y = a x^2 + b x + c for a top or bottom side.
struct SideEquation {
  double a = 0;
  double b = 0;
  double c = 0;
  double c_crop = 0;  // takes the place of c in the parallel curve along which the page is cropped

  constexpr double At(double along) const { return a * along * along + b * along + c; }
  constexpr SideEquation CropLine() const { return {a, b, c_crop, c_crop}; }
  bool operator==(const SideEquation&) const = default;
};

using TetragonSides = PerSide<SideEquation>;

enum class SideLine { kFitted, kCrop };

// Of two meeting points the one inside the image, else the one nearer to `guess`. kDegenerate when there is none.
Result<Point> IntersectSideCurves(SideEquation vertical, SideEquation horizontal, Size image, Point guess);

// Straight sides; one whose ends leave its slope undefined gets slope 0.
TetragonSides ComputeSidesFromCorners(const Tetragon& corners);
Result<Tetragon> ComputeCornersFromSides(const TetragonSides& sides, Size image, SideLine line);

// `image` is the size before the turn.
SideEquation TurnSideEquation(SideEquation equation, Side side, Turn turn, Size image);
TetragonSides BuildRotatedTetragonSides(const TetragonSides& sides, Turn turn, Size image);
void TurnTetragonSides(TetragonSides& sides, Turn turn, Size image);

void ScaleSideEquation(SideEquation& equation, double factor);
void ScaleTetragonSides(TetragonSides& sides, double factor);
// `across` moves the curve's value and `along` its argument.
void ShiftSideEquation(SideEquation& equation, double across, double along);
void ShiftTetragonSides(TetragonSides& sides, double dx, double dy);

}  // namespace yelm
