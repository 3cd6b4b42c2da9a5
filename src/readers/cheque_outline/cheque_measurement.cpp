/*
 * Measures the outline of a cheque in a colour page. A search plan, built around the code line or
 * from shares of the page, gives each side a band of offsets and a range of angles. SideFinder
 * works through the sides on a reduced copy, collecting candidate lines and the innermost choice
 * for each, and the outline choice then settles sides, size and resolution. Offsets stay in pixels
 * of the full page and are divided by the reduction factor where the reduced image is touched.
 */
#include "readers/cheque_outline/cheque_measurement.h"

#include <cmath>

#include "imaging/scaling/reduction.h"
#include "pagegeom/outline/outline_operations.h"
#include "readers/cheque_outline/outline_choice.h"
#include "readers/cheque_outline/side_search.h"
#include "readers/cheque_outline/step_edges.h"
#include "readers/micr/micr_cells.h"

namespace yelm {
namespace {

constexpr int kReducedLength = 450;  // pixels
constexpr double kMinChequeHeightInches = 2.5;
constexpr int kBandBorderHalfWidth = 2;

// The offsets between which a side is sought.
struct OffsetRange {
  double least = 0;
  double most = 0;
};

// Where the sides may lie. The bands run parallel to the code line, or at right angles to it.
struct SearchPlan {
  bool has_line = false;
  CodeLine line;
  double character_height = 0;
  PerSide<OffsetRange> bands;
  PerSide<double> max_degrees;

  // A side across the code line gives a column for each row, so being at right angles to slope s
  // makes its slope -s.
  SideEquation Across(double offset) const { return StraightSide(-line.slope, offset); }
  SideEquation Along(double offset) const { return StraightSide(line.slope, offset); }
};

// From the ends of the line to the edges of the image.
void AddEndBands(Size page, Point line_start, Point line_end, double room_after_line, SearchPlan& plan) {
  // How far a side across the line shifts between the first and last rows. With slope 0.02 and
  // 1001 rows this is 20: a right side with offset width + 19 still meets the image in the last
  // row, so the band has to reach that far.
  const double lean = plan.line.slope * (page.height - 1);
  plan.bands.left = {std::min(lean, 0.0), plan.line.Along(line_start)};
  plan.bands.right = {plan.line.Along(line_end) + room_after_line, page.width - 1 + std::max(lean, 0.0)};
}

SearchPlan PlanAroundLine(Size page, const LineReaderParams& params, const LineBandGeometry& geometry,
                          const ChequeResult& result) {
  constexpr int kAmountFieldHeights = 10;
  const double height = geometry.LineCharSize;
  const double dpi = height / kMicrHeightInches;
  SearchPlan plan{true, {Axis::kHorizontal, geometry.LineSlope, geometry.LineOffset}, height};
  plan.bands.bottom = {plan.line.offset + 0.75 * height, plan.line.offset + params.MeasureCharHeights * height};
  // The top band hangs from the bottom band: at 200 dpi its lower limit lies 500 pixels above the
  // lowest bottom, which keeps out cheques under 2.5 inches.
  plan.bands.top = {plan.bands.bottom.least - params.MeasureTopInches * dpi,
                    plan.bands.bottom.most - kMinChequeHeightInches * dpi};
  AddEndBands(page, result.LineStart, result.LineEnd, kAmountFieldHeights * height, plan);
  // In the order left, right, top, bottom.
  plan.max_degrees = {params.MeasureAngleNoLine, params.MeasureAngleNoLine, params.MeasureAngle1, params.MeasureAngle2};
  return plan;
}

// As if a cheque of six inches nearly filled the image.
SearchPlan PlanWithoutLine(Size page, const LineReaderParams& params) {
  const auto share_of_height = [&](int percent) -> double { return MulDiv(page.height, percent, 100); };
  // A page 1200 pixels wide gives 1080 / 6 = 180 dpi, from which the character height follows.
  const int dpi = MulDiv(page.width, 90, 100) / 6;
  SearchPlan plan{false, {.offset = share_of_height(80)}, dpi * kMicrHeightInches};
  // The tenth of the height left between the two bands keeps top and bottom from meeting.
  plan.bands.bottom = {share_of_height(55), share_of_height(100)};
  plan.bands.top = {0, share_of_height(45)};
  AddEndBands(page, {page.width * 0.375, 0}, {page.width * 0.625, 0}, plan.character_height, plan);
  for (const Side side : kSides) plan.max_degrees[side] = params.MeasureAngleNoLine;
  return plan;
}

// Good for one run. It keeps references to the parameters and the plan, which must outlive it, and
// gathers its results in found_, where the sides found earlier bound the search for the later
// ones.
class SideFinder {
 public:
  SideFinder(Size page, ImageView reduced, int factor, const LineReaderParams& params, const SearchPlan& plan,
             int edge_level)
      : reduced_(reduced), factor_(factor), params_(params), plan_(plan), edge_level_(edge_level) {
    // What stands for a side that shows no line. No edge shows beyond the image, so a cheque that the image ends
    // below has its bottom there, not further out.
    PerSide<ChequeSideCandidates> candidates = InitChequeSideCandidates(plan.line.slope, page);
    const double lowest = std::min(plan.bands.bottom.most, candidates.bottom.front().front().EdgeOffset);
    const TetragonSides fallback{{}, StraightSide(0, page.width - factor - 1), {}, plan.Along(lowest)};
    found_ = {page, fallback, candidates, plan.Across((plan.bands.left.most + plan.bands.right.least) / 2)};
  }

  // The short sides are sought between the long ones.
  Result<SearchedSides> Run() && {
    // BandOf reads the innermost top and bottom for the vertical sides; in another order it would
    // bound them by the fallbacks.
    for (const Side side : {Side::kBottom, Side::kTop, Side::kLeft, Side::kRight}) YELM_TRY(FindSide(side));
    return found_;
  }

 private:
  TetragonSides BandOf(Side side) const {
    const auto [least, most] = plan_.bands[side];
    if (IsVertical(side))
      return {plan_.Across(least), plan_.Across(most), found_.innermost.top, found_.innermost.bottom};
    return {plan_.Across(plan_.bands.left.most - 2 * plan_.character_height),
            plan_.Across(plan_.bands.right.least + 6 * plan_.character_height), plan_.Along(least), plan_.Along(most)};
  }

  Result<Vector<Span>> RowsOf(const TetragonSides& band) const {
    YELM_ASSIGN(Vector<Span> rows, GetScaledTetragonRowSpans(band, found_.image, 1.0 / factor_));
    // One span for each row of the reduced image, clamped to its width, as the edge map and the
    // line search go by its rows.
    rows.resize(reduced_.height());
    const auto inside = [&](int x) { return std::clamp(x, 0, reduced_.width()); };
    for (Span& row : rows) row = {inside(row.first), inside(row.last)};
    return rows;
  }

  // The borders of the band are wiped, where the map's own end and the other sides would pass for lines.
  Result<Image> EdgesOf(Side side, const TetragonSides& band) const {
    // With a code line, the map for a short side covers just its band, so all four borders are
    // wiped. Otherwise the map runs from the outer limit of the left band to that of the right,
    // its ends lie beyond the band, and wiping the two borders parallel to the side is enough.
    const bool band_only = IsVertical(side) && plan_.has_line;
    TetragonSides extent = band;
    if (!band_only) {
      extent.left = plan_.Across(plan_.bands.left.least);
      extent.right = plan_.Across(plan_.bands.right.most);
    }
    YELM_ASSIGN(const Vector<Span> rows, RowsOf(extent));
    Image edges = BuildColorEdgeMap(reduced_, side, rows, edge_level_);
    for (const Side border : kSides) {
      if (!band_only && IsVertical(border) != IsVertical(side)) continue;
      // Reduction divides the offset but leaves the slope as it is.
      WhitenLine(edges, border, band[border].b, band[border].c / factor_, kBandBorderHalfWidth);
    }
    return edges;
  }

  Status FindSide(Side side) {
    const TetragonSides band = BandOf(side);
    YELM_ASSIGN(const Image edges, EdgesOf(side, band));
    YELM_ASSIGN(const Vector<Span> rows, RowsOf(band));
    // The range is centred on the tilt of the band: a slope of 0.02 is about 1.15 degrees, so 3
    // degrees of play allow -1.85 to 4.15.
    const double degrees = std::atan(band[side].b) * 180 / kPi;
    const DegreeRange range{degrees - plan_.max_degrees[side], degrees + plan_.max_degrees[side]};
    const SideSearchArea area{side, factor_, band, rows, range, TruncToInt(plan_.character_height / factor_)};
    YELM_TRY(FindChequeSideLines(params_, edges, area, found_.candidates[side]));

    const SideEquation reference = IsVertical(side) ? plan_.line.Parallel(0) : found_.through_line_middle;
    YELM_ASSIGN(const ChequeSideLine* line, ChooseChequeSideLine(found_.candidates[side], side, reference,
                                                                 params_.MeasurePercent + params_.MeasurePercentExtra));
    // Without a chosen line the fallback stays in place and bounds the sides still to come.
    if (line != nullptr) found_.innermost[side] = line->equation();
    return kOk;
  }

  ImageView reduced_;
  int factor_;
  const LineReaderParams& params_;
  const SearchPlan& plan_;
  int edge_level_;
  SearchedSides found_;
};

}  // namespace

Result<TetragonSides> MeasureCheque(ImageView page, const LineReaderParams& params, const LineBandGeometry& geometry,
                                    ChequeResult& result) {
  if (!page.is_color()) return kBadPixelFormat;
  const bool has_line = result.LineFound == 1;
  const SearchPlan plan =
      has_line ? PlanAroundLine(page.size(), params, geometry, result) : PlanWithoutLine(page.size(), params);
  // A longer side of 2000 pixels gives factor 5 and a reduced side of about 400, within the limit.
  const int factor = DivideRoundingUp(std::max(page.width(), page.height()), kReducedLength);
  const int edge_level = result.EdgeLevelChoice == 1 ? params.EdgeLevelWithLine : params.EdgeLevelWithoutLine;
  YELM_ASSIGN(const Image reduced, DownscaleImageByInteger(page, factor));
  YELM_ASSIGN(const SearchedSides searched, SideFinder(page.size(), reduced, factor, params, plan, edge_level).Run());

  // The size already in the result serves as a hint, so it has to be read before the chosen size
  // overwrites it.
  const ChequeSize hint = SnappedToNominal({result.ChequeHeightInches, result.ChequeWidthInches});
  YELM_ASSIGN(const ChosenOutline chosen, has_line ? ChooseOutlineByMicrLine(params, geometry, hint, searched)
                                                   : ChooseOutlineByAspect(hint, searched));
  if (chosen.dpi) result.EstimatedDpi = ToPixel(*chosen.dpi);
  result.ChequeHeightInches = chosen.size.height;
  result.ChequeWidthInches = chosen.size.width;
  // The returned sides are derived from these corners, so that the two agree.
  YELM_ASSIGN(result.ChequeCorners, ComputeChequeCorners(page.size(), chosen.sides));
  return ComputeSidesFromCorners(result.ChequeCorners);
}

}  // namespace yelm
