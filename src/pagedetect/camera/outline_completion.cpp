#include "pagedetect/camera/outline_completion.h"

#include <cmath>

#include "pagedetect/side_frame.h"

namespace yelm {
namespace {

constexpr Point PointAtSide(Side side, double along, double across) {
  return IsVertical(side) ? Point{across, along} : Point{along, across};
}

class Completion {
 public:
  Completion(Size image, const CameraSides& sides) : image_(image), sides_(sides) {}

  // The line that takes the place of a missing side, before it is moved in by the margin.
  std::optional<SideEquation> LineAtBorder(Side missing) {
    const double slope = SlopeOf(missing);
    const std::optional<End> first = EndOf(missing, FirstNeighbour(missing));
    const std::optional<End> last = EndOf(missing, LastNeighbour(missing));
    if (!first || !last) return std::nullopt;

    // The line passes through the end at which it comes closest to the border.
    const End& nearest = (slope > 0) == IsNearSide(missing) ? *first : *last;
    std::optional<double> across = Border(missing);
    if (slope != 0 && nearest.left_image && IsBetweenFoundSides(missing)) across = ExitOf(nearest.neighbour, missing);
    if (!across) return std::nullopt;
    return SideEquation{.b = slope, .c = *across - slope * nearest.along};
  }

  const Vector<Point>& vertices() const { return vertices_; }

 private:
  // Where a neighbouring side reaches the border of a missing one, or the image's corner if it does not.
  struct End {
    Side neighbour;
    double along;
    bool left_image;
  };

  double Border(Side side) const { return IsNearSide(side) ? 0 : LengthAcross(side, image_) - 1; }
  bool IsBetweenFoundSides(Side missing) const { return sides_.HasBoth(FirstNeighbour(missing)); }

  double SlopeOf(Side missing) const {
    const auto angle = [&](Side side) { return std::atan(sides_.lines[side].b); };
    const Side first = FirstNeighbour(missing);
    const Side last = LastNeighbour(missing);
    if (IsBetweenFoundSides(missing)) return -std::tan((angle(first) + angle(last)) / 2);
    if (!sides_.found[Opposite(missing)] || !(sides_.found[first] || sides_.found[last])) return 0;
    // Two sides at a corner show the page's turn less surely, so only half of it is followed.
    return std::tan((angle(Opposite(missing)) - angle(sides_.found[first] ? first : last)) / 4);
  }

  std::optional<End> EndOf(Side missing, Side neighbour) {
    End end{neighbour, Border(neighbour), false};
    if (sides_.found[neighbour]) {
      const double crossing = sides_.curves[neighbour].At(Border(missing));
      const double limit = LengthAlong(missing, image_) - 1;
      end.left_image = IsNearSide(neighbour) ? crossing < 0 : crossing > limit;
      const bool inside = crossing >= 0 && (IsVertical(missing) ? crossing <= limit : crossing < limit);
      if (!inside && !end.left_image) return std::nullopt;
      if (inside) end.along = crossing;
    }
    const Point vertex = PointAtSide(missing, end.along, Border(missing));
    if (std::ranges::find(vertices_, vertex) == vertices_.end()) vertices_.push_back(vertex);
    return end;
  }

  // Where along its run a curved side crosses its own border.
  std::optional<double> ExitOf(Side side, Side missing) const {
    const SideEquation& curve = sides_.curves[side];
    const double discriminant = curve.b * curve.b - 4 * curve.a * (curve.c - Border(side));
    if (curve.a == 0 || discriminant < 0) return std::nullopt;
    for (const int sign : {-InwardSign(missing), InwardSign(missing)}) {
      const double root = (sign * std::sqrt(discriminant) - curve.b) / (2 * curve.a);
      if (root >= 0 && root <= LengthAlong(side, image_) - 1) return root;
    }
    return std::nullopt;
  }

  Size image_;
  const CameraSides& sides_;
  Vector<Point> vertices_;
};

}  // namespace

bool CompleteOutline(Size image, int margin, CameraSides& sides, PageBoundary& boundary) {
  if (sides.found == PerSide<bool>{}) return false;
  Completion completion(image, sides);
  for (const Side side : kSides) {
    if (sides.found[side]) continue;
    std::optional<SideEquation> line = completion.LineAtBorder(side);
    if (!line) return false;
    line->c += InwardSign(side) * margin;
    sides.lines[side] = sides.curves[side] = *line;
  }
  for (const Point vertex : completion.vertices()) AddOutlineVertex(boundary, vertex);
  return true;
}

}  // namespace yelm
