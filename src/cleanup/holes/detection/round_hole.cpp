/*
 * Fits an ellipse to the rim of a dark patch and rates how black it is inside and how white
 * around. A circle of the expected diameter is first slid over the rim points to find a centre;
 * then centre and radii move by single pixels while the cost falls. Points far from that ellipse
 * are dropped and it settles again. The confidence comes last, as it reads the fitted centre and
 * half sizes from the hole. With too few rim points the half sizes are left at -1 and the other
 * fields unchanged.
 */
#include "cleanup/holes/detection/round_hole.h"

#include "cleanup/holes/detection/hole_rim.h"

namespace yelm {
namespace {

constexpr int kLeastRimPoints = 16;
constexpr int kFarthestSquared = 999999;
constexpr int kMaxRefinements = 20;
constexpr double kErrorCap = 5;  // pixels
constexpr double kOutlierError = 2;
constexpr double kElongationPenalty = 1.25;

using Rim = Vector<PixelPoint>;

// In a box from 0 to the diameter.
Rim CircleTemplate(int diameter) {
  Rim circle;
  // A quarter of the rays, mirrored both ways, gives 64 points. Half a step times the diameter is
  // the radius.
  for (int ray = 0; ray < kRayCount / 4; ++ray) {
    const Point offset = HalfStepOf(ray) * diameter;
    const int x = diameter / 2 + RoundToInt(offset.x);
    const int y = diameter / 2 - RoundToInt(offset.y);
    circle.insert(circle.end(), {{x, y}, {diameter - x, y}, {x, diameter - y}, {diameter - x, diameter - y}});
  }
  return circle;
}

// Gives up above `limit`.
int TemplateCost(const Rim& circle, PixelPoint origin, const Rim& rim, int limit) {
  int cost = 0;
  for (const PixelPoint point : circle) {
    int64_t nearest = kFarthestSquared;
    for (const PixelPoint edge : rim) {
      nearest = std::min(nearest,
                         Square<int64_t>(origin.x + point.x - edge.x) + Square<int64_t>(origin.y + point.y - edge.y));
    }
    // The cap and the halving keep the sum over 64 points below 32 million, well within an int.
    cost += static_cast<int>(nearest / 2);
    // The sum is then incomplete, and good just for telling that this place is no better than the
    // best so far.
    if (cost > limit) break;
  }
  return cost;
}

struct SearchRange {
  Span offsets;
  // The default reads `offsets`, which must therefore stay declared before it.
  int step = offsets.last > 4 ? offsets.last / 4 : 1;

  void CloseInOn(int best) {
    if (step <= 1) return;
    // The new range ends just short of the neighbours already tried. From a step of 5 and a best
    // of 6 it becomes 2 to 10 in steps of 2, then 5 to 7 in steps of 1.
    offsets = {best - step + 1, best + step - 1};
    step /= 2;
  }
};

// The centre at which a circle lies closest to the rim, from coarse to fine.
PixelPoint MatchCircle(const Rim& rim, int diameter) {
  const Rim circle = CircleTemplate(diameter);
  const Rect box = BoxAround(rim);
  const int leftmost = -diameter / 10;
  // At least two offsets are tried, even when the rim's box is narrower than the circle.
  SearchRange across{{leftmost, std::max(leftmost + 1, box.width() - diameter)}};
  SearchRange down{{0, std::max(1, box.height() - diameter)}};
  PixelPoint best;
  int best_cost = INT_MAX;
  while (true) {
    for (int dy = down.offsets.first; dy <= down.offsets.last; dy += down.step) {
      for (int dx = across.offsets.first; dx <= across.offsets.last; dx += across.step) {
        // The best cost carries over from round to round, so a finer round can replace the best
        // place just with a better one.
        const int cost = TemplateCost(circle, {box.left + dx, box.top + dy}, rim, best_cost);
        if (cost >= best_cost) continue;
        best_cost = cost;
        best = {dx, dy};
      }
    }
    if (across.step <= 1 && down.step <= 1) break;
    across.CloseInOn(best.x);
    down.CloseInOn(best.y);
  }
  return {box.left + best.x + diameter / 2, box.top + best.y + diameter / 2};
}

struct Ellipse {
  PixelPoint centre;
  PixelPoint radii;

  // Along the ray from the centre.
  double DistanceTo(PixelPoint point) const {
    // The centre has no direction, and the formula below would divide by zero.
    if (point == centre) return kErrorCap;
    const Point offset = ToPoint(point) - ToPoint(centre);
    const double relative = std::sqrt(Square(offset.x / radii.x) + Square(offset.y / radii.y));
    // With both radii 20, a point 25 to the right has a relative distance of 1.25, and |1 - 0.8| *
    // 25 gives 5.
    return std::abs(1 - 1 / relative) * std::sqrt(Square(offset.x) + Square(offset.y));
  }

  double CostOn(const Rim& rim) const {
    // An infinite cost keeps the refinement from shrinking a radius to nothing.
    if (radii.x < 1 || radii.y < 1) return HUGE_VAL;
    double cost = 0;
    for (const PixelPoint point : rim) cost += std::min(DistanceTo(point), kErrorCap);
    const double elongation = static_cast<double>(std::max(radii.x, radii.y)) / std::min(radii.x, radii.y);
    // Radii of 22 and 20 on 40 points add 0.1 * 1.25 * 40 = 5, as much as an error of an eighth of
    // a pixel at each point.
    return cost + (elongation - 1) * kElongationPenalty * Count(rim);
  }
};

// Takes the best step of a pixel in the centre, the radius, or both, along one axis. False when none helps.
bool RefineEllipse(const Rim& rim, Ellipse& ellipse) {
  const Ellipse start = ellipse;
  const double start_cost = start.CostOn(rim);
  double best_cost = start_cost;
  for (int code = 0; code < 3 * 3 * 3 * 3; ++code) {
    // The four base-3 digits of the code are the changes plus one: 40 changes nothing, and 67
    // moves the centre one pixel to the right.
    const PixelPoint move{code / 27 - 1, code / 9 % 3 - 1};
    const PixelPoint growth{code / 3 % 3 - 1, code % 3 - 1};
    // Skips codes that change both axes or neither, which leaves 8 for each axis.
    if ((move.x != 0 || growth.x != 0) == (move.y != 0 || growth.y != 0)) continue;
    const Ellipse neighbour{{start.centre.x + move.x, start.centre.y + move.y},
                            {start.radii.x + growth.x, start.radii.y + growth.y}};
    if (const double cost = neighbour.CostOn(rim); cost < best_cost) {
      best_cost = cost;
      ellipse = neighbour;
    }
  }
  return best_cost < start_cost;
}

void SettleEllipse(const Rim& rim, Ellipse& ellipse) {
  // Each step lowers the cost strictly, so the fit cannot go round in circles; the limit bounds
  // the time.
  int steps = 0;
  while (steps < kMaxRefinements && RefineEllipse(rim, ellipse)) ++steps;
}

int RoundHoleConfidence(const HoleSearch& search, const ExcludedColumns& excluded, const HoleEntry& hole) {
  const int margin = search.settings.Margin;
  const int radius = (hole.half_width + hole.half_height) / 2;
  const double inner_squared = Square<double>(radius);
  const double outer_squared = Square<double>(radius + margin);
  const auto [cx, cy] = hole.center;
  const Rect area =
      Rect{cx, cy, cx, cy}.Grown(hole.half_width + margin, hole.half_height + margin).ClippedTo(search.mask.bounds());
  double white_inside = 0;
  double white_in_ring = 0;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      // White in a streak column neither counts against the hole nor passes for paper around it.
      if (IsBlack(search.mask.row(y), x) || excluded.Contains(x)) continue;
      const double squared = Square<double>(x - cx) + Square<double>(y - cy);
      if (squared <= inner_squared) {
        ++white_inside;
      } else if (squared < outer_squared) {
        ++white_in_ring;
      }
    }
  }
  const double disc = inner_squared * kPi;
  const int weight = search.settings.Margin_Coe;
  const double ring_term = white_in_ring / (outer_squared * kPi - disc) * weight / 100;
  // With a weight of 20, an all-white ring and no white inside give (0.2 + 1) * 100 / 120 * 100 =
  // 100. A tenth of white inside lowers this to (0.2 + 0.81) * 100 / 120 * 100, truncated to 84.
  return TruncToInt((ring_term + Square((disc - white_inside) / disc)) * 100 / (weight + 100) * 100);
}

}  // namespace

void FitRoundHole(const HoleSearch& search, const ExcludedColumns& excluded, HoleEntry& hole) {
  hole.half_width = hole.half_height = -1;
  // A diameter of 40 starts the rays 10 half steps, or 5 pixels, from the centre.
  Rim rim = CollectHoleEdgePoints(search.mask, hole, hole.diameter / 4, excluded);
  if (Count(rim) < kLeastRimPoints) return;

  Ellipse ellipse{MatchCircle(rim, hole.diameter), {hole.diameter / 2, hole.diameter / 2}};
  SettleEllipse(rim, ellipse);
  // Strays can be told just once a first ellipse has settled. Should no point remain, the costs
  // are 0 and the ellipse stays as it is.
  std::erase_if(rim, [&](PixelPoint point) { return ellipse.DistanceTo(point) >= kOutlierError; });
  SettleEllipse(rim, ellipse);

  hole.center = ellipse.centre;
  hole.half_width = ellipse.radii.x;
  hole.half_height = ellipse.radii.y;
  // The result is odd, with a middle pixel: half sizes of 20 and 21 give 41.
  hole.diameter = (hole.half_width + hole.half_height) / 2 * 2 + 1;
  hole.confidence = RoundHoleConfidence(search, excluded, hole);
}

}  // namespace yelm
