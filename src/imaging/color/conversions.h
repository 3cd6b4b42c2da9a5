// Conversions between bitonal, grey and colour pixels.
#pragma once

#include "core/image.h"

namespace yelm {

// A grey level is the truncated weighted mean of the channels.
struct GrayWeights {
  int blue = 0;
  int green = 0;
  int red = 0;

  constexpr int SumOf(const uint8_t* pixel) const {
    return blue * pixel[kBlue] + green * pixel[kGreen] + red * pixel[kRed];
  }
  constexpr int total() const { return blue + green + red; }
  constexpr uint8_t GrayOf(const uint8_t* pixel) const { return static_cast<uint8_t>(SumOf(pixel) / total()); }
  bool operator==(const GrayWeights&) const = default;
};

// These, and the picks of one channel, are the fast ones.
inline constexpr GrayWeights kLuminanceWeights{1, 7, 2};
inline constexpr GrayWeights kBalancedWeights{4, 7, 5};
inline constexpr GrayWeights kAnalysisWeights{2, 11, 3};

// A grey image is copied. kInvalidParameter: a bitonal image, or weights that are negative or all 0.
Result<Image> ConvertImageToGray(ImageView image, GrayWeights weights);
// Black where the level, by kLuminanceWeights, is below the threshold. A bitonal image is copied.
Image ThresholdImage(ImageView image, int threshold);
// To grey or colour pixels of 0 and 255. The source must be bitonal.
Image ExpandBitonalImage(ImageView bitonal, PixelFormat format = PixelFormat::kGray);
// The source must be grey.
Image ExpandGrayToColor(ImageView gray, PixelFormat format = PixelFormat::kBgr);
// From any format to three or four bytes a pixel.
Image ConvertImageToColor(ImageView image, PixelFormat format = PixelFormat::kBgr);

// Every byte, padding included.
void InvertImageBytes(MutableImageView image);
// The negative, in any format; a spare fourth byte is copied.
Image CopyInvertedPixels(ImageView image);

}  // namespace yelm
