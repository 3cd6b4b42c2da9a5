/*
 * Keeps the candidate lines for each side of a cheque, from the enclosing lines they start as to
 * the choice of one among them. The votes carry the state: a line is ruled out by setting them to
 * 0 and keeps its slot, and later steps pass over it.
 */
#include "readers/cheque_outline/side_candidates.h"

namespace yelm {

PerSide<ChequeSideCandidates> InitChequeSideCandidates(double slope, Size image) {
  const CodeLine line{.slope = slope};
  const Tetragon corners = ImageCorners(image);
  PerSide<ChequeSideCandidates> candidates;
  for (const Side side : kSides) {
    const auto offset_at = [&](Point corner) { return IsVertical(side) ? line.Along(corner) : line.Across(corner); };
    const auto [from, to] = SideOf(corners, side);
    const auto [least, most] = std::minmax({offset_at(from), offset_at(to)});
    for (ChequeSideCandidate& search : candidates[side]) {
      // A line across one of slope s has the slope -s once the axes are swapped: y = 0.1x is
      // crossed at a right angle by x = -0.1y.
      search.fill({.Slope = IsVertical(side) ? -slope : slope, .EdgeOffset = IsNearSide(side) ? least : most});
    }
  }
  return candidates;
}

// The pointers lead into `candidates` itself, so sorting it changes what they show.
Vector<ChequeSideLine*> LinesInPlay(ChequeSideCandidates& candidates) {
  Vector<ChequeSideLine*> lines;
  for (ChequeSideCandidate& search : candidates) {
    for (ChequeSideLine& line : search) {
      if (line.Votes > 0) lines.push_back(&line);
    }
  }
  return lines;
}

Result<ChequeSideLine*> ChooseChequeSideLine(ChequeSideCandidates& candidates, Side side, const SideEquation& reference,
                                             int percent) {
  int most_votes = 0;
  for (const ChequeSideLine* line : LinesInPlay(candidates)) most_votes = std::max(most_votes, line->Votes);
  const int min_votes = MulDiv(most_votes, percent, 100);
  for (ChequeSideCandidate& search : candidates) {
    // The first line stands for its whole search: if it is weak, the lines beside it go as well.
    // With 200 votes for the best and 60 percent, the limit is 120.
    const bool weak_search = search.front().Votes < min_votes;
    for (ChequeSideLine& line : search) {
      if (weak_search || line.Votes < min_votes) line.Votes = 0;
    }
  }

  ChequeSideLine* innermost = nullptr;
  double deepest = 0;
  for (ChequeSideLine* line : LinesInPlay(candidates)) {
    YELM_ASSIGN(const Point crossing, IntersectStraightSides(line->equation(), reference));
    // Negated for the far sides, so that a greater depth is further in for either kind.
    const double depth = IsNearSide(side) ? crossing.x : -crossing.x;
    if (innermost != nullptr && depth <= deepest) continue;
    innermost = line;
    deepest = depth;
  }
  return innermost;
}

void SortChequeSideCandidates(ChequeSideCandidates& candidates) {
  for (ChequeSideCandidate& search : candidates) {
    for (ChequeSideLine& line : search) {
      // Leaves the best line in front, but the others in no particular order.
      if (line.Votes > search.front().Votes) std::swap(line, search.front());
    }
  }
  StableSort(candidates, [](const auto& a, const auto& b) { return a.front().Votes > b.front().Votes; });
}

Result<Point> IntersectStraightSides(const SideEquation& line, const SideEquation& crossing) {
  return IntersectSideCurves(line, crossing, {}, {});
}

}  // namespace yelm
