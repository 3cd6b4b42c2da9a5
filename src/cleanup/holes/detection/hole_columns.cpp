/*
 * Uses the regular spacing of holes along one side to correct the list of holes. The accepted
 * holes give a straight line and a pitch, from which the expected positions are predicted. If
 * enough of these hold holes of similar size, accepted and then rejected holes are matched to the
 * positions, and dark positions still empty get a hole built from the members' medians. When any
 * step finds no convincing column, the list is left unchanged.
 */
#include "cleanup/holes/detection/hole_columns.h"

#include "imaging/bitonal/black_counts.h"
#include "imaging/geometry/edge_points.h"

namespace yelm {
namespace {

constexpr int kLeastColumnHoles = 5;
constexpr double kLineTolerance = 2;  // pixels
constexpr int kMostPitchesPerGap = 3;
constexpr int kKept = 0;  // the label of the points of the line

// A column is worked on as if it ran downwards; this takes a point there and back.
Point AsUpright(Side side, Point point) { return IsVertical(side) ? point : Transposed(point); }

// x = offset - slope y
struct ColumnLine {
  double slope = 0;
  double offset = 0;
};

// The holes lie at start + n * pitch along the side, for whole n.
struct Spacing {
  double start = 0;
  double pitch = 0;
};

// A place of 10.6 gives 10 in pixel and 11 in nearest_pixel. The column is confirmed with the
// rounded point, while matching and the darkness test use the truncated one.
struct ColumnPosition {
  PixelPoint pixel;
  PixelPoint nearest_pixel;
  HoleKind kind = HoleKind::kDiscarded;  // of the hole that was found there
};

// Drops the points that lie off the line.
std::optional<ColumnLine> FitColumnLine(Vector<EdgePoint>& points) {
  // Fits by least squares, drops the worst point beyond the tolerance and fits again, until all
  // remaining points agree or fewer than five are left. Dropping one at a time matters, since a
  // single stray can bend the line away from good points.
  LineMoments mean = SumLineMoments(points, kKept);
  while (mean.count >= kLeastColumnHoles) {
    const double spread = mean.yy - Square(mean.y);
    // Points that share one place along the side give no direction, and the slope would divide by
    // zero.
    if (spread <= 0) break;
    const double slope = -(mean.xy - mean.x * mean.y) / spread;
    // The line passes through the mean point: with means x = 50 and y = 1000 and a slope of 0.01,
    // the offset is 60.
    const double offset = slope * mean.y + mean.x;
    const std::optional<Residual> worst = FindWorstLineResidual(points, kKept, slope, offset, kLineTolerance);
    if (!worst) {
      std::erase_if(points, [](const EdgePoint& point) { return point.label != kKept; });
      return ColumnLine{slope, offset};
    }
    RemovePointFromLineSums(points[worst->index], mean);
  }
  return std::nullopt;
}

// With many holes missing, the median gap spans several pitches. 0 when holes coincide.
double FindPitchUnit(std::span<const EdgePoint> sorted) {
  // Needs at least three points, or the median's index would pass the end of the gaps.
  // FitColumnLine guarantees five.
  Vector<double> gaps;
  for (int i = 1; i < Count(sorted); ++i) gaps.push_back(sorted[i].y - sorted[i - 1].y);
  std::ranges::sort(gaps);
  const double median = gaps[sorted.size() / 2];
  double best_unit = 0;
  double best_error = HUGE_VAL;
  // Tries the median gap as one, two and three pitches and keeps the unit of which the gaps are
  // most nearly whole multiples. Gaps of 100, 200, 200 and 300 have the median 200: a unit of 200
  // gives an error of 1, while 100 gives 0 and wins.
  for (int pitches = 1; pitches <= kMostPitchesPerGap && median > 0; ++pitches) {
    const double unit = median / pitches;
    double error = 0;
    for (const double gap : gaps) error += std::abs(gap / unit - RoundToInt(gap / unit));
    // On a tie the larger unit stays. Equal gaps fit all three units, and the column should not be
    // split into positions between its holes.
    if (error >= best_error) continue;
    best_error = error;
    best_unit = unit;
  }
  return best_unit;
}

std::optional<Spacing> FitSpacing(Vector<EdgePoint> points) {
  std::ranges::sort(points, {}, &EdgePoint::y);
  const double unit = FindPitchUnit(points);
  if (unit <= 0) return std::nullopt;
  // The place along the side against the number of pitches from the first hole.
  points[0].x = 0;
  // With a unit of 100, gaps of 100 and 200 number the points 0, 1 and 3, so a missing hole leaves
  // a gap in the numbers and does not distort the pitch.
  for (int i = 1; i < Count(points); ++i)
    points[i].x = points[i - 1].x + RoundToInt((points[i].y - points[i - 1].y) / unit);
  const LineMoments mean = SumLineMoments(points, kKept);
  // The slope of place over number averages out the error of single gaps.
  const double pitch = (mean.xy - mean.x * mean.y) / (mean.xx - Square(mean.x));
  // Written as a negation so that a NaN, from points that all have the same number, is refused
  // too.
  if (!(pitch >= 1)) return std::nullopt;
  // Begins at the fitted place of the first hole, then steps back by whole pitches to reach
  // positions before it: 250 with a pitch of 100 becomes 50.
  Spacing spacing{mean.y - pitch * mean.x, pitch};
  while (spacing.start >= pitch) spacing.start -= pitch;
  return spacing;
}

// Empty when the holes along the side form no column.
Vector<ColumnPosition> PredictPositions(Size mask, const HoleBand& band, Side side, std::span<const HoleEntry> holes) {
  Vector<EdgePoint> points;
  for (const HoleEntry& hole : holes) {
    // Rejected holes have no say in where the column runs.
    if (!hole.is_hole() || (hole.sides & SideBit(side)) == 0 || !band.Contains(hole.center)) continue;
    const Point centre = AsUpright(side, ToPoint(hole.center));
    points.push_back({centre.x, centre.y, kKept});
  }
  // FitColumnLine must run first: it erases the strays from points, and the spacing is then
  // measured on the holes of the line alone.
  const std::optional<ColumnLine> line = FitColumnLine(points);
  const std::optional<Spacing> spacing = line ? FitSpacing(std::move(points)) : std::nullopt;
  if (!spacing) return {};

  Vector<ColumnPosition> positions;
  const int length = IsVertical(side) ? mask.height : mask.width;
  // Runs one pitch past the end of the side; the test below drops positions outside the mask or
  // the band. The loop ends because the pitch is at least 1.
  for (int index = 0; spacing->start + (index - 1) * spacing->pitch < length; ++index) {
    const double along = spacing->start + index * spacing->pitch;
    const Point at = AsUpright(side, {line->offset - line->slope * along, along});
    const PixelPoint nearest{TruncToInt(at.x + 0.5), TruncToInt(at.y + 0.5)};
    if (Rect{0, 0, mask.width, mask.height}.Contains(nearest.x, nearest.y) && band.Contains(nearest)) {
      positions.push_back({{TruncToInt(at.x), TruncToInt(at.y)}, nearest});
    }
  }
  return positions;
}

// The box is shrunk by a pixel all round, so a point on its border does not count.
bool Surrounds(const HoleEntry& hole, PixelPoint point) { return hole.box.Grown(-1, -1).Contains(point.x, point.y); }

// The holes that lie on a column's positions, as a source of typical values.
class ColumnMembers {
 public:
  // Copies the holes, so later changes to the list do not affect the medians.
  ColumnMembers(std::span<const ColumnPosition> positions, std::span<const HoleEntry> holes) {
    for (const ColumnPosition& position : positions) {
      for (const HoleEntry& hole : holes) {
        if (!hole.is_hole() || !Surrounds(hole, position.nearest_pixel)) continue;
        members_.push_back(hole);
        widths_.push_back(hole.box.width());
        heights_.push_back(hole.box.height());
      }
    }
    std::ranges::sort(widths_);
    std::ranges::sort(heights_);
  }

  // Whether about half of the positions hold holes of one size.
  bool Confirm(int positions) const {
    // Also refuses an empty column, since 0 <= 0. MedianSize and TypicalHole rely on this, as they
    // need at least one member.
    if (Count(members_) <= positions / 2) return false;
    // A median of 40 accepts 36 to 44.
    const auto is_near = [](int value, int median) { return Span{median * 9 / 10, median * 11 / 10}.Contains(value); };
    int alike = 0;
    for (int i = 0; i < Count(members_); ++i) {
      alike += is_near(widths_[i], MedianSize().width) && is_near(heights_[i], MedianSize().height) ? 1 : 0;
    }
    return alike >= positions / 2;
  }

  // With an even number of members this takes the upper of the two middle values.
  Size MedianSize() const { return {widths_[widths_.size() / 2], heights_[heights_.size() / 2]}; }

  // Builds a hole for a place where none was recognised. The box is the median size around the
  // centre, and a width of 40 becomes 41 so that the centre is a whole pixel.
  HoleEntry TypicalHole(HoleKind kind, PixelPoint centre) const {
    const auto [width, height] = MedianSize();
    HoleEntry hole{.box = Rect{centre.x, centre.y, centre.x, centre.y}.Grown((width + 1) / 2, (height + 1) / 2),
                   .center = centre,
                   .kind = kind,
                   .column_state = HoleColumnState::kAdded};
    // If no member has the wanted kind, the members of all kinds supply the values, so the list
    // below is never empty.
    const bool kind_occurs = std::ranges::count(members_, kind, &HoleEntry::kind) > 0;
    for (const auto field :
         {&HoleEntry::half_width, &HoleEntry::half_height, &HoleEntry::diameter, &HoleEntry::confidence}) {
      Vector<int> values;
      for (const HoleEntry& member : members_) {
        if (member.kind == kind || !kind_occurs) values.push_back(member.*field);
      }
      std::ranges::sort(values);
      // Each field takes its own median, so the values need not come from one member.
      hole.*field = values[values.size() / 2];
    }
    return hole;
  }

 private:
  Vector<HoleEntry> members_;
  Vector<int> widths_;  // sorted, each by itself
  Vector<int> heights_;
};

// Gives each position the first accepted hole that surrounds it, or the first rejected one, which is taken back.
void MatchPositions(bool rejected, double slope, std::span<ColumnPosition> positions, std::span<HoleEntry> holes) {
  for (ColumnPosition& position : positions) {
    const auto hole = std::ranges::find_if(holes, [&](const HoleEntry& entry) {
      return (rejected ? entry.kind < HoleKind::kDiscarded : entry.is_hole()) && Surrounds(entry, position.pixel);
    });
    if (hole == holes.end()) continue;
    // A rejected hole carries its kind as a negative number; dropping the sign accepts it again.
    // Accepted kinds are unchanged.
    position.kind = hole->kind = static_cast<HoleKind>(std::abs(static_cast<int>(hole->kind)));
    hole->side_slope = slope;
    hole->column_state = HoleColumnState::kMatched;
  }
}

// Of two that are equally near, the earlier.
HoleKind KindOfNearestHole(std::span<const ColumnPosition> positions, int index) {
  for (int distance = 1; distance < Count(positions); ++distance) {
    for (const int other : {index - distance, index + distance}) {
      if (other >= 0 && other < Count(positions) && positions[other].kind != HoleKind::kDiscarded) {
        return positions[other].kind;
      }
    }
  }
  // Reached when no other position has a hole; the caller then adds nothing.
  return HoleKind::kDiscarded;
}

// More than a quarter of the middle of a hole.
bool IsDarkAt(ImageView mask, PixelPoint centre, Size hole) {
  // The core reaches a quarter of the size each way: a hole of 40 by 40 gives 21 by 21, or 441
  // pixels, of which at least 111 must be black.
  const Rect core = Rect{centre.x, centre.y, centre.x, centre.y}.Grown((hole.width + 1) / 4, (hole.height + 1) / 4);
  return CountBlackPixelsInBox(mask, core) > core.area() / 4;
}

}  // namespace

void CompleteHoleColumns(const HoleSearch& search, Side side, Vector<HoleEntry>& holes) {
  const HoleBand band = search.BandOf(search.settings.column);
  Vector<ColumnPosition> positions = PredictPositions(search.mask.size(), band, side, holes);
  const ColumnMembers members(positions, holes);
  // Must come before the matching, so that holes taken back cannot help to confirm the column.
  if (!members.Confirm(Count(positions))) return;

  const double slope = SideSlope(band.end);
  // Accepted holes are matched first, then rejected ones, before anything new is added.
  for (const bool rejected : {false, true}) MatchPositions(rejected, slope, positions, holes);
  // An added hole is not entered in positions, so the kind of the next one still comes from a hole
  // that was really found. Adding stops at kMaxHoles.
  for (int i = 0; i < Count(positions) && Count(holes) < kMaxHoles; ++i) {
    const ColumnPosition& position = positions[i];
    // An empty position alone is not enough: the mask must be dark there, or a hole would be put
    // on plain paper.
    if (position.kind != HoleKind::kDiscarded || !IsDarkAt(search.mask, position.pixel, members.MedianSize())) continue;
    HoleEntry hole = members.TypicalHole(KindOfNearestHole(positions, i), position.pixel);
    if (!hole.is_hole()) continue;
    search.ClampToMask(hole);
    hole.side_slope = slope;
    hole.sides = band.SidesOf(hole.center);
    holes.push_back(hole);
  }
}

}  // namespace yelm
