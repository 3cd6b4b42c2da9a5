/*
 * Scores how straight the edges of the thick lines run and how equally long the four labels are.
 * Each edge is first fitted as a whole, to check that it lies near the diagonal and to get its
 * slope. Then short segments of it are fitted along both axes and in four turns, and the extremes
 * over all of them become the angle spread and the line distance. The slopes of the first and last
 * edge correct the label widths for skew, and the worst of three scores is the result.
 */
#include "barcode/health/rollers.h"

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/geometry/measures.h"
#include "imaging/turning/point_turns.h"
#include "pagegeom/fits/robust_fit.h"

namespace yelm {
namespace {

constexpr double kDiagonal = 45;  // degrees
constexpr double kLargestTilt = 22.5;
constexpr int kFitsPerSegment = 8;  // four turns, and both axes

using Points = std::span<const PixelPoint>;

struct SegmentFit {
  double slope;
  double degrees;   // from 0 to 90
  double distance;  // within which the usable share of the points lies
};

std::optional<SegmentFit> FitHealthLineSegment(Points points, int usable_percentage) {
  const int count = Count(points);
  const RobustLine line = FitRobustLine(points, count / 4, std::max(2, count / 400));
  if (!line.found) return std::nullopt;
  Vector<double> distances;
  for (const PixelPoint point : points) {
    distances.push_back(ComputePointLineDistance({0, line.At(0)}, {1000, line.At(1000)}, ToPoint(point)));
  }
  // For 90 percent of 200 points this is index 180, so the farthest points do not count. At 100
  // percent it would lie past the end, hence the cap.
  const auto usable = distances.begin() + std::min(MulDiv(usable_percentage, count, 100), count - 1);
  std::ranges::nth_element(distances, usable);
  const double degrees = std::atan(line.slope) * 180 / kPi;
  // Quarter turns do not change this angle: a line at 50 degrees that is turned to -40 gives 50
  // again.
  return SegmentFit{line.slope, degrees < 0 ? degrees + 90 : degrees, *usable};
}

struct Straightness {
  int fits = 0;
  // Both angles start at the far end of their range, so that the first fit sets them. Without a
  // fit the spread would be -90, which is why MeasureHealthTargetRollers asks for at least one.
  double smallest_angle = 90;
  double largest_angle = 0;
  double largest_distance = 0;  // pixels

  void Add(double degrees, double distance) {
    ++fits;
    smallest_angle = std::min(smallest_angle, degrees);
    largest_angle = std::max(largest_angle, degrees);
    largest_distance = std::max(largest_distance, distance);
  }
};

Vector<PixelPoint> RotateEdgePoints(Vector<PixelPoint> points, Turn turn, Size image) {
  for (PixelPoint& point : points) point = MapIntPointQuarterTurn(point, turn, image);
  // Half a turn leaves the points running from right to left. Reversed, they run left to right
  // again, and the segments are laid out from the other end of the edge.
  if (turn == Turn::kQuarter || turn == Turn::kHalf) std::ranges::reverse(points);
  return points;
}

// Fitting both ways round keeps the result from depending on which axis the rollers disturb.
void FitSegments(const HealthSettings& settings, int dpi, Points points, Straightness& straightness) {
  // At least 1, or the loop below would not end.
  const int step = std::max(1, ScaleToResolution(settings.Step, dpi, kHealthReferenceDpi));
  const int length = std::min(ScaleToResolution(settings.SegmentLength, dpi, kHealthReferenceDpi), Count(points));
  Vector<PixelPoint> swapped(points.begin(), points.end());
  for (PixelPoint& point : swapped) std::swap(point.x, point.y);
  for (int start = 0; start < Count(points); start += step) {
    const auto fit = [&](Points all) {
      // Late segments are moved back to keep their full length: with 1000 points, a length of 400
      // and a step of 250, they start at 0, 250, 500 and 600.
      return FitHealthLineSegment(all.subspan(std::min(start, Count(all) - length), length), settings.UsablePercentage);
    };
    if (const auto rows = fit(points)) straightness.Add(rows->degrees, rows->distance);
    // With the axes swapped, a line at 50 degrees shows as 40, so the complement is taken.
    if (const auto columns = fit(swapped)) straightness.Add(90 - columns->degrees, columns->distance);
  }
}

Straightness MeasureStraightness(const HealthSettings& settings, ImageView image, const ThickLines& lines) {
  Straightness straightness;
  for (int quarters = 0; quarters < 4; ++quarters) {
    for (const Vector<PixelPoint>& edge : lines.edges) {
      FitSegments(settings, image.x_dpi(), RotateEdgePoints(edge, TurnOf(quarters), image.size()), straightness);
    }
  }
  return straightness;
}

// The slope of the line next to a label shows how far the page was skewed there.
void MeasureStretch(const PerSide<double>& widths, double first_slope, double last_slope, HealthResults& results) {
  const auto corrected = [](double width, double slope) {
    // Changes nothing at a slope of 1 or -1; at 1.1 a width of 1000 becomes about 951.
    return width * std::sqrt(2.0) / std::sqrt(Square(slope) + 1);
  };
  const double top = corrected(widths.top, first_slope);
  // The tilt check in MeasureHealthTargetRollers has kept slopes near 0 out, so this division
  // holds.
  const double right = corrected(widths.right, 1 / first_slope);
  const double bottom = corrected(widths.bottom, last_slope);
  const double left = corrected(widths.left, 1 / last_slope);
  const auto [smallest, largest] = std::minmax({top, right, bottom, left});
  results.RollersVertStretch = (left + right) * 100 / (top + bottom);
  results.RollersStretchSpread = (largest - smallest) * 100 / smallest;
}

int ScoreOf(const HealthSettings& settings, const HealthResults& results) {
  const auto loss = [](double value, double healthy, double scaler) {
    return std::min(std::max(0.0, value - healthy) * scaler, 100.0);
  };
  // The lowest of the three counts. A loss of 10.6 leaves 90 in the first two but 89 in the last,
  // where the fraction is cut after the subtraction.
  return std::min(
      {100 - TruncToInt(loss(results.RollersAngleSpread, settings.MaxHealthyAngleSpread, settings.AngleSpreadScaler)),
       100 - TruncToInt(
                 loss(results.RollersStretchSpread, settings.MaxHealthyStretchSpread, settings.StretchSpreadScaler)),
       TruncToInt(100 - loss(results.RollersMaxLineDist, settings.MaxHealthyDistToLine, settings.LineDistScaler))});
}

}  // namespace

void MeasureHealthTargetRollers(const HealthSettings& settings, ImageView image, const ThickLines& lines,
                                const PerSide<double>& label_widths, HealthResults& results) {
  const bool has_widths = std::ranges::all_of(kSides, [&](Side side) { return label_widths[side] > 0; });
  Vector<double> slopes;
  for (const Vector<PixelPoint>& edge : lines.edges) {
    const std::optional<SegmentFit> whole = FitHealthLineSegment(edge, settings.UsablePercentage);
    if (!whole || !has_widths) {
      results.DataValidStatus = kHealthNoRollerData;
      return;
    }
    // Here and below the empty results stand, which say that the rollers are as bad as can be.
    if (std::abs(whole->degrees - kDiagonal) >= kLargestTilt) return;
    slopes.push_back(whole->slope);
  }
  const Straightness straightness = MeasureStraightness(settings, image, lines);
  if (straightness.fits < std::max(1, kFitsPerSegment * settings.MinSegments)) return;
  results.RollersAngleSpread = straightness.largest_angle - straightness.smallest_angle;
  // Brought to the reference resolution, so that one limit in the settings serves scans of
  // different resolutions.
  results.RollersMaxLineDist = straightness.largest_distance * kHealthReferenceDpi / image.x_dpi();
  MeasureStretch(label_widths, slopes.front(), slopes.back(), results);
  results.Rollers = ScoreOf(settings, results);
}

}  // namespace yelm
