#include "pagedetect/edges/shadow_skipping.h"

#include <algorithm>
#include <climits>

#include "pagedetect/background/level_statistics.h"
#include "pagedetect/side_frame.h"

namespace yelm {
namespace {

constexpr int kBlockSide = 3;
constexpr int kToleratedBrighterBlocks = 2;

int BlockSum(ImageView image, PixelPoint centre, int channel) {
  int sum = 0;
  for (int y = centre.y - 1; y <= centre.y + 1; ++y) {
    for (int x = centre.x - 1; x <= centre.x + 1; ++x) sum += image.pixel(x, y)[channel];
  }
  return sum;
}

// `sum_at` takes a distance inwards from the edge. 0 without a shadow.
template <typename SumAt>
int MeasureShadowWidth(SumAt sum_at, int step, int reach, int least_rise) {
  const int outside = sum_at(-step);
  int darkest = outside;
  int brighter_blocks = 0;
  for (int distance = step; distance < reach; distance += step) {
    const int sum = sum_at(distance);
    if (sum < darkest) {
      darkest = sum;
    } else if (sum > darkest + least_rise) {
      return distance - step;
    } else if (sum > outside && ++brighter_blocks > kToleratedBrighterBlocks) {
      break;
    }
  }
  return 0;
}

}  // namespace

int SkipShadow(ImageView image, const ShadowSettings& settings, Side side, int line, int edge) {
  const int step = std::max(settings.Shadow_Step, kBlockSide);
  const int reach = UnitsToPixels(settings.Shadow_Dist, image.y_dpi());
  const int length = LengthAcross(side, image.size());
  const Span with_room =
      IsNearSide(side) ? Span{step + 2, length - step - reach - 1} : Span{reach + step + 1, length - step - 2};
  const Span lines = {1, LengthAlong(side, image.size()) - 2};
  if (image.is_bitonal() || reach <= step || !with_room.Contains(edge) || !lines.Contains(line)) return edge;

  int width = INT_MAX;
  for (int channel = 0; channel < LevelChannels(image) && width > 0; ++channel) {
    const auto sum_at = [&](int distance) {
      return BlockSum(image, PixelAtSide(side, line, edge + InwardSign(side) * distance), channel);
    };
    width = std::min(width, MeasureShadowWidth(sum_at, step, reach, Square(kBlockSide) * settings.Shadow_Diff));
  }
  return edge + InwardSign(side) * width;
}

void SkipShadowOnSidePoints(ImageView image, const ShadowSettings& settings, Side side, std::span<EdgePoint> points) {
  for (EdgePoint& point : points) {
    if (point.label < 0) continue;
    Across(side, point) =
        SkipShadow(image, settings, side, TruncToInt(Along(side, point)), TruncToInt(Across(side, point)));
  }
}

}  // namespace yelm
