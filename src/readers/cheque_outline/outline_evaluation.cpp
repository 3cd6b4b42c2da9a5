/*
 * Judges four sides as the outline of a cheque. The sides are intersected into corners, and unless
 * these already form a near rectangle, a perspective map to an upright one is built. The code line
 * is then measured through that map for the scale, and a single side can be moved out to its next
 * candidate line. Distances between lines and corners are taken in rectified pixels, so a slanted
 * photograph does not distort them.
 */
#include "readers/cheque_outline/outline_evaluation.h"

#include <cmath>

#include "imaging/geometry/measures.h"
#include "pagegeom/outline/outline_operations.h"
#include "pagegeom/rectify/corner_angles.h"
#include "readers/micr/micr_cells.h"

namespace yelm {
namespace {

constexpr double kMaxRectangleDeviation = 0.25;  // degrees
constexpr double kSameLineDistance = 1;          // pixels

Result<double> RectifiedLength(const EvaluatedOutline& outline, Segment segment) {
  YELM_ASSIGN(const Point from, outline.Rectified(segment.from));
  YELM_ASSIGN(const Point to, outline.Rectified(segment.to));
  return ComputePointDistance(from, to);
}

// How far the two corners of a side would move if it were `line`.
Result<std::array<double, 2>> CornerShifts(Side side, TetragonSides sides, const SideEquation& line,
                                           const EvaluatedOutline& outline) {
  // `sides` is a copy, so the trial line does not reach the caller's outline.
  sides[side] = line;
  YELM_ASSIGN(const Tetragon corners, ComputeCornersFromCentre(sides, {}));
  YELM_ASSIGN(const Point from, outline.Rectified(SideOf(corners, side).from));
  YELM_ASSIGN(const Point to, outline.Rectified(SideOf(corners, side).to));
  const Segment present = SideOf(outline.rectified, side);
  return std::array{ComputePointDistance(from, present.from), ComputePointDistance(to, present.to)};
}

}  // namespace

Result<Tetragon> ComputeChequeCorners(Size image, const TetragonSides& sides) {
  YELM_ASSIGN(const Tetragon corners, ComputeCornersFromCentre(sides, image));
  // Only whether the diagonals meet matters here; the point itself is dropped.
  if (!IntersectLinesThroughPoints(corners).ok()) return kDiagonalsApart;
  return corners;
}

Result<EvaluatedOutline> EvaluateChequeOutline(Size image, double aspect, const TetragonSides& sides) {
  YELM_ASSIGN(const Tetragon corners, ComputeChequeCorners(image, sides));
  const double deviation = GetMaxCornerAngleDeviation(corners);
  const Point centre = ToPoint({image.width / 2, image.height / 2});
  const RectificationTarget target = ComputeRectificationTarget(TargetPlacement::kUpright, aspect, corners, centre, {});
  // Such an outline gets no map: its rectified corners are the image corners, `Rectified` returns
  // points unchanged, and the size comes from the mean side lengths.
  if (deviation <= kMaxRectangleDeviation) {
    const Point lengths = MeanSideLengths(corners);
    return EvaluatedOutline{deviation, corners, {RoundToInt(lengths.x), RoundToInt(lengths.y)}};
  }
  const PhotographedPage page{ComputeSidesFromCorners(corners), corners};
  YELM_ASSIGN(const auto map, BuildPhotoToUprightMap({.perspective = true}, page, target.target_corners));
  return EvaluatedOutline{deviation, target.target_corners, target.size, map};
}

Result<MeasuredOutline> MeasureMicrUnderOutline(Size image, double aspect, const TetragonSides& sides,
                                                const LineBandGeometry& line) {
  const double size = line.LineCharSize;
  // A box around the code line, two character sizes high, whose ends lie one character size inside
  // the cheque's left and right sides. Its short sides show how high the characters become at
  // either end once rectified.
  const TetragonSides around{
      StraightSide(sides.left.b, sides.left.c + size), StraightSide(sides.right.b, sides.right.c - size),
      StraightSide(line.LineSlope, line.LineOffset - size), StraightSide(line.LineSlope, line.LineOffset + size)};
  YELM_ASSIGN(const Tetragon box, ComputeCornersFromCentre(around, image));
  YELM_ASSIGN(const EvaluatedOutline outline, EvaluateChequeOutline(image, aspect, sides));
  YELM_ASSIGN(const double left, RectifiedLength(outline, SideOf(box, Side::kLeft)));
  YELM_ASSIGN(const double right, RectifiedLength(outline, SideOf(box, Side::kRight)));

  // The mean of both ends spans two character heights, hence the 4: ends of 52 and 48 pixels give
  // a height of 25.
  const double dpi = (left + right) / 4 / kMicrHeightInches;
  MeasuredOutline measured{.outline = outline, .dpi_by_height = dpi, .dpi_by_pitch = dpi};
  // A pitch needs two characters, and the count less one is a divisor below. Until then the pitch
  // figure repeats the one by height.
  if (line.LineCharCount < 2) return measured;
  // Ends of 48 and 52 pixels give 1 - 48 / 52, about 0.08.
  measured.asymmetry = 1 - std::min(left, right) / std::max(left, right);
  if (line.FirstCharPoint && line.LastCharPoint) {
    YELM_ASSIGN(const double length, RectifiedLength(outline, {*line.FirstCharPoint, *line.LastCharPoint}));
    // Nine characters span eight pitches, so a length of 200 pixels makes a pitch of 25, which the
    // aspect turns into a height.
    measured.dpi_by_pitch = length / (line.LineCharCount - 1) * kMicrAspect / kMicrHeightInches;
  }
  return measured;
}

// Works in two passes, as the nearest distance must be known before lines can be dropped. With a
// reach of 20 and outward lines at 0.4, 6 and 15 pixels, the side moves to the one at 6, the one
// at 15 is ruled out and the one at 0.4 stays in play. The votes are cleared in the caller's
// candidates, so later calls skip those lines too.
Result<SideEquation> WidenChequeSide(Side side, const TetragonSides& sides, const EvaluatedOutline& outline,
                                     double reach, ChequeSideCandidates& candidates) {
  double nearest = HUGE_VAL;
  for (ChequeSideLine* line : LinesInPlay(candidates)) {
    YELM_ASSIGN(const auto shifts, CornerShifts(side, sides, line->equation(), outline));
    line->MeanDistance = (shifts[0] + shifts[1]) / 2;
    if (std::ranges::max(shifts) > reach) {
      line->Votes = 0;
    } else if (line->MeanDistance > kSameLineDistance) {
      // Lines on both sides of the present one count, so when the nearest lies inward the side
      // stays where it is.
      nearest = std::min(nearest, line->MeanDistance);
    }
  }

  SideEquation widened = sides[side];
  for (ChequeSideLine* line : LinesInPlay(candidates)) {
    // Offsets grow towards the right and the bottom, so inward means larger for a near side and
    // smaller for a far one.
    const bool inward = IsNearSide(side) ? line->EdgeOffset > sides[side].c : line->EdgeOffset < sides[side].c;
    if (inward || line->MeanDistance > nearest) {
      line->Votes = 0;
    } else if (line->MeanDistance > kSameLineDistance) {
      widened = line->equation();
    }
  }
  return widened;
}

}  // namespace yelm
