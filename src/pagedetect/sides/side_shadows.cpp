/*
 * Walks from each edge point into the page, looking for the place where the median colour changes
 * most, and moves the point there. One remover serves all the sides and shares a straight line per
 * side, which sets how far a walk may go. When enough points of a side were handled, its line
 * shifts inwards with them. The points near the corners are then held between these lines, so
 * every side has to be moved before any is clamped.
 */
#include "pagedetect/sides/side_shadows.h"

#include <algorithm>
#include <cmath>

#include "pagedetect/side_frame.h"

namespace yelm {
namespace {

constexpr int kBrightBacking = 232;  // on a darker one the paper's edge must show more contrast
constexpr int kBackingTolerance = 8;
constexpr double kNotchDepth = 3.0;

using Levels = std::array<int, 3>;

struct ShadowBorder {
  int position = 0;
  bool strong = false;
};

struct HandledPoint {
  EdgePoint* point;
  bool strong = false;
};

// Opposite sides share the slope of the left or the top.
TetragonSides ParallelSidesOf(const Tetragon& page) {
  TetragonSides lines = ComputeSidesFromCorners(page);
  for (const Side side : {Side::kRight, Side::kBottom}) {
    const Point corner = SideOf(page, side).from;
    // The borrowed slope needs a new offset, so that the line still passes through this side's own
    // corner.
    lines[side].b = lines[Opposite(side)].b;
    lines[side].c = Across(side, corner) - lines[side].b * Along(side, corner);
  }
  return lines;
}

void ClampPointToBands(EdgePoint& point, const TetragonSides& lines) {
  // The second step uses the x that the first has just corrected.
  point.x = std::min(std::max(point.x, lines.left.At(point.y)), lines.right.At(point.y));
  point.y = std::min(std::max(point.y, lines.top.At(point.x)), lines.bottom.At(point.x));
}

class ShadowRemover {
 public:
  ShadowRemover(const PageDetectSettings& settings, ImageView image, const BackgroundColourStats& background,
                const Tetragon& page)
      : settings_(settings.shadows),
        image_(image),
        inside_margins_(InsideMargins(image.size(), settings.offsets)),
        backing_(background.medians()),
        strong_change_(std::min(settings_.Shadow_Diff + std::max(0, kBrightBacking - background.brightness()),
                                2 * settings_.Shadow_Diff)),
        reach_(UnitsToPixels(settings_.Shadow_Dist, image.x_dpi())),
        middle_(page),
        lines_(ParallelSidesOf(page)) {
    ShrinkTetragon(middle_, reach_);
  }

  // `handled` points into `points`, so the list must not grow or shrink in here. Both moved points
  // and those already past the walk's limit count as handled.
  void MovePointsOfSide(Side side, Vector<EdgePoint>& points) {
    Vector<HandledPoint> handled;
    bool moved_any = false;
    for (EdgePoint& point : points) {
      if (point.label < kEdgeAtImageBorder) continue;
      const PixelPoint start = {TruncToInt(point.x), TruncToInt(point.y)};
      if (!image_.bounds().Contains(start.x, start.y)) continue;
      const int limit = WalkLimit(side, Along(side, point));
      if (InwardSign(side) * (Across(side, start) - limit) >= 0) {
        handled.push_back({&point});
        continue;
      }
      const ShadowBorder border = FindShadowBorder(side, start, limit);
      // A weak border is believed only in the middle of the side; elsewhere the point stays where
      // it was and is not counted.
      if (!border.strong && !IsInMiddleOfSide(side, point)) continue;
      Across(side, point) = border.position;
      handled.push_back({&point, border.strong});
      moved_any = true;
    }
    const int needed =
        std::max(settings_.Shadow_Min_Side_Count, MulDiv(Count(points), settings_.Shadow_Min_Edge_Perc, 100));
    // With 200 points and 30 percent, more than 60 must have been handled. Otherwise the line
    // stays and no notches are smoothed, but the points moved above keep their new places.
    if (!moved_any || Count(handled) <= needed) return;
    SmoothNotches(side, handled);
    double outermost = HUGE_VAL;
    for (const HandledPoint& entry : handled) outermost = std::min(outermost, Depth(side, *entry.point));
    // The line moves to the outermost handled point, so no handled point lies outside it.
    // Smoothing comes first because it can change which point that is.
    lines_[side].c += InwardSign(side) * outermost;
  }

  // Near a corner a walk runs along the next side's shadow, so the points there just follow the corrected lines.
  void ClampPointsNearCorners(Side side, Vector<EdgePoint>& points) const {
    for (EdgePoint& point : points) {
      if (!IsInMiddleOfSide(side, point)) ClampPointToBands(point, lines_);
    }
  }

 private:
  // How far inside its side's line a point lies.
  double Depth(Side side, const EdgePoint& point) const {
    // The sign makes depth grow into the page on either side: with the right line at x = 1000, a
    // point at 990 has depth 10.
    return InwardSign(side) * (Across(side, point) - lines_[side].At(Along(side, point)));
  }

  bool IsInMiddleOfSide(Side side, const EdgePoint& point) const {
    const Span inside = SpanAcross(side, inside_margins_);
    const bool clear_of_margin =
        IsNearSide(side) ? Across(side, point) > inside.first : Across(side, point) < inside.last + 1;
    const auto [from, to] = SideOf(middle_, side);
    return point.label > kEdgeAtImageBorder && clear_of_margin && Along(side, point) > Along(side, from) &&
           Along(side, point) < Along(side, to);
  }

  int WalkLimit(Side side, double along) const {
    const Span centres = SpanAcross(side, WindowCentres(image_));
    // The walk ends before this limit. With the left line at 100 and a reach of 40 it stops short
    // of 140. The clamp keeps its inner end where a window still fits.
    const double limit = std::trunc(lines_[side].At(along)) + InwardSign(side) * reach_;
    const double lowest = IsNearSide(side) ? 0 : centres.first;
    const double highest = IsNearSide(side) ? centres.last + 1 : LengthAcross(side, image_.size());
    return TruncToInt(std::max(lowest, std::min(highest, limit)));
  }

  // Where no window fits, the backing's.
  Levels MediansAt(PixelPoint centre) const {
    Levels medians{};
    if (WindowCentres(image_).Contains(centre.x, centre.y)) {
      // A grey image fills one level and leaves the others at zero, so they add no difference when
      // levels are compared.
      std::copy_n(RankNeighbourhood7x3(image_, centre).median.begin(), LevelChannels(image_), medians.begin());
    } else {
      std::copy_n(backing_.begin(), LevelChannels(image_), medians.begin());
    }
    return medians;
  }

  static int LargestRise(const Levels& from, const Levels& to) {
    return std::max({to[0] - from[0], to[1] - from[1], to[2] - from[2]});
  }

  // Compares each window with the one before it, beginning one step outside the point. An equal
  // change further in does not replace an earlier one, and without any change the border is the
  // start. Shadow_Step must be positive for the walk to advance.
  ShadowBorder FindShadowBorder(Side side, PixelPoint start, int limit) const {
    const int step = InwardSign(side) * settings_.Shadow_Step;
    const auto medians_at = [&](int across) { return MediansAt(PixelAtSide(side, Along(side, start), across)); };
    const Levels outside = medians_at(Across(side, start) - step);
    Levels previous = outside;
    ShadowBorder border = {Across(side, start)};
    int largest_change = 0;
    for (int across = Across(side, start); InwardSign(side) * (limit - across) > 0; across += step) {
      const Levels here = medians_at(across);
      const int change = std::max(LargestRise(previous, here), LargestRise(here, previous));
      if (change > largest_change) {
        largest_change = change;
        border = {across, change > strong_change_};
      }
      if (border.strong) break;
      // These stops come after the border is updated, so the step that triggers them can still be
      // the border. Take grey medians of 230 outside, then 215, 212 and 190, none of them a strong
      // change: kBrighter walks on and picks the 190, while kDarker stops at the 215.
      if (settings_.sides[side] == ShadowEnd::kBrighter && LargestRise(outside, here) > kBackingTolerance) break;
      if (settings_.sides[side] == ShadowEnd::kDarker && LargestRise(here, outside) > kBackingTolerance) break;
      previous = here;
    }
    return border;
  }

  // A single point that stayed behind both its neighbours has missed the shadow's end.
  void SmoothNotches(Side side, const Vector<HandledPoint>& handled) const {
    Vector<double> depths;
    for (const HandledPoint& entry : handled) depths.push_back(Depth(side, *entry.point));
    for (int i = 1; i + 1 < Count(handled); ++i) {
      // The depths were all taken before any move, so one correction does not set off the next.
      // Depths of 12, 4 and 10 give a lag of 6, which brings the middle point to 10. A strong
      // border at the next point prevents the move.
      const double lag = std::min(depths[i - 1], depths[i + 1]) - depths[i];
      if (lag > kNotchDepth && !handled[i + 1].strong) Across(side, *handled[i].point) += InwardSign(side) * lag;
    }
  }

  const ShadowSettings& settings_;
  ImageView image_;
  Rect inside_margins_;
  Bgr backing_;
  int strong_change_;
  int reach_;
  Tetragon middle_;  // the page without a rim as wide as a shadow can be
  TetragonSides lines_;
};

}  // namespace

void RemoveSideShadows(const PageDetectSettings& settings, ImageView image, const BackgroundColourStats& background,
                       const Tetragon& page, PageBoundary& boundary) {
  if (image.is_bitonal()) return;
  ShadowRemover remover(settings, image, background, page);
  for (const Side side : kSides) {
    if (settings.shadows.sides[side] != ShadowEnd::kOff) remover.MovePointsOfSide(side, boundary.sides[side]);
  }
  for (const Side side : kSides) {
    if (settings.shadows.sides[side] != ShadowEnd::kOff) remover.ClampPointsNearCorners(side, boundary.sides[side]);
  }
}

}  // namespace yelm
