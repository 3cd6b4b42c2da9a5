// The height of a line's characters and the curves along their tops and bottoms, in the line's frame.
#pragma once

#include "readers/line/line_candidates.h"

namespace yelm {

// Between the two ridges of ink that the tops and the bottoms of the characters make, and at most the members' size.
Result<double> MeasureBandCharacterHeight(ImageView page, const CandidateBoxes& candidates, const CodeLine& line,
                                          const LineMembers& members);

struct BandEdges {
  SideEquation top;
  SideEquation bottom;
  Vector<Span> glyphs;                   // where each begins and ends along the line
  std::optional<double> mean_thickness;  // of the glyphs across the line, when there are enough to tell
};

// How the curves treat a line's glyphs that are much thinner across it than its characters.
enum class ThinGlyphs {
  kAsMeasured,
  kWidened,  // to the characters' thickness about their own middles, as the fillers of a machine-readable zone need
};

// Nothing when too few glyphs agree on one of the curves.
std::optional<BandEdges> FitBandEdgeCurves(ImageView page, const CandidateBoxes& candidates, const CodeLine& line,
                                           double tolerance, ThinGlyphs thin_glyphs);

// The offset of the side x = end_slope y + offset through the point where the curve enters the frame, or leaves it.
// kDegenerate when it never does. A curve that lies no more than `reach` beyond the frame's top or bottom at its first
// or last column runs along that edge, and it enters or leaves the frame there.
Result<double> FindBandCurveStart(Size frame, const SideEquation& curve, double end_slope, double reach);
Result<double> FindBandCurveEnd(Size frame, const SideEquation& curve, double end_slope, double reach);

}  // namespace yelm
