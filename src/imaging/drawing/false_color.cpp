/*
 * Turns data into colours: class codes through a lookup table, and two bitonal images through a
 * comparison of each pixel.
 */
#include "imaging/drawing/false_color.h"

namespace yelm {
namespace {

// Codes without an entry keep the zeroes of the initialiser, which is black. Bytes are in blue,
// green, red order, so code 4 is red.
constexpr std::array<Bgr, 256> kClassColors = [] {
  std::array<Bgr, 256> colors{};
  colors[2] = {128, 128, 128};
  colors[3] = {255, 255, 0};
  colors[4] = {0, 0, 255};
  colors[8] = {255, 0, 0};
  colors[12] = {255, 0, 255};
  colors[16] = {0, 255, 0};
  colors[255] = {255, 255, 255};
  return colors;
}();

}  // namespace

Image RenderClassMapImage(ImageView classes) {
  // Starting uninitialised is sound only because the loops write all pixels.
  Image picture = Image::Uninitialised(classes.size(), PixelFormat::kBgr, classes.resolution());
  for (int y = 0; y < picture.height(); ++y) {
    uint8_t* out = picture.row(y);
    for (int x = 0; x < picture.width(); ++x) out = std::ranges::copy(kClassColors[classes.row(y)[x]], out).out;
  }
  return picture;
}

void RenderBitonalDifference(MutableImageView color, ImageView first, ImageView second, Bgr where_first_is_white,
                             Bgr where_first_is_black) {
  for (int y = 0; y < first.height(); ++y) {
    for (int x = 0; x < first.width(); ++x) {
      const bool black = IsBlack(first.row(y), x);
      // Equal pixels keep what the picture already shows, so the colours lie over existing
      // content.
      if (black == IsBlack(second.row(y), x)) continue;
      std::ranges::copy(black ? where_first_is_black : where_first_is_white, color.pixel(x, y));
    }
  }
}

}  // namespace yelm
