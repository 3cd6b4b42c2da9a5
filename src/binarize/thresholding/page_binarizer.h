// The binarization engine, for pages and for the images that the readers cut out of them.
#pragma once

#include <span>

#include "binarize/thresholding/channel_threshold.h"
#include "binarize/thresholding/gradient_threshold.h"
#include "records/barcodes.h"

namespace yelm {

// What is known of an image before it is binarized.
struct PageContext {
  Tetragon outline{};  // thresholds are derived from its inside, and applied to the whole image
  std::span<const BarcodeRecord> barcodes = {};  // each is cut at one level of its own, which keeps the bars' widths
  ImageView scanner_mask = {};                   // white on the scanner's background
};

struct BinarizedPage {
  Image bitonal;
  BinarizeThresholds thresholds;  // those of the last pass; all -2 when the image was bitonal already
};

// The quick way for a grey or colour image: fixed thresholds and no analysis.
Result<Image> BinarizeColorByGradient(ImageView image, GrayWeights weights, const GradientThresholds& thresholds);

Result<BinarizedPage> BinarizePageImage(const BinarizerSetup& setup, ImageView image, const PageContext& context);

}  // namespace yelm
