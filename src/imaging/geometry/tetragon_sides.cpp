/*
 * Finds the corners where side curves meet, fits straight sides to given corners, and rewrites
 * coefficients when the image is turned, scaled or shifted. Left and right sides take y as their
 * argument and the others take x, so one set of formulas serves both, with x and y exchanged where
 * the two kinds meet. Each transformation carries c and c_crop along together, which keeps the
 * crop line parallel to the fitted curve.
 */
#include "imaging/geometry/tetragon_sides.h"

#include <array>
#include <cmath>

#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

// Even 10000 pixels along a side, this curvature moves it by only 0.01 pixel.
constexpr double kLeastCurvature = 1e-10;
constexpr int kMaxIntersectionSteps = 100;
constexpr double kIntersectionTolerance = 0.1;  // pixels

using Candidates = std::array<Point, 2>;

// Where the straight side x = line(y) meets the curved side y = curve(x).
Result<Candidates> MeetLineAndParabola(const SideEquation& line, const SideEquation& curve) {
  const auto on_curve = [&](double x) { return Point{x, curve.At(x)}; };
  if (line.b == 0) return Candidates{on_curve(line.c), on_curve(line.c)};
  const double quadratic = line.b * curve.a;
  const double linear = line.b * curve.b - 1;
  const double constant = line.b * curve.c + line.c;
  const double discriminant = linear * linear - 4 * quadratic * constant;
  // Written as a negation so that NaN is refused too.
  if (!(discriminant >= 0)) return kDegenerate;
  // The textbook formula cancels for the nearly straight sides that pages have.
  const double pivot = -(linear + std::copysign(std::sqrt(discriminant), linear)) / 2;
  // `pivot` adds two terms of equal sign, so no digits cancel. The root of larger size is pivot /
  // quadratic, and the other follows from the product of the roots. For the line x = 0.01 y + 5
  // and the curve y = 0.001 x^2 + 10 they are about 99995 and 5.1.
  const Point far = on_curve(pivot / quadratic);
  // A zero pivot means that both roots are 0, and constant / pivot would be 0 / 0.
  const Point near = pivot == 0 ? far : on_curve(constant / pivot);
  // Keeps the root with the positive square root first, whichever of the two is larger. The order
  // matters when both points lie inside the image.
  return linear < 0 ? Candidates{far, near} : Candidates{near, far};
}

// The first candidate inside the image wins, even if the second is nearer to `guess`. Outside, the
// city-block distance decides, and a tie goes to the second.
Point ChooseCandidate(const Candidates& candidates, Size image, Point guess) {
  for (const Point point : candidates) {
    if (point.x >= 0 && point.x < image.width && point.y >= 0 && point.y < image.height) return point;
  }
  const auto distance = [&](Point point) { return std::abs(point.x - guess.x) + std::abs(point.y - guess.y); };
  return distance(candidates[0]) < distance(candidates[1]) ? candidates[0] : candidates[1];
}

// Goes back and forth between the curves, x to y to the next x, until x settles. This converges
// when the product of the two slopes stays well below 1 in size, as it does for one nearly upright
// and one nearly level side. Otherwise the step limit ends it.
Result<Point> MeetParabolas(const SideEquation& vertical, const SideEquation& horizontal, double x) {
  for (int step = 0; step < kMaxIntersectionSteps; ++step) {
    const double y = horizontal.At(x);
    const double next_x = vertical.At(y);
    if (std::abs(next_x - x) < kIntersectionTolerance) return Point{(next_x + x) / 2, y};
    x = next_x;
  }
  return kDegenerate;
}

// The curve when its argument t becomes last - t.
SideEquation WithArgumentMirrored(const SideEquation& side, double last) {
  return {side.a, -(2 * side.a * last + side.b), side.At(last), side.CropLine().At(last)};
}

// The curve when its value v becomes last - v.
SideEquation WithValueMirrored(const SideEquation& side, double last) {
  return {-side.a, -side.b, last - side.c, last - side.c_crop};
}

}  // namespace

Result<Point> IntersectSideCurves(SideEquation vertical, SideEquation horizontal, Size image, Point guess) {
  // Tiny curvatures become exactly 0, so that the choice below uses the straight-line formulas
  // instead of dividing by almost nothing.
  if (std::abs(vertical.a) < kLeastCurvature) vertical.a = 0;
  if (std::abs(horizontal.a) < kLeastCurvature) horizontal.a = 0;
  if (vertical.a != 0 && horizontal.a != 0) return MeetParabolas(vertical, horizontal, guess.x);
  if (horizontal.a != 0) {
    YELM_ASSIGN(const Candidates found, MeetLineAndParabola(vertical, horizontal));
    return ChooseCandidate(found, image, guess);
  }
  if (vertical.a != 0) {
    YELM_ASSIGN(const Candidates found, MeetLineAndParabola(horizontal, vertical));
    // The roles were exchanged for the call, so the points come back with x and y swapped and must
    // be turned round before they are compared with the image.
    return ChooseCandidate({Transposed(found[0]), Transposed(found[1])}, image, guess);
  }
  // x = 0.1 y + 5 and y = 0.2 x + 10 give the denominator 0.98 and the point (6.12, 11.22). It is
  // 0 for parallel lines.
  const double denominator = 1 - vertical.b * horizontal.b;
  if (denominator == 0) return kDegenerate;
  return Point{vertical.b * horizontal.c + vertical.c, vertical.c * horizontal.b + horizontal.c} / denominator;
}

TetragonSides ComputeSidesFromCorners(const Tetragon& corners) {
  TetragonSides sides;
  for (const Side side : kSides) {
    Segment ends = SideOf(corners, side);
    // A left or right side needs y as its argument, so its ends are transposed before the slope is
    // taken.
    if (IsVertical(side)) ends = {Transposed(ends.from), Transposed(ends.to)};
    const Point run = ends.to - ends.from;
    const double slope = run.x == 0 ? 0 : run.y / run.x;
    const double offset = ends.from.y - slope * ends.from.x;
    sides[side] = {0, slope, offset, offset};
  }
  return sides;
}

// Depends on kCorners listing top-left, top-right, bottom-left, bottom-right. One corner that
// cannot be found fails the whole outline.
Result<Tetragon> ComputeCornersFromSides(const TetragonSides& sides, Size image, SideLine line) {
  const auto curve = [&](Side side) { return line == SideLine::kCrop ? sides[side].CropLine() : sides[side]; };
  Tetragon corners = ImageCorners(image);
  for (int i = 0; i < 4; ++i) {
    Point& corner = corners.*kCorners[i];
    const SideEquation vertical = curve(i % 2 == 0 ? Side::kLeft : Side::kRight);
    const SideEquation horizontal = curve(i < 2 ? Side::kTop : Side::kBottom);
    // Each corner still holds the image's own corner at this point and serves as the guess for its
    // replacement.
    YELM_ASSIGN(corner, IntersectSideCurves(vertical, horizontal, image, corner));
  }
  return corners;
}

// `side` is the side before the turn. A turn mirrors x, y or both; whether that changes the
// curve's value or its argument depends on the kind of side. The exchange of x and y in a quarter
// turn needs no arithmetic, because the same coefficients are then read as the other kind of side.
SideEquation TurnSideEquation(SideEquation equation, Side side, Turn turn, Size image) {
  const auto mirror = [&](bool is_value, int size) {
    equation = is_value ? WithValueMirrored(equation, size - 1) : WithArgumentMirrored(equation, size - 1);
  };
  if (turn == Turn::kQuarter || turn == Turn::kHalf) mirror(IsVertical(side), image.width);
  if (turn == Turn::kThreeQuarters || turn == Turn::kHalf) mirror(!IsVertical(side), image.height);
  return equation;
}

TetragonSides BuildRotatedTetragonSides(const TetragonSides& sides, Turn turn, Size image) {
  using enum Side;
  // For each turn, the old side that becomes the new left, right, top and bottom. The rows must
  // follow the numeric order of Turn. In a quarter turn of an image 100 wide, the right side x =
  // 90 becomes the top side y = 99 - 90 = 9.
  constexpr PerSide<Side> kSideBeforeTurn[] = {{kLeft, kRight, kTop, kBottom},
                                               {kTop, kBottom, kRight, kLeft},
                                               {kRight, kLeft, kBottom, kTop},
                                               {kBottom, kTop, kLeft, kRight}};
  TetragonSides turned;
  for (const Side side : kSides) {
    const Side before = kSideBeforeTurn[static_cast<int>(turn)][side];
    turned[side] = TurnSideEquation(sides[before], before, turn, image);
  }
  return turned;
}

void TurnTetragonSides(TetragonSides& sides, Turn turn, Size image) {
  sides = BuildRotatedTetragonSides(sides, turn, image);
}

// Value and argument both grow by `factor`, so the slope stays and the curvature is divided. The
// factor must not be zero.
void ScaleSideEquation(SideEquation& equation, double factor) {
  equation = {equation.a / factor, equation.b, equation.c * factor, equation.c_crop * factor};
}

void ScaleTetragonSides(TetragonSides& sides, double factor) {
  for (const Side side : kSides) ScaleSideEquation(sides[side], factor);
}

void ShiftSideEquation(SideEquation& equation, double across, double along) {
  // The constant of a (t - along)^2 + b (t - along) + c + across. It needs the old a and b, which
  // are still in place while the new equation is being built.
  const auto shifted = [&](double c) { return c + equation.a * along * along - equation.b * along + across; };
  equation = {equation.a, equation.b - 2 * equation.a * along, shifted(equation.c), shifted(equation.c_crop)};
}

void ShiftTetragonSides(TetragonSides& sides, double dx, double dy) {
  for (const Side side : kSides) ShiftSideEquation(sides[side], IsVertical(side) ? dx : dy, IsVertical(side) ? dy : dx);
}

}  // namespace yelm
