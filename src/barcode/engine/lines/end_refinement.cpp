#include "barcode/engine/lines/end_refinement.h"

namespace yelm::engine {
namespace {

// Perpendicular to the line, from its outer edge through the pattern.
Point AcrossVector(const OKU_EdgeLine& line) {
  const double depth = OKU_EdgeLineWidth(line) / (1 + Square(line.fit.slope));
  return PointAt(line.kind.heading, -std::trunc(depth * line.fit.slope), std::trunc(depth)) * line.kind.inward();
}

// Follows a pattern by comparing cross-sections with its mean profile.
class PatternFollower {
 public:
  PatternFollower(const OKU_EdgeLine& line, const OKU_GrayView& view)
      : line_(line),
        view_(view),
        across_(AcrossVector(line)),
        width_(std::abs(ToCoordinate(DepthOf(line.kind.heading, across_)))),
        profile_(line.kind.elements - kUnsureElements) {
    const Span extent = line.Extent();
    int sections = 0;
    for (int position = extent.first; position <= extent.last; ++position) {
      const std::optional<Runs> elements = ElementsAt(position);
      if (!elements) continue;
      for (int i = 0; i < Count(profile_); ++i) profile_[i] += (*elements)[i];
      ++sections;
    }
    for (double& width : profile_) width /= std::max(sections, 1);
  }

  // The farthest position to which the pattern goes on. A lone match beyond a gap is taken for chance.
  int Follow(int from, int step) {
    int reached = from;
    bool previous_matched = false;
    for (int position = from; std::abs(position - reached) <= width_ / 2; position += step) {
      const bool matches = OKU_MatchEdgeProfile(position);
      if (matches && previous_matched) reached = position;
      previous_matched = matches;
    }
    return reached;
  }

 private:
  // A cross-section may stop short of the pattern's inner end.
  static constexpr int kUnsureElements = 3;

  // What follows the quiet zone, if there is one and the count is about right.
  std::optional<Runs> ElementsAt(int position) {
    const Point edge = ToPoint(ToPixel(line_.PointOn(position)));
    const int threshold = line_.kind.threshold;
    OKU_SampleLine(view_, {ToPixel(edge - across_), ToPixel(edge + across_), threshold, threshold}, Specks::kAbsorb,
                   runs_);
    int quiet = 0;
    for (int sum = 0; quiet < Count(runs_) && (sum += runs_[quiet]) < 3 * width_ / 4;) ++quiet;
    if (quiet == Count(runs_) || quiet % 2 == 0 || runs_[quiet] < width_ / 2) return std::nullopt;
    const Runs elements = Runs(runs_).From(quiet + 1);
    return std::abs(elements.size() - line_.kind.elements) <= 2 ? std::optional(elements) : std::nullopt;
  }

  bool OKU_MatchEdgeProfile(int position) {
    const std::optional<Runs> elements = ElementsAt(position);
    if (!elements) return false;
    for (int i = 0; i < Count(profile_); ++i) {
      if ((*elements)[i] > 2 * profile_[i] || (*elements)[i] < profile_[i] / 2) return false;
    }
    return true;
  }

  const OKU_EdgeLine& line_;
  const OKU_GrayView& view_;
  Point across_;
  int width_;
  Vector<double> profile_;
  Vector<int> runs_;
};

}  // namespace

void OKU_RefineEdgeLineEnds(OKU_EdgeLine& line, const OKU_GrayView& view) {
  if (std::exchange(line.used, true)) return;
  if (line.row_model) {
    // The right indicators begin a codeword before the stop pattern.
    const Point to_indicators = AcrossVector(line) * (line.kind.end == SymbolEnd::kStart ? 1 : 2);
    line.ends = {line.row_model->Top() - to_indicators, line.row_model->Bottom() - to_indicators};
    return;
  }
  PatternFollower follower(line, view);
  const Span extent = line.Extent();
  line.ends = {line.PointOn(follower.Follow(extent.first, -1)), line.PointOn(follower.Follow(extent.last, 1))};
}

}  // namespace yelm::engine
