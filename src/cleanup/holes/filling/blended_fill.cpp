/*
 * Paints a disc pixel by pixel with a mix of a plain colour and the texture found just outside it.
 * Each pixel first gets the plain colour, then looks outwards along its own ray for a pixel that
 * matches an allowed colour, and takes on more of it the nearer it lies to the rim. If none
 * matches, the plain colour stays.
 */
#include "cleanup/holes/filling/blended_fill.h"

#include <cmath>

#include "core/arithmetic.h"
#include "imaging/channel_dispatch.h"

namespace yelm {
namespace {

const LocalColor* FindMatchingColor(ImageView image, PixelPoint at, const LocalColors& colors, ColorSet allowed) {
  if (!image.bounds().Contains(at.x, at.y)) return nullptr;
  for (int i = 0; i < Count(colors); ++i) {
    if (allowed[i] && colors[i].Matches(image, at)) return &colors[i];
  }
  return nullptr;
}

}  // namespace

void BlendRoundHole(MutableImageView image, Disc disc, const LocalColors& colors, const BackgroundChoice& choice,
                    int scatter, Random& random) {
  const int channels = ColorChannelsOf(image);
  const int rim = disc.radius + 1;
  const auto paint = [&](int x, int y) {
    int base = choice.main_color;
    ColorSet allowed = choice.used;
    if (choice.split) {
      base = choice.split->At(ToPoint({x, y})) > 0 ? 0 : 1;
      allowed.reset(1 - base);
    }
    uint8_t* pixel = image.pixel(x, y);
    std::copy_n(colors[base].color.begin(), channels, pixel);

    const Point offset = ToPoint({x, y}) - ToPoint(disc.centre);
    const double distance = std::sqrt(Square(offset.x) + Square(offset.y));
    // The centre has no direction to look in, and the division below needs a distance above zero.
    if (distance == 0) return;
    const auto beyond_rim = [&](int centre, double along) {
      return centre + RoundToInt(rim / distance * along) + (along >= 0 ? 1 : -1) * random.Below(scatter);
    };
    const PixelPoint source{beyond_rim(disc.centre.x, offset.x), beyond_rim(disc.centre.y, offset.y)};
    const LocalColor* match = FindMatchingColor(image, source, colors, allowed);
    for (int channel = 0; match != nullptr && channel < channels; ++channel) {
      const double texture = image.pixel(source.x, source.y)[channel];
      // With a rim of 10 and a distance of 5, a texture of 200 and a matched colour of 220 give
      // (1000 + 1100) / 10 = 210.
      pixel[channel] = ClampToByte(TruncToInt((texture * distance + match->color[channel] * (rim - distance)) / rim));
    }
  };

  const auto [cx, cy] = disc.centre;
  const Span rows = Span{cy - disc.radius, cy + disc.radius}.ClippedTo(image.bounds().rows());
  for (int y = rows.first; y <= rows.last; ++y) {
    // The rows lie within the radius of the centre, so the root is not taken of a negative number.
    const int half_chord = RoundToInt(std::sqrt(Square<double>(disc.radius) - Square<double>(y - cy)));
    const Span columns = Span{cx - half_chord, cx + half_chord}.ClippedTo(image.bounds().columns());
    for (int x = columns.first; x <= columns.last; ++x) paint(x, y);
  }
}

}  // namespace yelm
