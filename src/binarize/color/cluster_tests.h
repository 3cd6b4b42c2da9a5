// Whether the mean of a cluster is a colour.
#pragma once

#include <optional>

#include "binarize/color/color_clusters.h"

namespace yelm {

enum class ClusterKind { kLight, kDark, kNeutral, kColorful };

struct ClusterVerdict {
  ClusterKind kind = ClusterKind::kNeutral;
  int strength = 0;   // percent
  double excess = 0;  // levels by which a colourful one lies beyond grey
};

ClusterVerdict ClassifyClusterColor(const ColorClusterRecord& cluster, const ColorDetectSettings& settings);

using ColorVector = std::array<double, 3>;
constexpr ColorVector VectorOf(const ColorClusterRecord& cluster) { return {cluster.red, cluster.green, cluster.blue}; }

// The colours that ink, white and tinted paper can mix to lie in the triangle of the three.
class PagePlane {
 public:
  // Nothing when the three lie on a line.
  static std::optional<PagePlane> BuildPagePlane(const ColorVector& paper, const ColorVector& dark,
                                                 const ColorVector& light);

  // By how much a cluster lies too far from the triangle to be such a mixture; 0 when it does not.
  double TestClusterAgainstPagePlane(const ColorClusterRecord& cluster, const ColorDetectSettings& settings) const;

 private:
  // x runs from dark to light, and y towards the paper.
  Point InPlane(const ColorVector& from_dark) const;
  double DistanceToPageTriangle(Point point) const;

  ColorVector dark_{};
  ColorVector tint_{};
  ColorVector gray_axis_{};
  ColorVector normal_{};
};

}  // namespace yelm
