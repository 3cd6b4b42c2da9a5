/*
 * Turns a page image into black and white in one pass or two, then cuts each barcode again at a
 * level of its own. With two passes, a reduced copy decides what is print, and a full-size pass
 * corrects the enlarged result along its edges. Both kinds go through RunBinarizationPass and hand
 * it a picture mask by reference, which the first pass can fill and the second reuse. Barcodes
 * come last because they overwrite what the passes drew.
 */
#include "binarize/thresholding/page_binarizer.h"

#include "binarize/pictures/picture_detection.h"
#include "imaging/color/level_counts.h"
#include "imaging/drawing/fills.h"
#include "imaging/filters/dither.h"
#include "imaging/geometry/tetragon.h"
#include "imaging/scaling/bitonal_scaling.h"
#include "imaging/scaling/reduction.h"

namespace yelm {
namespace {

// In pixels, for the shorter side. It decides both when one level must do for the whole image and
// when a reduced copy would be too small for a pass of its own.
constexpr int kMinAdaptiveSide = 24;
constexpr int kMaxSecondPassContrast = 120;
constexpr int kNotThresholded = -2;
constexpr int kBarcodeMargin = 8;  // 200ths of an inch

BinarizeThresholds ThresholdsAskedFor(const BinarizeSettings& settings) {
  const int contrast = settings.EdgeThreshold;
  return {settings.BrightnessThreshold, contrast, {contrast, contrast, contrast}};
}

// One adaptive threshold or one of these options is enough to need the full pass. Where this is
// true, picture detection is skipped as well.
bool LeavesNothingToAnalyse(const BinarizeSettings& settings, const BinarizeThresholds& thresholds) {
  return thresholds.is_contrast_fixed() && thresholds.is_brightness_fixed() && !settings.AnalyzeColor &&
         !settings.Do_Adv_Clarity && !settings.DitherDetection && !settings.Smooth_Image;
}

// Empty when there are none.
Image BarcodeMask(ImageView image, std::span<const BarcodeRecord> barcodes) {
  const auto is_known = [](const BarcodeRecord& barcode) { return barcode.type != BarcodeTypeIndex::kUnknown; };
  // One barcode of a known type is enough for a mask, which then covers all of them.
  if (std::ranges::none_of(barcodes, is_known)) return {};
  Image mask(image.size(), PixelFormat::kBitonal, image.resolution(), kWhite);
  for (const BarcodeRecord& barcode : barcodes) FillTetragon(mask, barcode.corners, {kBlack, kBlack, kBlack});
  return mask;
}

// `pictures` is the picture mask of an earlier pass, or empty.
Result<BinarizedPass> RunBinarizationPass(const BinarizerSetup& setup, ImageView image, const PageContext& context,
                                          const BinarizeThresholds& thresholds, Image& pictures) {
  const Image undithered = setup.binarize.DitherDetection ? SmoothMarkedBlocks(image) : Image();
  // `image` is a view of `undithered` from here on, so that copy has to live until the function
  // returns.
  if (!undithered.empty()) image = undithered;
  // A mask handed in is kept, so the full-size pass does not repeat what was detected on the
  // reduced image. The caller gets a new mask back through the reference.
  if (setup.binarize.IgnorePictures && pictures.empty()) {
    const Image barcodes = BarcodeMask(image, context.barcodes);
    pictures = DetectColorObjects(setup.color_objects, context.outline, image, {.barcodes = barcodes}).mask;
  }
  return BinarizeChannels(setup, image, {context.outline, pictures, context.scanner_mask}, thresholds);
}

Result<BinarizedPage> BinarizeInOnePass(const BinarizerSetup& setup, ImageView image, const PageContext& context) {
  const BinarizeSettings& settings = setup.binarize;
  BinarizeThresholds thresholds = ThresholdsAskedFor(settings);
  // An image of 200 x 20 pixels ends here: it is cut at the brightness asked for, or at 128 if
  // that was left open, and reports a contrast of 255.
  if (std::min(image.width(), image.height()) < kMinAdaptiveSide) {
    if (!thresholds.is_brightness_fixed()) thresholds.brightness = 128;
    thresholds.contrast = 255;
    return BinarizedPage{ThresholdImage(image, thresholds.brightness), thresholds};
  }
  if (LeavesNothingToAnalyse(settings, thresholds)) {
    const GradientThresholds fixed{EdgeLevelToGradientThreshold(thresholds.contrast), thresholds.brightness,
                                   settings.AlphaStrength};
    YELM_ASSIGN(Image bitonal, BinarizeColorByGradient(image, settings.gray_weights, fixed));
    return BinarizedPage{std::move(bitonal), thresholds};
  }
  Image pictures;
  YELM_ASSIGN(BinarizedPass pass, RunBinarizationPass(setup, image, context, thresholds, pictures));
  return BinarizedPage{std::move(pass.bitonal), pass.thresholds};
}

// Brings the outline, the barcodes and the scanner mask to the scale of the reduced image, as the
// pass takes them all in the pixels of the image it is given. `pictures` comes back at the reduced
// size too.
Result<BinarizedPass> RunReducedPass(const BinarizerSetup& setup, ImageView image, const PageContext& context,
                                     int factor, Image& pictures) {
  // RedrawEdges reads row y / factor for each full-size row, so a partial block at the end needs a
  // row of its own: 1001 rows at factor 2 need 501.
  YELM_ASSIGN(const Image reduced, DownscaleImageByInteger(image, factor, PartialBlocks::kKeep));
  Image scanner_mask;
  if (!context.scanner_mask.empty()) {
    YELM_ASSIGN(scanner_mask, ReduceBitonalByInteger(context.scanner_mask, factor));
  }
  BarcodeResults barcodes(context.barcodes.begin(), context.barcodes.end());
  for (BarcodeRecord& barcode : barcodes) ScaleTetragon(barcode.corners, 1.0 / factor, 1.0 / factor);
  // Holds views of `barcodes` and `scanner_mask`, which therefore must outlive the pass. The
  // barcodes are copies, so scaling them leaves the caller's context as it was.
  PageContext reduced_context{context.outline, barcodes, scanner_mask};
  ScaleTetragon(reduced_context.outline, 1.0 / factor, 1.0 / factor);
  return RunBinarizationPass(setup, reduced, reduced_context, ThresholdsAskedFor(setup.binarize), pictures);
}

Result<Image> EnlargedLike(ImageView reduced, int factor, ImageView image) {
  YELM_ASSIGN(Image enlarged, EnlargeBitonalByInteger(reduced, factor));
  // Enlarging whole blocks can overshoot: 1001 columns become 501 at factor 2 and then 1002, of
  // which the last is cut off here.
  enlarged.CropInPlace(image.bounds());
  enlarged.set_resolution(image.resolution());
  return enlarged;
}

// Noise is stronger at full size. The raised contrasts are fixed for that pass, like those a host gives.
BinarizeThresholds RaisedForFullSize(BinarizeThresholds thresholds, int delta) {
  const auto raise = [&](int& contrast) { contrast = std::min(contrast + delta, kMaxSecondPassContrast); };
  raise(thresholds.contrast);
  for (int& contrast : thresholds.channel_contrasts) {
    // A channel without a fixed contrast keeps its value. With a delta of 30, a fixed 70 becomes
    // 100, and a fixed 100 stops at 120.
    if (EdgeSensitivity{contrast}.is_fixed()) raise(contrast);
  }
  return thresholds;
}

// Only where both passes saw an edge: the reduced one knows what is print, the other where exactly it ends.
void RedrawEdges(ImageView reduced_decisions, int factor, ImageView decisions, MutableImageView bitonal) {
  for (int y = 0; y < bitonal.height(); ++y) {
    const uint8_t* reduced_row = reduced_decisions.row(y / factor);
    const uint8_t* row = decisions.row(y);
    for (int block = 0; block < reduced_decisions.width(); ++block) {
      // Either side of an edge in the reduced pass opens the block. At factor 2, block 7 covers
      // columns 14 and 15, and a pixel there that the full-size pass finds away from edges keeps
      // its enlarged value.
      if (reduced_row[block] == kAwayFromEdges) continue;
      for (int x = block * factor; x < std::min((block + 1) * factor, bitonal.width()); ++x) {
        if (row[x] == kDarkSideOfEdge) SetBlack(bitonal.row(y), x);
        if (row[x] == kLightSideOfEdge) SetWhite(bitonal.row(y), x);
      }
    }
  }
}

Result<BinarizedPage> BinarizeInTwoPasses(BinarizerSetup setup, ImageView image, const PageContext& context,
                                          int factor) {
  Image pictures;
  YELM_ASSIGN(const BinarizedPass reduced, RunReducedPass(setup, image, context, factor, pictures));
  YELM_ASSIGN(Image bitonal, EnlargedLike(reduced.bitonal, factor, image));
  // The mask was made on the reduced image. It has to match the full size before the second pass
  // reads it.
  if (!pictures.empty()) {
    YELM_ASSIGN(pictures, EnlargedLike(pictures, factor, image));
  }
  // `setup` was taken by value, so these changes reach the second pass only.
  setup.binarize.Smooth_Image = true;
  setup.binarize.Protect_Small_Text = false;
  const BinarizeThresholds raised = RaisedForFullSize(reduced.thresholds, setup.binarize.Enhanced_Run_Contrast_Delta);
  YELM_ASSIGN(const BinarizedPass full, RunBinarizationPass(setup, image, context, raised, pictures));
  RedrawEdges(reduced.decisions, factor, full.decisions, bitonal);
  // The page is the enlarged first result with its edges redrawn. Of the second pass only the
  // decisions and the thresholds are used, not its own bitonal image.
  return BinarizedPage{std::move(bitonal), full.thresholds};
}

// Calls `visit` with the position and level of each pixel of a barcode whose outline is moved inwards by `margin`.
template <typename Visit>
void ForEachBarcodePixel(ImageView image, const BarcodeRecord& barcode, int margin, Visit visit) {
  const Tetragon outline = SetTetragonShrunk(barcode.corners, margin, image.x_dpi());
  // The limit must not fall below 0 for an image of one row, because RowsInside clamps between 0
  // and this value.
  const Span rows = RowsInside(outline, std::max(image.height() - 2, 0));
  for (int y = rows.first; y <= rows.last; ++y) {
    const Span columns = ColumnsInside(outline, y, image.width() - 1);
    for (int x = columns.first; x <= columns.last; ++x) {
      visit(x, y, image.is_gray() ? image.row(y)[x] : kAnalysisWeights.GrayOf(image.pixel(x, y)));
    }
  }
}

// Half way between the darkest and the brightest sixteenth of its pixels.
int BarcodeThreshold(ImageView image, const BarcodeRecord& barcode) {
  LevelCounts histogram{};
  ForEachBarcodePixel(image, barcode, kBarcodeMargin, [&](int, int, uint8_t level) { ++histogram[level]; });
  // 1600 pixels give 99 here, for both ends of the histogram. If the levels found are 40 and 200,
  // the cut is at 120.
  const int64_t skipped = TotalOf(histogram) / 16 - 1;
  return (LowLevelAfter(histogram, skipped).value_or(kBlack) + HighLevelAfter(histogram, skipped).value_or(kWhite)) / 2;
}

void RedrawBarcode(ImageView image, const BarcodeRecord& barcode, MutableImageView bitonal) {
  // A stored threshold of 0 means that none is known. The level is then measured within the shrunk
  // outline, while the redrawing reaches beyond the outline by the same margin. A pixel exactly at
  // the threshold turns white.
  const int threshold = barcode.threshold != 0 ? barcode.threshold : BarcodeThreshold(image, barcode);
  ForEachBarcodePixel(image, barcode, -kBarcodeMargin, [&](int x, int y, uint8_t level) {
    (level >= threshold ? SetWhite : SetBlack)(bitonal.row(y), x);
  });
}

}  // namespace

Result<Image> BinarizeColorByGradient(ImageView image, GrayWeights weights, const GradientThresholds& thresholds) {
  // The weights have no effect on an image that is grey already.
  if (image.is_gray()) return BinarizeByGradient(image, thresholds);
  YELM_ASSIGN(const Image gray, ConvertImageToGray(image, weights));
  return BinarizeByGradient(gray, thresholds);
}

Result<BinarizedPage> BinarizePageImage(const BinarizerSetup& setup, ImageView image, const PageContext& context) {
  if (image.is_bitonal()) {
    // A bitonal image is copied as it is: no setting applies to it, and its barcodes are not
    // redrawn.
    constexpr int kNone = kNotThresholded;
    return BinarizedPage{CopyImageRecord(image), {kNone, kNone, {kNone, kNone, kNone}}};
  }
  // 200 and 300 dpi give a factor of 2, 600 dpi gives 3 and 1200 dpi gives 5. At factor 2 a
  // shorter side of 47 pixels would shrink to 23, so such an image gets one pass, while 48 is
  // enough for two.
  const int factor = std::max(image.x_dpi() / 300, 1) + 1;
  const bool two_passes =
      setup.binarize.Enhance_Binarization && std::min(image.width(), image.height()) / factor >= kMinAdaptiveSide;
  YELM_ASSIGN(BinarizedPage page, two_passes ? BinarizeInTwoPasses(setup, image, context, factor)
                                             : BinarizeInOnePass(setup, image, context));
  // Reads the levels from the image as it came in, not from a smoothed or reduced copy.
  for (const BarcodeRecord& barcode : context.barcodes) RedrawBarcode(image, barcode, page.bitonal);
  return page;
}

}  // namespace yelm
