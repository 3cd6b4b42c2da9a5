// The straight lines that may be one side of a cheque.
#pragma once

#include <optional>

#include "core/containers.h"
#include "readers/line/code_line.h"

namespace yelm {

// Offsets are in the full image, bins in the reduced one.
struct ChequeSideLine {
  double Slope = 0;
  double AngleDegrees = 0;
  double EdgeOffset = 0;  // the outer end of the edge, which the side takes
  double PeakOffset = 0;
  double MeanDistance = 0;  // from the corners of the outline
  int Votes = 0;            // 0 for no line, or one that was ruled out
  int PeakBin = 0;
  int LowBin = 0;
  int HighBin = 0;

  SideEquation equation() const { return StraightSide(Slope, EdgeOffset); }
};

// The best line of a search, and up to three that run beside it.
using ChequeSideCandidate = std::array<ChequeSideLine, 4>;
// From the searches of all angles, of those below the best one, and of those above it.
using ChequeSideCandidates = std::array<ChequeSideCandidate, 3>;

// Lines without votes that enclose the whole image at the slope of the code line.
PerSide<ChequeSideCandidates> InitChequeSideCandidates(double slope, Size image);

// Those with votes.
Vector<ChequeSideLine*> LinesInPlay(ChequeSideCandidates& candidates);

// Rules out the lines with less than `percent` of the best one's votes, and gives the innermost of the others where
// they cross `reference`; null when none is left.
Result<ChequeSideLine*> ChooseChequeSideLine(ChequeSideCandidates& candidates, Side side, const SideEquation& reference,
                                             int percent);
// Puts each search's best line first, and the searches in the order of those.
void SortChequeSideCandidates(ChequeSideCandidates& candidates);

// Of two straight lines, one along each axis. The result's x is what `line` gives and its y what `crossing` gives.
Result<Point> IntersectStraightSides(const SideEquation& line, const SideEquation& crossing);

}  // namespace yelm
