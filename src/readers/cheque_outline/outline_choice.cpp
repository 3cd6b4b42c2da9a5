/*
 * Picks the outline that best matches a cheque from the candidate lines of the four sides. With a
 * code line it starts from the innermost lines, measures the outline against the code line, moves
 * the left, right and bottom sides out where that fits, and then tries the remaining tops for the
 * most fitting height. Without one it compares the combinations of candidates by aspect ratio and
 * deviation. A top that is given up has its votes set to 0 in the shared candidates, so later
 * steps depend on earlier ones.
 */
#include "readers/cheque_outline/outline_choice.h"

#include <cmath>

#include "imaging/geometry/measures.h"

namespace yelm {
namespace {

constexpr SideEquation kFirstRow{};
constexpr double kMaxAsymmetry = 0.2;
constexpr double kHeightSlackInches = 0.15;
constexpr double kMaxWidthDeviation = 0.15;
// Far above any error in inches, so that implausible trials sort behind the plausible ones.
constexpr double kNoFitError = 333333.3;
constexpr double kGoodFitInches = 0.1;
constexpr double kDeviationSlackDegrees = 2;

double AspectOf(ChequeSize hint) { return hint.is_known() ? hint.height / hint.width : kUnknownAspect; }

// The cheque that one of the top lines would make.
struct TopTrial {
  SideEquation top;
  ChequeSize size;
  double dpi = 0;
  double height_error = 0;  // inches
};

// sides_ is the outline so far. The candidates are held by reference and changed on the way, so
// they must outlive the object, and Run is meant to be called once.
class MicrGuidedChoice {
 public:
  MicrGuidedChoice(const LineReaderParams& params, const LineBandGeometry& line, ChequeSize hint,
                   SearchedSides& searched)
      : params_(params), line_(line), hint_(hint), searched_(searched), sides_(searched.innermost) {}

  Result<ChosenOutline> Run() {
    // Widening needs a resolution to turn its inches into pixels, so the innermost outline is
    // measured first.
    YELM_ASSIGN(const MeasuredOutline initial, MeasureWithTop(sides_.top));
    YELM_ASSIGN(const TetragonSides wider, Widened(initial));
    if (std::ranges::any_of(kSides, [&](Side side) { return wider[side].c != sides_[side].c; })) sides_ = wider;

    YELM_ASSIGN(const MeasuredOutline tall_enough, RaiseTopToFitWidth());
    YELM_ASSIGN(TetragonSides sides, Widened(tall_enough));
    // Has to follow RaiseTopToFitWidth, which drops tops from the candidates and may set
    // first_row_in_play_.
    YELM_ASSIGN(const TopTrial chosen, ChooseChequeTopBySize());
    sides.top = chosen.top;
    return ChosenOutline{sides, chosen.size, chosen.dpi};
  }

 private:
  Result<MeasuredOutline> MeasureWithTop(const SideEquation& top) const {
    return MeasureMicrUnderOutline(searched_.image, AspectOf(hint_), {sides_.left, sides_.right, top, sides_.bottom},
                                   line_);
  }

  // The innermost line is often a printed border.
  Result<TetragonSides> Widened(const MeasuredOutline& measured) {
    // In the order left, right, top, bottom. The top gets 0 because it is chosen by height, not
    // widened here.
    const PerSide<double> inches{params_.MeasureInches3, params_.MeasureInches4, 0, params_.MeasureInches2};
    TetragonSides wider = sides_;
    for (const Side side : {Side::kLeft, Side::kRight, Side::kBottom}) {
      YELM_ASSIGN(wider[side], WidenChequeSide(side, sides_, measured.outline, inches[side] * measured.dpi_by_height,
                                               searched_.candidates[side]));
    }
    return wider;
  }

  bool IsTooLow(const MeasuredOutline& measured) const {
    const Size pixels = measured.outline.size;
    const ChequeSize nominal = WidthClassOf(hint_.width > 0 ? hint_.width : pixels.width / measured.dpi_by_pitch);
    // The height in inches if the width were nominal: 1700 by 600 pixels at 8.5 inches is 200 dpi
    // and 3.0 inches high. The class for that is 3.5, and 3.0 < 3.35, so the top is too low.
    const double height = pixels.height / (pixels.width / nominal.width);
    return height < (nominal.height > 0 ? nominal.height : HeightClassOfWideCheque(height)) - kHeightSlackInches;
  }

  // Gives up the present top for the next one out. False when there is none.
  Result<bool> ReselectTop() {
    ChequeSideCandidates& candidates = searched_.candidates.top;
    const Vector<ChequeSideLine*> lines = LinesInPlay(candidates);
    const auto present = std::ranges::find(lines, sides_.top, &ChequeSideLine::equation);
    // Set before the early returns, so that each way out without another line leaves the top at
    // the first row.
    sides_.top = kFirstRow;
    if (present == lines.end()) return false;
    if (lines.size() < 2) {
      // The only top line would cut into the cheque: the image's first row stands in for it.
      (*present)->Votes = 0;
      first_row_in_play_ = true;
      return false;
    }
    (*present)->Votes = 0;
    // The votes have just changed, so the candidates are put in order again before the next
    // choice.
    SortChequeSideCandidates(candidates);
    YELM_ASSIGN(const ChequeSideLine* next, ChooseChequeSideLine(candidates, Side::kTop, searched_.through_line_middle,
                                                                 params_.MeasurePercent + params_.MeasurePercentExtra));
    if (next != nullptr) sides_.top = next->equation();
    return next != nullptr;
  }

  // Gives the last outline that was measured.
  Result<MeasuredOutline> RaiseTopToFitWidth() {
    while (true) {
      YELM_ASSIGN(const MeasuredOutline measured, MeasureWithTop(sides_.top));
      const bool too_low = IsTooLow(measured);
      if (!too_low && measured.asymmetry < kMaxAsymmetry) return measured;
      YELM_ASSIGN(const bool reselected, ReselectTop());
      // Another round is made just for an outline that is too low. One that is high enough but
      // lopsided gives up its top once, and the measurement returned is still that of the old top.
      if (!reselected || !too_low) return measured;
    }
  }

  Result<TopTrial> TryTop(const SideEquation& top) const {
    YELM_ASSIGN(const MeasuredOutline measured, MeasureWithTop(top));
    const Size pixels = measured.outline.size;
    const double width = pixels.width / measured.dpi_by_height;
    ChequeSize size = hint_.width > 0 ? hint_ : WidthClassOf(width);
    // Corrected by the ratio of nominal to measured width. At 200 dpi, 1680 by 690 pixels is 8.4
    // by 3.45 inches; class 8.5 makes the height about 3.49, so it counts as 3.5 with an error
    // near 0.01.
    const double height = pixels.height / measured.dpi_by_pitch * size.width / width;
    const bool plausible = std::abs(size.width / width - 1) < kMaxWidthDeviation && measured.asymmetry < kMaxAsymmetry;
    // An implausible trial of unknown height keeps the measured one rather than being forced to a
    // nominal height.
    if (!(size.height > 0)) size.height = plausible ? NearestNominalHeight(height) : height;
    return TopTrial{top, size, pixels.width / size.width, plausible ? std::abs(height - size.height) : kNoFitError};
  }

  Result<TopTrial> ChooseChequeTopBySize() {
    Vector<TopTrial> trials;
    for (const ChequeSideLine* top : LinesInPlay(searched_.candidates.top)) {
      YELM_ASSIGN(trials.emplace_back(), TryTop(top->equation()));
    }
    if (trials.empty() && first_row_in_play_) return TryTop(kFirstRow);
    if (trials.empty()) {
      YELM_ASSIGN(const MeasuredOutline measured, MeasureWithTop(kFirstRow));
      // With no top to try, the size stays unknown and just the resolution is reported.
      return TopTrial{kFirstRow, {}, measured.dpi_by_height};
    }
    StableSort(trials, [](const TopTrial& a, const TopTrial& b) { return a.height_error < b.height_error; });
    if (trials.size() == 1) return trials.front();

    // Cutting into the cheque is worse than keeping some of the background.
    const TopTrial& best = trials[0];
    const TopTrial& second = trials[1];
    const int middle = searched_.image.width / 2;
    // Errors of 0.05 and 0.12 are close enough, as 0.05 > 0.04; 0.02 and 0.12 are not. The second
    // then wins if it lies higher at the middle column.
    const bool nearly_as_good = second.height_error < kGoodFitInches || best.height_error > 0.333 * second.height_error;
    return nearly_as_good && second.top.At(middle) < best.top.At(middle) ? second : best;
  }

  const LineReaderParams& params_;
  const LineBandGeometry& line_;
  ChequeSize hint_;
  SearchedSides& searched_;
  TetragonSides sides_;
  bool first_row_in_play_ = false;  // when the size check has put the top there
};

// Each is one of the lines in play for every side.
Vector<TetragonSides> AllOutlines(PerSide<ChequeSideCandidates>& candidates) {
  // One blank outline is the seed that each side multiplies: 2, 1, 3 and 2 lines make 12 outlines.
  // A side without lines in play leaves none at all.
  Vector<TetragonSides> outlines(1);
  for (const Side side : {Side::kTop, Side::kBottom, Side::kLeft, Side::kRight}) {
    const Vector<ChequeSideLine*> lines = LinesInPlay(candidates[side]);
    for (TetragonSides outline : std::exchange(outlines, {})) {
      for (const ChequeSideLine* line : lines) {
        outline[side] = line->equation();
        outlines.push_back(outline);
      }
    }
  }
  return outlines;
}

}  // namespace

Result<ChosenOutline> ChooseOutlineByMicrLine(const LineReaderParams& params, const LineBandGeometry& line,
                                              ChequeSize hint, SearchedSides searched) {
  return MicrGuidedChoice(params, line, hint, searched).Run();
}

Result<ChosenOutline> ChooseOutlineByAspect(ChequeSize hint, SearchedSides searched) {
  // The innermost sides and the hint are the answer if no combination is accepted below.
  ChosenOutline chosen{searched.innermost, hint};
  YELM_ASSIGN(const EvaluatedOutline initial, EvaluateChequeOutline(searched.image, AspectOf(hint), chosen.sides));
  const auto dpi_of = [](int pixels, double inches) { return inches > 0 ? pixels / inches : 0; };
  // A length that the hint leaves unknown counts as 0, so the other one decides; with neither, the
  // resolution stays unset.
  const double dpi = std::max(dpi_of(initial.size.width, hint.width), dpi_of(initial.size.height, hint.height));
  if (dpi > 0) chosen.dpi = dpi;

  const Vector<ChequeSize> sizes = SelectChequeAspectRatios(hint);
  double best_error = HUGE_VAL;
  double best_deviation = HUGE_VAL;
  for (const TetragonSides& sides : AllOutlines(searched.candidates)) {
    YELM_ASSIGN(const EvaluatedOutline outline, EvaluateChequeOutline(searched.image, kUnknownAspect, sides));
    const Tetragon& corners = outline.rectified;
    const double aspect = ComputePointDistance(corners.top_left, corners.bottom_left) /
                          ComputePointDistance(corners.top_left, corners.top_right);
    for (const ChequeSize size : sizes) {
      const double error = std::abs(AspectOf(size) - aspect);
      // The error must drop, while the deviation may be up to 2 degrees worse than that of the
      // outline held. Against an error of 0.05 at 1 degree, 0.03 at 2.5 degrees wins and 0.03 at 3
      // does not. Equal errors keep the earlier one, and an aspect that is not a number fails the
      // test.
      if (!(error < best_error && outline.deviation < best_deviation + kDeviationSlackDegrees)) continue;
      best_error = error;
      best_deviation = outline.deviation;
      chosen.sides = sides;
      chosen.size = size;
    }
  }
  return chosen;
}

}  // namespace yelm
