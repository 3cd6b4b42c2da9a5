/*
 * Helpers that derive corners, side points and row spans from a page outline and whiten what lies
 * outside it. The row functions share GetTetragonRowSpan and differ in how they widen or narrow
 * its result: spans for reading gain a pixel on each side, while whitening rounds inwards to whole
 * bytes.
 */
#include "pagegeom/outline/outline_operations.h"

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/geometry/linear_algebra.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {

Result<Point> IntersectLinesThroughPoints(const Tetragon& corners) {
  constexpr double kLeastDeterminant = 1e-5;
  const Point falling = corners.top_left - corners.bottom_right;
  const Point rising = corners.bottom_left - corners.top_right;
  const Point base = corners.bottom_left - corners.bottom_right;
  const double determinant = Determinant2x2(falling.x, falling.y, rising.x, rising.y);
  // Written as a negation so that a NaN determinant is turned away too.
  if (!(std::abs(determinant) > kLeastDeterminant)) return kDegenerate;
  // Cramer's rule gives the share of the diagonal from the bottom right corner. A square from (0,
  // 0) to (10, 10) has -100 / -200 = 0.5, hence (5, 5).
  return corners.bottom_right + falling * (Determinant2x2(base.x, base.y, rising.x, rising.y) / determinant);
}

Result<Tetragon> ComputeCornersFromCentre(const TetragonSides& sides, Size image) {
  // Straight sides meet in one point, so it does not matter where the search for it starts.
  TetragonSides straight = sides;
  // Only the quadratic term goes; slope and intercept stay as they were fitted to the curved side.
  for (const Side side : kSides) straight[side].a = 0;
  return ComputeCornersFromSides(straight, image, SideLine::kFitted);
}

void SetStraightPageBoundarySides(const Tetragon& corners, PageBoundary& boundary) {
  boundary.step_x = boundary.step_y = 1;
  // The label matches that of the two points below, so a fit that selects by it finds both.
  boundary.fit_label = kEdgeRegular;
  for (const Side side : kSides) {
    const auto [from, to] = SideOf(corners, side);
    boundary.sides[side] = {{from.x, from.y, kEdgeRegular}, {to.x, to.y, kEdgeRegular}};
  }
}

Vector<Span> GetPaddedTetragonRowSpans(const Tetragon* outline, Size image) {
  Vector<Span> spans(std::max(image.height, 0), Span{0, image.width});
  if (outline == nullptr) return spans;
  for (int y = 0; y < image.height; ++y) {
    const Span span = GetTetragonRowSpan(*outline, y);
    // In an image 100 wide, 10 to 20 becomes 9 to 21, and 0 to 99 becomes 0 to 100.
    spans[y] = {std::max(span.first, 1) - 1, std::min(span.last, image.width - 1) + 1};
  }
  return spans;
}

Result<Vector<Span>> GetScaledTetragonRowSpans(const TetragonSides& sides, Size image, double factor) {
  YELM_ASSIGN(Tetragon outline, ComputeCornersFromCentre(sides, image));
  // The corners are found at full size, where the side equations hold, and only then scaled.
  ScaleTetragon(outline, factor, factor);
  const auto scaled = [&](int length) { return std::max(TruncToInt(length * factor), 0); };
  return GetPaddedTetragonRowSpans(&outline, {scaled(image.width), scaled(image.height)});
}

void WhitenOutsideTetragon(MutableImageView image, const Tetragon& outline) {
  const int last_column = image.width() - 1;
  for (int y = 0; y < image.height(); ++y) {
    const Span span = GetTetragonRowSpan(outline, y);
    uint8_t* row = image.row(y);
    // A row that the outline does not touch is whitened from byte 0, that is, entirely.
    const bool missed = span.first > image.width() || span.last < 0;
    // Starts one byte before the one that holds the last column: for column 100 that is 100 / 8 -
    // 1 = 11, so white begins at pixel 88.
    const int right_byte = missed ? 0 : std::max(std::min(span.last, last_column) / 8 - 1, 0);
    // Includes the byte that holds the first column: for column 20 this fills 3 bytes, pixels 0 to
    // 23.
    std::fill_n(row, std::clamp(span.first, 0, last_column) / 8 + 1, kWhite);
    std::fill(row + right_byte, row + image.row_bytes(), kWhite);
  }
}

}  // namespace yelm
