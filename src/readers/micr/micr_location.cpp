/*
 * Searches a page for its code line in passes, one for each threshold at most. A pass adds its
 * character candidates to those of the passes before, fits a line through their centres along the
 * page's long axis, or along both axes on request, and keeps the line if it has more members than
 * the best so far. At the end the thresholds are sorted by success, in the form in which a request
 * can hand them back with a given line.
 */
#include "readers/micr/micr_location.h"

#include <cmath>

#include "networks/candidates.h"
#include "pagegeom/fits/robust_fit.h"

namespace yelm {
namespace {

// The same index runs over `CandidateThresholds`, so that array must be no shorter than this one.
constexpr int kPasses = std::extent_v<decltype(ChequeResult::LineThresholds)>;
constexpr int kConvincingCount = 15;

struct LineTrial {
  CodeLine line;
  LineMembers members;
};

// One pass's search along one axis.
struct LineSearch {
  const CandidateBoxes& candidates;
  Axis axis;
  int min_count;
  double tolerance;

  // The line through the centres within these rows of the frame, unless it is steep.
  std::optional<LineTrial> Through(Span rows) const {
    Vector<PixelPoint> centres;
    for (const CandidateBox& candidate : candidates) {
      const PixelPoint centre = Reframed(axis, candidate.centre());
      if (rows.Contains(centre.y)) centres.push_back(centre);
    }
    const RobustLine fit = FitRobustLine(centres, min_count, tolerance);
    // A slope over 1 lies more than 45 degrees off this axis, nearer to the other one.
    if (!fit.found || std::abs(fit.slope) > 1) return std::nullopt;
    const CodeLine line{axis, fit.slope, fit.intercept};
    // Members come from all the candidates, not just those in `rows`, so a line fitted in one half
    // can still gather characters from the other.
    return LineTrial{line, SelectLineCandidates(candidates, line, tolerance, min_count)};
  }

  // Other print may outnumber the line on the whole page, but hardly in the line's own half.
  std::optional<LineTrial> Run(Size page, bool tries_halves) const {
    const int height = Reframed(axis, page).height;
    std::optional<LineTrial> whole = Through({0, height - 1});
    if (!tries_halves || (whole && whole->members.count() >= min_count)) return whole;
    std::optional<LineTrial> upper = Through({0, height / 2 - 1});
    std::optional<LineTrial> lower = Through({height / 2, height - 1});
    // A tie goes to the upper half. A whole-page line with too few members has been given up by
    // now, even if neither half yields one.
    return lower && (!upper || lower->members.count() > upper->members.count()) ? lower : upper;
  }
};

struct ThresholdPass {
  uint8_t threshold = 0;
  int line_count = 0;
};

// Improves on `best` where it can, and tells how many characters its last line had.
int SearchLines(Size page, const CandidateBoxes& candidates, const LineReaderParams& params, bool both_directions,
                bool last_pass, FoundMicrLine& best) {
  if (Count(candidates) < params.MinLineCharacters) return 0;
  best.tolerance = LineToleranceOf(candidates);
  const Axis long_axis = page.width >= page.height ? Axis::kHorizontal : Axis::kVertical;
  int count = 0;
  for (const Axis axis : kAxes) {
    if (axis != long_axis && !both_directions) continue;
    auto trial = LineSearch{candidates, axis, params.MinLineCharacters, best.tolerance}.Run(page, last_pass);
    if (!trial) continue;
    count = trial->members.count();
    // A tie keeps the earlier line. The candidates are copied because later passes go on adding to
    // the list.
    if (count > best.members.count()) best = {trial->line, std::move(trial->members), candidates, best.tolerance};
  }
  return count;
}

}  // namespace

Result<FoundMicrLine> LocateMicrLine(ImageView page, const LineReaderParams& params, const ChequeResult& request) {
  const bool given = request.LineFound == 1;
  const Segment given_line{request.LineStart, request.LineEnd};
  YELM_ASSIGN(const auto region, LineSearchRegion::Of(page.size(), given ? std::optional(given_line) : std::nullopt));
  std::array<ThresholdPass, kPasses> passes;
  for (int i = 0; i < kPasses; ++i) passes[i] = {given ? request.LineThresholds[i] : params.CandidateThresholds[i]};

  FoundMicrLine best;
  CandidateBoxes candidates;
  for (ThresholdPass& pass : passes) {
    const CandidateSearch search{.first_slot = kMicrCandidateSlot,
                                 .row_spans = region.row_spans(),
                                 .threshold = pass.threshold,
                                 .capacity = params.CandidateCapacity};
    YELM_ASSIGN(const CharacterCandidates found, FindCharacterCandidates(page, search));
    AccumulateCandidates(found.first, pass.threshold, region, int64_t{kPasses} * params.CandidateCapacity, candidates);
    pass.line_count =
        SearchLines(page.size(), candidates, params, request.SearchBothDirections == 1, &pass == &passes.back(), best);
    // A bitonal page ends after its first pass, whatever that found.
    if (pass.line_count >= kConvincingCount || page.is_bitonal()) break;
  }
  // Passes that never ran count 0 and keep their order: counts of 4, 16 and 0 put the second
  // threshold first, then the first and the third.
  StableSort(passes, [](ThresholdPass a, ThresholdPass b) { return a.line_count > b.line_count; });
  std::ranges::transform(passes, best.thresholds.begin(), &ThresholdPass::threshold);
  return best;
}

}  // namespace yelm
