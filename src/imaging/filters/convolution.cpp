/*
 * Applies 3 x 3 kernels in one of two ways. Kernels written as types with a static At are compiled
 * into a shared loop over samples, which serves both the blur and the sharpening. Wide grey images
 * are instead blurred in a vertical and a horizontal pass, with slightly different rounding and
 * borders. Each result goes to a separate image, since a kernel still needs the unfiltered
 * neighbours.
 */
#include "imaging/filters/convolution.h"

#include <cstring>

#include "core/arithmetic.h"
#include "core/containers.h"

namespace yelm {
namespace {

constexpr int kCopiedBorder = 2;  // pixels
constexpr int kMinSeparableWidth = 16;

// A kernel gives one sample from pointers to it and to those above and below; `next` is the way to its neighbour.
struct Blur {
  // The weights are 1 2 1, 2 4 2, 1 2 1 and add up to 16, hence the shift by 4. The largest sum,
  // 16 x 255, comes back as 255, so the cast loses nothing. A lone 255 among zeros becomes 1020 >>
  // 4 = 63.
  static uint8_t At(const uint8_t* above, const uint8_t* here, const uint8_t* below, ptrdiff_t next) {
    const auto across = [next](const uint8_t* sample) { return sample[-next] + 2 * sample[0] + sample[next]; };
    return static_cast<uint8_t>((across(above) + 2 * across(here) + across(below)) >> 4);
  }
};

template <int kShift>
struct Sharpen {
  static uint8_t At(const uint8_t* above, const uint8_t* here, const uint8_t* below, ptrdiff_t next) {
    // Equals the sample plus its Laplacian difference divided by 2 to the power of kShift. With
    // shift 1, a sample of 100 among neighbours of 90 gives 6 x 100 - 360 = 240, then 120. Sums
    // lie between -1020 and 2040 for the shifts in use, so 16 bits suffice; the clamp handles
    // results outside 0 to 255.
    const auto sum = static_cast<int16_t>((4 + (1 << kShift)) * *here - *above - *below - here[-next] - here[next]);
    const auto scaled = static_cast<int16_t>(sum >> kShift);
    return static_cast<uint8_t>(std::min<int16_t>(std::max<int16_t>(scaled, kBlack), kWhite));
  }
};

template <typename Kernel>
YELM_VECTORISED void FilterSamples(const uint8_t* above, const uint8_t* here, const uint8_t* below, ptrdiff_t channels,
                                   uint8_t* __restrict out, ptrdiff_t count) {
  // `channels` is the distance to the neighbouring pixel's sample of the same colour, so colours
  // do not mix.
  for (ptrdiff_t i = 0; i < count; ++i) out[i] = Kernel::At(above + i, here + i, below + i, channels);
}

YELM_VECTORISED void CopySpareBytes(const uint8_t* __restrict in, uint8_t* __restrict out, ptrdiff_t width) {
  for (ptrdiff_t i = 0; i < 4 * width; i += 4) out[i + 3] = in[i + 3];
}

template <typename Kernel>
void FilterRow(ImageView image, int y, Span columns, MutableImageView target) {
  // Has to come first: an empty span has no valid pixel to take an address from.
  if (columns.empty()) return;
  const int x = columns.first;
  FilterSamples<Kernel>(image.pixel(x, y - 1), image.pixel(x, y), image.pixel(x, y + 1), image.channels(),
                        target.pixel(x, y), columns.length() * image.channels());
  // The filter has treated the fourth byte as a colour, so the original is put back.
  if (image.format() == PixelFormat::kBgrx) CopySpareBytes(image.pixel(x, y), target.pixel(x, y), columns.length());
}

template <typename Kernel>
Image FilterInterior(ImageView image) {
  Image filtered = Image::Uninitialised(image.size(), image.format(), image.resolution());
  const Rect interior = image.bounds().Grown(-kCopiedBorder, -kCopiedBorder);
  for (int y = 0; y < filtered.height(); ++y) {
    // The new image is uninitialised. Copying the whole row first supplies the border, and the
    // filter then overwrites the interior.
    std::memcpy(filtered.row(y), image.row(y), image.row_bytes());
    if (interior.rows().Contains(y)) FilterRow<Kernel>(image, y, interior.columns(), filtered);
  }
  return filtered;
}

YELM_VECTORISED void BlurThreeRows(const uint8_t* before, const uint8_t* middle, const uint8_t* after,
                                   uint8_t* __restrict out, int count) {
  // Serves both passes: given three rows it blurs vertically, given one row at three successive
  // offsets it blurs horizontally.
  for (int i = 0; i < count; ++i) out[i] = static_cast<uint8_t>((before[i] + 2 * middle[i] + after[i]) >> 2);
}

}  // namespace

Result<Image> Convolve3x3(ImageView image) {
  if (image.is_bitonal()) return kInvalidParameter;
  if (image.is_gray() && image.width() >= kMinSeparableWidth) return Convolve3x3Separable(image);
  return FilterInterior<Blur>(image);
}

Image Convolve3x3Separable(ImageView gray) {
  // From 16 columns on, the stride holds at least two blocks, so the passes below have first,
  // inner and last columns to work on.
  if (gray.width() < kMinSeparableWidth) return CopyImageRecord(gray);
  Image blurred = Image::Uninitialised(gray.size(), gray.format(), gray.resolution());
  // Only whole blocks of eight bytes of a row are blurred; their first and last columns only vertically.
  const int block_columns = blurred.stride() / 8 * 8;
  // The first column to be restored from the source. Width 20 with stride 20 gives 16 block
  // columns, and columns 16 to 19 are copied; width 21 with stride 24 gives 24, and only column 20
  // is.
  const int changed = block_columns < gray.width() ? block_columns : gray.width() - 1;
  Bytes vertical(std::min(block_columns, gray.width()));
  for (int y = 0; y < gray.height(); ++y) {
    uint8_t* out = blurred.row(y);
    if (y == 0 || y == gray.height() - 1) {
      std::memcpy(out, gray.row(y), gray.width());
      continue;
    }
    BlurThreeRows(gray.row(y - 1), gray.row(y), gray.row(y + 1), vertical.data(), Count(vertical));
    // Dropping the fraction a second time can make a sample one level lower than Blur would.
    BlurThreeRows(&vertical[0], &vertical[1], &vertical[2], out + 1, Count(vertical) - 2);
    out[0] = vertical.front();
    out[Count(vertical) - 1] = vertical.back();
    std::copy(gray.row(y) + changed, gray.row(y) + gray.width(), out + changed);
  }
  return blurred;
}

void BlurBox(ImageView image, const Rect& box, MutableImageView target) {
  // A kernel reads one pixel to every side, so the image's outermost pixels are excluded. A box
  // with nothing left paints nothing.
  const Rect inside = box.ClippedTo(image.bounds().Grown(-1, -1));
  for (int y = inside.top; y <= inside.bottom; ++y) FilterRow<Blur>(image, y, inside.columns(), target);
}

Result<Image> SharpenImage3x3(ImageView image, int type) {
  if (image.is_bitonal()) return kInvalidParameter;
  // The template argument is the shift that divides by `type`: 0, 1 and 2 for 1, 2 and 4.
  if (type == 1) return FilterInterior<Sharpen<0>>(image);
  if (type == 2) return FilterInterior<Sharpen<1>>(image);
  if (type == 4) return FilterInterior<Sharpen<2>>(image);
  return kInvalidParameter;
}

}  // namespace yelm
