/*
 * Reads the code line of a cheque and, on request, measures the outline around it. The page first
 * gets a plausible resolution and the old outputs are cleared; then the line is read, and its
 * place and orientation decide how the page is turned for measuring. The measurement runs on an
 * upright page with equally turned copies of the line data, and its corners and sides are turned
 * back, so the caller gets them in the coordinates of the page passed in.
 */
#include "readers/cheque_reader.h"

#include <cmath>

#include "imaging/geometry/measures.h"
#include "imaging/turning/point_turns.h"
#include "imaging/turning/quarter_turns.h"
#include "readers/cheque_outline/cheque_measurement.h"
#include "readers/micr/micr_reader.h"

namespace yelm {
namespace {

constexpr int kMinBelievableDpi = 150;
constexpr int kShortestChequeInches = 6;

// A photograph states no useful resolution, or has been given that of a letter page.
ImageView WithBelievableResolution(ImageView page) {
  const int as_letter = EstimateResolutionFromSize(page.size(), 110, 85);
  const auto is_doubtful = [&](int dpi) { return dpi < kMinBelievableDpi || dpi == as_letter; };
  // The longer side must cover at least six inches: 1200 pixels allow up to 200 dpi, so a stated
  // 300 is replaced.
  const int highest = std::max(page.width(), page.height()) / kShortestChequeInches;
  if (!is_doubtful(page.x_dpi()) && !is_doubtful(page.y_dpi()) && page.x_dpi() <= highest) return page;
  const int dpi = EstimateResolutionFromSize(page.size(), 85, 40);
  // A new view of the same rows with another resolution; the pixels are still the caller's.
  return {const_cast<uint8_t* const*>(page.row_table()), page.size(), page.stride(), page.format(), {dpi, dpi}};
}

void ClearOutputs(ChequeResult& result) {
  result.LineOrientation = result.BandFound = result.MicrLineValid = result.EstimatedDpi = 0;
  result.LineCorners = result.ChequeCorners = {};
  result.MicrText[0] = result.MicrSecondChoice[0] = result.MicrConfidence[0] = '\0';
}

Turn TurnToUpright(Size page, const ChequeResult& result) {
  // Without a line only the shape is left to go by, and a page higher than wide is taken to lie on
  // its side.
  if (result.LineFound != 1) return page.width < page.height ? Turn::kQuarter : Turn::kNone;
  const Point run = result.LineEnd - result.LineStart;
  // The longer extent of the line gives its axis, which tolerates some skew; the orientation code
  // settles which way up it is.
  return UprightingTurn(std::abs(run.x) >= std::abs(run.y) ? Axis::kHorizontal : Axis::kVertical,
                        static_cast<LineOrientationCode>(result.LineOrientation));
}

// The turn must make the line horizontal.
void RotateChequeResult(Turn turn, Size page, ChequeResult& result, LineBandGeometry& geometry) {
  const auto turn_ends = [&](auto& first, auto& last, auto turn_one) {
    turn_one(first);
    turn_one(last);
    // These turns reverse the reading direction. After a half turn of a page 1000 pixels wide, a
    // line from 100 to 900 runs from about 900 to 100, and the swap puts its left end first again.
    if (turn == Turn::kHalf || turn == Turn::kThreeQuarters) std::swap(first, last);
  };
  const auto turn_point = [&](Point& point) { point = MapPointQuarterTurn(point, turn, page); };
  turn_ends(result.LineStart, result.LineEnd, turn_point);
  turn_ends(geometry.FirstCharPoint, geometry.LastCharPoint, [&](std::optional<Point>& point) {
    if (point) turn_point(*point);
  });
  result.LineCorners = MapTetragonQuarterTurn(result.LineCorners, turn, page);
  result.LineOrientation = static_cast<int>(LineOrientationCode::kUpright);

  // The line is turned as if it were a side of the page: a left one if the turn swaps the axes,
  // else a top one.
  const SideEquation line = TurnSideEquation(StraightSide(geometry.LineSlope, geometry.LineOffset),
                                             SwapsAxes(turn) ? Side::kLeft : Side::kTop, turn, page);
  geometry.LineSlope = line.b;
  geometry.LineOffset = line.c;
  geometry.BandSides = BuildRotatedTetragonSides(geometry.BandSides, turn, page);
  geometry.BandCorners = MapTetragonQuarterTurn(geometry.BandCorners, turn, page);
}

Result<TetragonSides> MeasureUpright(ImageView page, const LineReaderParams& params, LineBandGeometry geometry,
                                     ChequeResult& result) {
  const Turn turn = TurnToUpright(page.size(), result);
  // `turned` owns the pixels that `upright` shows, so it must live until the measurement is done.
  // No copy is made when there is nothing to turn.
  const Image turned = turn == Turn::kNone ? Image() : RotateImageQuarterTurns(page, turn);
  const ImageView upright = turn == Turn::kNone ? page : ImageView(turned);
  // The line's fields are turned in this copy only; `result` keeps them as they lie on the page
  // and takes over just the measurements below.
  ChequeResult measured = result;
  RotateChequeResult(turn, page.size(), measured, geometry);
  YELM_ASSIGN(const TetragonSides sides, MeasureCheque(upright, params, geometry, measured));

  // The way back starts from the turned page, so it needs that page's size and not the original
  // one.
  result.ChequeCorners = MapTetragonQuarterTurn(measured.ChequeCorners, Inverse(turn), upright.size());
  result.ChequeHeightInches = measured.ChequeHeightInches;
  result.ChequeWidthInches = measured.ChequeWidthInches;
  result.EstimatedDpi = measured.EstimatedDpi;
  return BuildRotatedTetragonSides(sides, Inverse(turn), upright.size());
}

}  // namespace

Result<TetragonSides> ReadChequeInfo(ImageView page, const LineReaderParams& params, ChequeResult& result) {
  // The order matters: measuring switches on the reading of characters, and the next line then
  // switches on what that needs.
  if (result.MeasureOutline == 1) result.ReadCharacters = 1;
  if (result.ReadCharacters == 1) result.FitLineBands = result.DetectOrientation = 1;
  page = WithBelievableResolution(page);
  ClearOutputs(result);

  LineBandGeometry geometry;
  YELM_TRY(ReadMicrLine(page, params, result, geometry));
  if (result.LineFound == 1) {
    result.EdgeLevelChoice = 1;
    result.LineCorners = geometry.BandCorners;
  }
  // Empty sides with success mean that no outline was asked for.
  if (result.MeasureOutline != 1) return TetragonSides{};
  return MeasureUpright(page, params, geometry, result);
}

}  // namespace yelm
