/*
 * Corrects the colours of an image with cubic polynomials read from a profile file.
 * CorrectColorsByPolynomial may smooth the image before or after, and in between replaces pixels
 * through a table that is filled on demand. The table has one entry for each pair of neighbouring
 * levels per channel, and Corrected drops the same bit, so the result does not depend on which
 * pixel fills an entry first.
 */
#include "binarize/color/color_correction.h"

#include <numeric>

#include "core/platform.h"
#include "imaging/filters/convolution.h"

namespace yelm {
namespace {

constexpr int kTableSide = 128;

// The order of the terms is that of the coefficients in a ColorProfile: ten cubic, six quadratic,
// three linear and the constant. Changing it would pair coefficients with the wrong terms.
std::array<double, kCubicTerms> ComputeCubicMonomials(double x, double y, double z) {
  return {x * x * x, x * x * y, x * x * z, x * y * y, x * y * z, x * z * z, y * y * y, y * y * z, y * z * z, z * z * z,
          x * x,     x * y,     x * z,     y * y,     y * z,     z * z,     x,         y,         z,         1};
}

Bgr Corrected(const ColorProfile& profile, const uint8_t* pixel) {
  const auto terms = ComputeCubicMonomials(pixel[kBlue] & ~1, pixel[kGreen] & ~1, pixel[kRed] & ~1);
  Bgr color{};
  for (const int channel : {kBlue, kGreen, kRed}) {
    // The added half makes the later cast round: 99.6 becomes 100.1 and is stored as 100. Results
    // at or below zero leave the channel at 0.
    const double level = std::inner_product(terms.begin(), terms.end(), profile[channel].begin(), 0.0) + 0.5;
    if (level > 0) color[channel] = static_cast<uint8_t>(std::min(level, 255.0));
  }
  return color;
}

// A page has only a small part of the table's two million colours, so entries are computed as they are met.
void ApplyColorLut(const ColorProfile& profile, MutableImageView image) {
  struct Entry {
    Bgr color{};
    bool filled = false;
  };
  Vector<Entry> table(kTableSide * kTableSide * kTableSide);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      uint8_t* pixel = image.pixel(x, y);
      // Blue 200, green 101 and red 50 become 100, 50 and 25, and so entry (100 * 128 + 50) * 128
      // + 25 = 1644825.
      Entry& entry = table[(pixel[kBlue] / 2 * kTableSide + pixel[kGreen] / 2) * kTableSide + pixel[kRed] / 2];
      if (!entry.filled) entry = {Corrected(profile, pixel), true};
      std::ranges::copy(entry.color, pixel);
    }
  }
}

}  // namespace

Result<ColorProfile> LoadColorProfile(const char* path) {
  const File file = OpenFile(path, "rb");
  if (!file) return kCannotOpen;
  ColorProfile profile{};
  int32_t trailer = 0;
  // The coefficients are read as raw doubles in the machine's own layout, 3 * 20 * 8 = 480 bytes,
  // and four more bytes must follow.
  if (std::fread(&profile, sizeof profile, 1, file.get()) != 1 ||
      std::fread(&trailer, sizeof trailer, 1, file.get()) != 1)
    return kBadFile;
  return profile;
}

Status CorrectColorsByPolynomial(const ColorProfile& profile, Image& image, CorrectionSmoothing smoothing) {
  if (!image.is_color()) return kOk;
  if (smoothing == CorrectionSmoothing::kBefore) {
    YELM_ASSIGN(image, Convolve3x3(image));
  }
  ApplyColorLut(profile, image);
  // By now the image is already corrected, so a caller that sees this smoothing fail must not
  // simply run the correction again on the same image.
  if (smoothing == CorrectionSmoothing::kAfter) {
    YELM_ASSIGN(image, Convolve3x3(image));
  }
  return kOk;
}

}  // namespace yelm
