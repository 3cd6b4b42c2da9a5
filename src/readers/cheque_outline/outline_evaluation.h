// What four straight sides would mean if they were the cheque's.
#pragma once

#include "readers/cheque_outline/side_candidates.h"
#include "readers/line/line_band.h"

namespace yelm {

inline constexpr Status kDiagonalsApart{YELM_ERROR_LABEL_NOT_FOUND};

Result<Tetragon> ComputeChequeCorners(Size image, const TetragonSides& sides);

struct EvaluatedOutline {
  double deviation = 0;  // degrees by which a corner misses a right angle at most
  Tetragon rectified{};
  Size size;                             // of that
  std::optional<PhotoToUprightMap> map;  // none for an outline that is a rectangle as it is

  Result<Point> Rectified(Point point) const { return map ? MapPointThroughSides(*map, point) : point; }
};

// `aspect` is the expected height over width, or kUnknownAspect.
Result<EvaluatedOutline> EvaluateChequeOutline(Size image, double aspect, const TetragonSides& sides);

// The code line in the rectified cheque, which gives the scale.
struct MeasuredOutline {
  EvaluatedOutline outline;
  double asymmetry = 0;  // 0 when the characters are equally high at both ends of the cheque
  double dpi_by_height = 0;
  double dpi_by_pitch = 0;
};

Result<MeasuredOutline> MeasureMicrUnderOutline(Size image, double aspect, const TetragonSides& sides,
                                                const LineBandGeometry& line);

// The next line whose ends are within `reach` rectified pixels of the outline's corners, if that lies further out;
// else the side as it is. All lines beyond it, or further in, are ruled out.
Result<SideEquation> WidenChequeSide(Side side, const TetragonSides& sides, const EvaluatedOutline& outline,
                                     double reach, ChequeSideCandidates& candidates);

}  // namespace yelm
