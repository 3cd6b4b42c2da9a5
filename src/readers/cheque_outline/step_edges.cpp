/*
 * Marks where the colour changes on the way out of a cheque across one of its sides. Colour
 * distances between outward neighbours are computed first, then each is weighed against the
 * distances just inside it, and the responses are stretched over their own range before `level`
 * cuts them into black and white. Since the range comes from the band itself, the same level suits
 * strong and faint contrasts.
 */
#include "readers/cheque_outline/step_edges.h"

#include <cmath>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "imaging/color/color_distance.h"

namespace yelm {
namespace {

constexpr double kMinResponseRange = 1;

class Field {
 public:
  // The leading size_t makes the product wide before the height comes in, so it cannot overflow an
  // int.
  explicit Field(Size size) : width_(size.width), values_(size_t{1} * size.width * size.height) {}

  double& operator()(int x, int y) { return values_[y * width_ + x]; }
  double operator()(int x, int y) const { return values_[y * width_ + x]; }

 private:
  int width_;
  Vector<double> values_;
};

PixelPoint OutwardStep(Side side) {
  const int sign = IsNearSide(side) ? -1 : 1;
  return IsVertical(side) ? PixelPoint{sign, 0} : PixelPoint{0, sign};
}

// From each pixel to its outward neighbour.
Field ColorDistances(ImageView image, std::span<const Span> band, PixelPoint outward) {
  Field distances(image.size());
  // The border is left out so that every pixel visited has an outward neighbour.
  for (int y = 1; y < image.height() - 1; ++y) {
    for (int x = band[y].first + 1; x < band[y].last - 1; ++x) {
      distances(x, y) =
          ComputeLuvDistance(ColorAt(image.pixel(x, y)), ColorAt(image.pixel(x + outward.x, y + outward.y)));
    }
  }
  return distances;
}

// By how much the step at a pixel, which must be two pixels long, exceeds all those just inside it.
double StepResponse(const Field& distances, int x, int y, PixelPoint outward) {
  const auto at = [&](int inwards, int along) {
    return distances(x - inwards * outward.x + along * outward.y, y - inwards * outward.y + along * outward.x);
  };
  // A distance of 9 with neighbours of 2 and 6 along the side counts as 6, and a lone speck
  // between zeros as 0.
  const double step = std::min(at(0, 0), std::max(at(0, -1), at(0, 1)));
  // If the greatest distance in the two rows inside is 4, that 6 leaves a response of 2. Texture
  // inside as strong as the step leaves 0.
  return std::max(0.0, step - std::max({at(1, -1), at(1, 0), at(1, 1), at(2, -1), at(2, 0), at(2, 1)}));
}

// How far from each border a response can be had.
PerSide<int> ResponseMargins(Side side) {
  // These match the reach of StepResponse: two pixels inwards, one to either side along the line,
  // none outwards.
  PerSide<int> margins{1, 1, 1, 1};
  margins[side] = 0;
  margins[Opposite(side)] = 2;
  return margins;
}

}  // namespace

Image BuildColorEdgeMap(ImageView image, Side side, std::span<const Span> band, int level) {
  const PixelPoint outward = OutwardStep(side);
  const Field distances = ColorDistances(image, band, outward);
  const PerSide<int> margins = ResponseMargins(side);
  Field responses(image.size());
  double weakest = HUGE_VAL;
  double strongest = 0;
  for (int y = margins.top; y < image.height() - margins.bottom; ++y) {
    for (int x = band[y].first + margins.left; x < band[y].last - margins.right; ++x) {
      responses(x, y) = StepResponse(distances, x, y, outward);
      weakest = std::min(weakest, responses(x, y));
      strongest = std::max(strongest, responses(x, y));
    }
  }

  Image edges(image.size(), PixelFormat::kBitonal, image.resolution(), kWhite);
  const double range = strongest - weakest;
  // Stretching so small a range would turn noise into edges. An empty band ends here too, as
  // `weakest` is still infinite.
  if (range <= kMinResponseRange) return edges;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = band[y].first; x < band[y].last; ++x) {
      const double strength = (responses(x, y) - weakest) / range;
      // The strongest response maps to 0 and the weakest to kWhite, so a higher level admits
      // fainter steps.
      if (static_cast<uint8_t>(TruncToInt((1 - strength) * kWhite)) < level) SetBlack(edges.row(y), x);
    }
  }
  return edges;
}

}  // namespace yelm
