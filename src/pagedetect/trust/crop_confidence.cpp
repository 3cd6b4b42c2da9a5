/*
 * Scores each side of a page rectangle by the share of scan lines whose edge points lie on it, and
 * decides from the scores which sides to believe. The scores live in `rect.side_crop_confidence`,
 * so they must be filled in before EvaluateDetectionConfidence judges them. A side that falls
 * short is opened up by adding outline vertices at the margins to the boundary, after which the
 * page is fitted again around the larger outline. With too few believable sides the page stays as
 * it is and the caller is told to use the whole image.
 */
#include "pagedetect/trust/crop_confidence.h"

#include <algorithm>
#include <cmath>

#include "imaging/turning/point_turns.h"
#include "pagedetect/side_frame.h"
#include "pagedetect/trust/mirror.h"
#include "pagegeom/outline/rotated_rect.h"

namespace yelm {
namespace {

// One face's points for a side, and how they get into the image that is being judged.
struct Witness {
  const PageBoundary& boundary;
  // Set for the other face's boundary. Sides then swap left and right, and points go through the
  // mirror stored in that same boundary, so its mirror fields must be filled in first.
  bool mirrored;

  const Vector<EdgePoint>& PointsFor(Side side) const { return boundary.sides[mirrored ? FacingSide(side) : side]; }
  Point Place(const EdgePoint& point) const {
    return mirrored ? MirrorOf(boundary)(PositionOf(point)) : PositionOf(point);
  }
};

int PercentOnSide(const Witness& witness, Side side, const Tetragon& page, double degrees, const CropSupport& support) {
  // In axes turned by the page's angle, the distance across a skewed side is the same along its
  // whole length, so one tolerance serves for both ends.
  const PageAxes axes(degrees);
  const auto [from, to] = SideOf(page, side);
  const Point middle = axes.FromImage(Midpoint(from, to));
  int lines = ScanStepsAlong(side, page, support.scanned_area, witness.boundary) - 1;
  int on_side = 0;
  for (const EdgePoint& point : witness.PointsFor(side)) {
    const Point position = witness.Place(point);
    if (Along(side, position) < Along(side, from) || Along(side, position) > Along(side, to)) continue;
    const Point offset = axes.FromImage(position) - middle;
    if (point.label >= 0 && std::abs(Across(side, offset)) < support.tolerance) {
      ++on_side;
    } else if (point.label == kEdgeAtImageBorder) {
      // A line that ran into the image border says nothing about the side and leaves the total: 80
      // hits in 100 lines, 20 of them at the border, count as 80 of 80.
      --lines;
    }
  }
  return PercentOfScanLines(on_side, lines);
}

// Without a fitted rectangle there is no side to measure against, so points count whatever their
// label or position. An area 1000 pixels long with a step of 8 has 125 lines, and 50 points give
// 40 percent.
int PercentWithPoints(const Witness& witness, Side side, const Rect& scanned_area) {
  const Span scanned = SpanAlong(side, scanned_area);
  const int lines = (scanned.last - scanned.first) / ScanStepAlong(side, witness.boundary);
  return lines > 0 ? MulDiv(Count(witness.PointsFor(side)), 100, lines) : 0;
}

// A straight page may have entered the scanner before the image began, in which case its top and bottom are only the
// image's: the less skew, the more support they need.
int MinimumForSkew(int configured, double degrees) {
  constexpr double kClearSkew = 5;
  constexpr int kHighestMinimum = 65;
  if (configured <= 0) return configured;
  const double straightness = std::max(0.0, kClearSkew - std::abs(degrees));
  // The addition falls with the square of the skew. From a configured 50, 4 degrees give 52, 3
  // degrees give 58, and 0 degrees would give 100 but are held at 65.
  return std::min(TruncToInt((100 - configured) / Square(kClearSkew) * straightness * straightness + configured),
                  kHighestMinimum);
}

PerSide<bool> JudgeSides(const CropTrustSettings& settings, RotatedRect& rect) {
  PerSide<int> minimums = settings.min_ok_crop_confidence;
  minimums.top = MinimumForSkew(minimums.top, rect.Angle);
  minimums.bottom = MinimumForSkew(minimums.bottom, rect.Angle);
  if (settings.min_ok_crop_confidence.top > 0 && !settings.overscan &&
      std::abs(rect.Angle) < settings.overscan_angle_thr) {
    // A top confidence of 99 against a minimum of 100 makes the top untrusted whatever its points
    // say, yet hardly lowers the overall confidence, which is the minimum of the four sides.
    minimums.top = 100;
    rect.side_crop_confidence.top = 99;
  }
  PerSide<bool> trusted;
  for (const Side side : kSides) trusted[side] = rect.side_crop_confidence[side] >= minimums[side];
  return trusted;
}

// Slides a corner in a direction until it meets the margin line of a side.
Point SlideToMargin(Point corner, Point direction, Side side, const Rect& margins) {
  Point end{};
  Across(side, end) = EndAt(side, SpanAcross(side, margins));
  // With a corner at 100 across and 50 along, a direction of 200 across and 10 along, and the
  // margin at 20 across, the result is 50 + (20 - 100) * 10 / 200 = 46 along. The clamp keeps a
  // direction parallel to the margin from dividing by zero.
  Along(side, end) = Along(side, corner) + (Across(side, end) - Across(side, corner)) * Along(side, direction) /
                                               ClampAwayFromZero(Across(side, direction));
  return end;
}

// Each end of the side moves out along the neighbouring side, as far as the margins let it.
void AddMarginVertices(Side side, const Tetragon& page, const Rect& margins, PageBoundary& boundary) {
  const auto depth = [&](Side from, Point point) {
    return InwardSign(from) * (Across(from, point) - EndAt(from, SpanAcross(from, margins)));
  };
  for (const Side neighbour : {FirstNeighbour(side), LastNeighbour(side)}) {
    const auto [from, to] = SideOf(page, neighbour);
    const Point corner = IsNearSide(side) ? from : to;
    // A corner within a pixel of either margin, or beyond it, has no room to move.
    if (depth(side, corner) <= 1 || depth(neighbour, corner) <= 1) continue;
    Point vertex = SlideToMargin(corner, to - from, side, margins);
    // On a skewed page the slide can leave the margins sideways before it reaches the wanted one.
    // It then stops at the margin it crossed, so that the vertex does not widen the page past it.
    for (const Side obstacle : {neighbour, Opposite(neighbour)}) {
      const bool crossed = IsNearSide(obstacle) ? depth(obstacle, vertex) < 0 : depth(obstacle, vertex) <= 0;
      if (!crossed || depth(obstacle, corner) <= 1) continue;
      vertex = SlideToMargin(corner, to - from, obstacle, margins);
      break;
    }
    AddOutlineVertex(boundary, vertex);
  }
}

int SideOfLine(Point point, const Segment& line) {
  constexpr double kOnLine = 1e-7;
  const Point direction = line.to - line.from;
  return direction.y * (point.x - line.from.x) - (point.y - line.from.y) * direction.x > kOnLine ? 1 : -1;
}

bool IsOutsideSide(Point point, const Tetragon& page, Side side) {
  const Segment line = SideOf(page, side);
  // A reference point one pixel outwards shows which sign means outside, so the direction in which
  // the side runs does not matter.
  Point outside = line.from;
  Across(side, outside) -= InwardSign(side);
  return SideOfLine(point, line) == SideOfLine(outside, line);
}

}  // namespace

void ComputeCropConfidences(const Tetragon& page, int side_mask, const CropSupport& support, RotatedRect& rect) {
  for (const Side side : kSides) {
    if ((side_mask & SideBit(side)) == 0) continue;
    const auto percent = [&](const Witness& witness) {
      return rect.found ? PercentOnSide(witness, side, page, rect.Angle, support)
                        : PercentWithPoints(witness, side, support.scanned_area);
    };
    const bool shared = support.other_face != nullptr && (support.boundary.mirror_side_mask & SideBit(side)) != 0;
    // The better witness counts, not the sum, since both faces may have seen the same stretch of
    // edge. Sides outside the mask keep their old value, which still enters the overall minimum.
    rect.side_crop_confidence[side] =
        std::max(percent({support.boundary, false}), shared ? percent({*support.other_face, true}) : 0);
  }
  UpdateCropConfidence(rect);
}

void UpdateCropConfidence(RotatedRect& rect) {
  const auto [left, right, top, bottom] = rect.side_crop_confidence;
  rect.CropConfidence = std::min({left, right, top, bottom});
}

bool EvaluateDetectionConfidence(const PageDetectSettings& settings, ImageView image, RotatedRect& rect,
                                 PageBoundary& boundary, const PageBoundary* other_face, Tetragon& use_page) {
  if (!HasEdgePoints(boundary)) return true;
  const PerSide<bool> trusted = JudgeSides(settings.crop, rect);
  const auto trusted_count = std::ranges::count_if(kSides, [&](Side side) { return trusted[side]; });
  if (trusted_count == Count(kSides)) return false;
  if (trusted_count < settings.crop.min_ok_crop_sides) return true;

  UpdateCropConfidence(rect);
  const Rect margins = InsideMargins(image.size(), MarginsInPixels(settings.offsets, image.resolution()));
  for (const Side side : kSides) {
    if (!trusted[side]) AddMarginVertices(side, use_page, margins, boundary);
  }
  for (const Corner corner : kCorners) {
    const Point image_corner = ImageCorners(image.size()).*corner;
    const auto cuts_off = [&](Side side) { return trusted[side] && IsOutsideSide(image_corner, use_page, side); };
    // An image corner joins the outline unless a trusted side cuts it off. With top and left
    // untrusted, the top left corner is added, while the others stay out if they lie beyond the
    // trusted right or bottom.
    if (std::ranges::none_of(kSides, cuts_off)) AddOutlineVertex(boundary, image_corner);
  }
  use_page = FitPageRectangle(settings.skew.passthrough_angle, image.size(), boundary, other_face, rect);
  return false;
}

}  // namespace yelm
