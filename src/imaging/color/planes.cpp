#include "imaging/color/planes.h"

#include "core/arithmetic.h"
#include "core/containers.h"
#include "imaging/channel_dispatch.h"

namespace yelm {
namespace {

template <int kChannels>
YELM_VECTORISED void PickChannel(const uint8_t* __restrict samples, uint8_t* __restrict plane, ptrdiff_t width) {
  for (ptrdiff_t x = 0; x < width; ++x) plane[x] = samples[x * kChannels];
}

template <int kChannels>
YELM_VECTORISED void InterleaveRow(const uint8_t* blue, const uint8_t* green, const uint8_t* red,
                                   uint8_t* __restrict out, ptrdiff_t width) {
  for (ptrdiff_t x = 0; x < width; ++x) {
    const uint8_t pixel[] = {blue[x], green[x], red[x], 0};
    for (int c = 0; c < kChannels; ++c) out[x * kChannels + c] = pixel[c];
  }
}

void MergeRow(const uint8_t* blue, const uint8_t* green, const uint8_t* red, MutableImageView color, int y) {
  WithChannels(color, [&](auto channels) { InterleaveRow<channels>(blue, green, red, color.row(y), color.width()); });
}

// The row of a half-size plane that lies under row `y` of the full size.
const uint8_t* WidenRow(ImageView half, int y, Bytes& widened) {
  const uint8_t* row = half.row(std::min(y / 2, half.height() - 1));
  for (int x = 0; x < Count(widened); ++x) widened[x] = row[std::min(x / 2, half.width() - 1)];
  return widened.data();
}

}  // namespace

ColorPlanes SplitColorPlanes(ImageView color) {
  ColorPlanes planes;
  for (Image& plane : planes) plane = Image::Uninitialised(color.size(), PixelFormat::kGray, color.resolution());
  WithChannels(color, [&](auto channels) {
    for (int y = 0; y < color.height(); ++y) {
      for (int c = 0; c < 3; ++c) PickChannel<channels>(color.row(y) + c % channels, planes[c].row(y), color.width());
    }
  });
  return planes;
}

Image MergeColorPlanes(ImageView blue, ImageView green, ImageView red, PixelFormat format) {
  Image color = Image::Uninitialised(green.size(), format, green.resolution());
  for (int y = 0; y < color.height(); ++y) MergeRow(blue.row(y), green.row(y), red.row(y), color, y);
  return color;
}

Image MergeColorPlanesHalfChroma(ImageView blue, ImageView green, ImageView red, PixelFormat format) {
  if (blue.empty() || red.empty()) return MergeColorPlanes(green, green, green, format);
  Image color = Image::Uninitialised(green.size(), format, green.resolution());
  Bytes blue_row(color.width());
  Bytes red_row(color.width());
  for (int y = 0; y < color.height(); ++y) {
    MergeRow(WidenRow(blue, y, blue_row), green.row(y), WidenRow(red, y, red_row), color, y);
  }
  return color;
}

Status AssemblePlaneStrips(std::span<const PlaneStrip> strips, bool bottom_up, MutableImageView color) {
  if (Count(strips) != DivideRoundingUp(color.height(), kPlaneStripRows)) return kInvalidParameter;
  for (int y = 0; y < color.height(); ++y) {
    const PlaneStrip& strip = strips[y / kPlaneStripRows];
    const int row = y % kPlaneStripRows;
    MergeRow(strip.blue.row(row), strip.green.row(row), strip.red.row(row), color,
             bottom_up ? color.height() - 1 - y : y);
  }
  return kOk;
}

}  // namespace yelm
