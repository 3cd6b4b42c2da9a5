/*
 * Turns a segment of a grey image into the lengths of its dark and light runs. One walk visits the
 * pixels from end to end, and each of the two samplers compares them with a threshold interpolated
 * along the way, then lengthens the last run or opens another. The number of runs alone tells the
 * colour of the last one, so both start with an empty dark run.
 */
#include "barcode/engine/lines/sampling.h"

#include <cstdlib>

namespace yelm::engine {
namespace {

bool IsFlat(const SampledSegment& segment) {
  return std::abs(segment.to.x - segment.from.x) >= std::abs(segment.to.y - segment.from.y);
}

int ThresholdAt(const SampledSegment& segment, PixelPoint at) {
  if (segment.from_threshold == segment.to_threshold) return segment.from_threshold;
  const auto way_from = [&](PixelPoint point) { return segment.to.x - point.x + segment.to.y - point.y; };
  const int whole_way = way_from(segment.from);
  if (whole_way == 0) return segment.from_threshold;
  // With thresholds 100 and 140 over 10 pixels, the middle one gets 140 - 40 * 5 / 10 = 120.
  return segment.to_threshold + (segment.from_threshold - segment.to_threshold) * way_from(at) / whole_way;
}

// Bresenham's walk; `with_corners` adds the pixel that makes each diagonal step two straight ones.
void Walk(const SampledSegment& segment, bool with_corners, auto visit) {
  const int dx = segment.to.x - segment.from.x;
  const int dy = segment.to.y - segment.from.y;
  const PixelPoint x_step{dx < 0 ? -1 : 1, 0};
  const PixelPoint y_step{0, dy < 0 ? -1 : 1};
  const auto [major_step, minor_step] = IsFlat(segment) ? std::pair(x_step, y_step) : std::pair(y_step, x_step);
  const int major = std::max(std::abs(dx), std::abs(dy));
  const int minor = std::min(std::abs(dx), std::abs(dy));

  PixelPoint at = segment.from;
  visit(at);
  // A sideways step is due once the error exceeds 0. For an extent of (4, 2) it goes from -4 to 0
  // to 4, so the second step also moves sideways and puts it back to -4; the fourth does the same
  // and the walk ends exactly on the last pixel.
  for (int step = 0, error = -major; step < major; ++step) {
    at = {at.x + major_step.x, at.y + major_step.y};
    error += 2 * minor;
    if (error > 0) {
      if (with_corners) visit(at);
      at = {at.x + minor_step.x, at.y + minor_step.y};
      error -= 2 * major;
    }
    visit(at);
  }
}

bool OKU_IsIsolatedPixel(const OKU_GrayView& view, PixelPoint at, int threshold) {
  if (!view.IsInterior(at)) return false;
  const bool light = view.Level(at) > threshold;
  int alike = 0;
  for (int y = at.y - 1; y <= at.y + 1; ++y) {
    for (int x = at.x - 1; x <= at.x + 1; ++x) alike += (view.row(y)[x] > threshold) == light ? 1 : 0;
  }
  // The pixel has counted itself, so 1 means that all eight neighbours differ from it.
  return alike == 1;
}

bool EndsLight(const Vector<int>& runs) { return runs.size() % 2 == 0; }

}  // namespace

void OKU_SampleLine(const OKU_GrayView& view, const SampledSegment& segment, Specks specks, Vector<int>& runs) {
  runs.assign(1, 0);
  PixelPoint previous;
  Walk(segment, true, [&](PixelPoint at) {
    const int threshold = ThresholdAt(segment, at);
    const bool light = !view.Contains(at) || view.row(at.y)[at.x] > threshold;
    if (light == EndsLight(runs)) {
      ++runs.back();
    } else if (specks == Specks::kAbsorb && runs.back() == 1 && runs.size() > 1 &&
               OKU_IsIsolatedPixel(view, previous, threshold)) {
      // This pixel has the colour of the run before the speck, so that run takes both: 5, 1
      // becomes 7 and the total length is kept.
      runs.pop_back();
      runs.back() += 2;
    } else {
      runs.push_back(1);
    }
    previous = at;
  });
}

void OKU_SampleLineEroded(const OKU_GrayView& view, const SampledSegment& segment, Vector<int>& runs) {
  runs.assign(1, 0);
  const PixelPoint aside = IsFlat(segment) ? PixelPoint{0, 1} : PixelPoint{1, 0};
  Walk(segment, false, [&](PixelPoint at) {
    const int lightest = std::max(
        {view.Level(at), view.Level({at.x - aside.x, at.y - aside.y}), view.Level({at.x + aside.x, at.y + aside.y})});
    // Pixels on the border count as light whatever their level.
    const bool light = !view.IsInterior(at) || lightest > ThresholdAt(segment, at);
    if (light != EndsLight(runs)) runs.push_back(0);
    ++runs.back();
  });
}

}  // namespace yelm::engine
