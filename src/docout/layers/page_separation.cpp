/*
 * Takes a page from raw pixels to its layers. A bitonal page becomes one black layer at once. Any
 * other is padded to whole blocks, searched for text and pictures, brought to colour and then
 * handed to BuildPageLayers. Pages of low resolution, or nearly filled by pictures, stop short of
 * that and are marked to be written whole.
 */
#include "docout/layers/page_separation.h"

#include <bit>

#include "core/arithmetic.h"
#include "docout/layers/paper_white.h"
#include "docout/layers/picture_boxes.h"
#include "imaging/bitonal/black_counts.h"
#include "imaging/color/conversions.h"

namespace yelm {
namespace {

constexpr int kLeastSeparableDpi = 140;
constexpr int kHighResolutionAboveDpi = 350;
constexpr int kMaxPicturePercent = 80;  // of a page that is worth separating
constexpr int kBitonalBlockFactor = 4;

// To whole multiples of `factor`, by repeating the last column and row.
Image Padded(ImageView page, int factor) {
  // A width of 1001 with a factor of 4 becomes 1004.
  const auto padded_length = [&](int length) { return DivideRoundingUp(length, factor) * factor; };
  Image padded({padded_length(page.width()), padded_length(page.height())}, page.format(), page.resolution());
  const int last = page.width() - 1;
  for (int y = 0; y < padded.height(); ++y) {
    uint8_t* row = padded.row(y);
    // Rows below the page repeat its last row, and the columns are then extended from the padded
    // row itself, which fills the corner too.
    std::copy_n(page.row(std::min(y, page.height() - 1)), page.row_bytes(), row);
    for (int x = last + 1; x < padded.width(); ++x) {
      if (page.is_bitonal()) {
        (IsBlack(row, last) ? SetBlack : SetWhite)(row, x);
      } else {
        std::copy_n(padded.pixel(last, y), page.channels(), padded.pixel(x, y));
      }
    }
  }
  return padded;
}

SeparatedPage AsOneBlackLayer(ImageView bitonal) {
  // Image and bitonal page keep their size; only the mask of the layer is padded.
  SeparatedPage page{.image = CopyImageRecord(bitonal), .bitonal = CopyImageRecord(bitonal)};
  page.layers.push_back({.reduction = 3,
                         .rate = 0.003,
                         .foreground = true,
                         .colorImage = SolidColor({}),
                         .maskImage = Padded(bitonal, kBitonalBlockFactor),
                         .maskInverted = true});
  return page;
}

Status AnalysePage(const CompressionProfile& profile, SeparatedPage& page) {
  YELM_ASSIGN(TextAndPictures found, FindTextAndPictures(profile, page.image));
  page.bitonal = std::move(found.bitonal);
  page.picture_mask = std::move(found.pictures.mask);
  page.pictures = PictureBoxes(found.pictures.objects.items, page.image);

  const Image box_mask = MakePictureBoxMask(page.bitonal, page.pictures);
  // In 64 bits, because a page of 4960 by 7016 pixels times 100 exceeds a 32-bit int. The division
  // drops fractions, so 80.9 percent still counts as 80 and is separated.
  page.whole_page = int64_t{CountBlackPixels(box_mask)} * 100 / box_mask.bounds().area() > kMaxPicturePercent;
  page.inverted = DetectInvertedPage(page.bitonal, box_mask);
  // Only after the test, which needs the page as it was binarized. From here on text is black on
  // either kind of page.
  if (page.inverted) InvertImageBytes(page.bitonal);
  return kOk;
}

}  // namespace

Result<SeparatedPage> SeparatePageLayers(const CompressionProfile& profile, ImageView page) {
  if (page.empty()) return kBadSize;
  if (page.x_dpi() < 1 || page.y_dpi() < 1) return kBadResolution;
  if (page.is_bitonal()) return AsOneBlackLayer(page);

  SeparatedPage separated{.image = Padded(page, BlockFactor(profile, page.resolution())),
                          .whole_page = page.x_dpi() < kLeastSeparableDpi};
  // The analysis sees the page in its own format and before the white balance. When it is skipped,
  // the bitonal image and the pictures stay empty.
  if (!separated.whole_page) YELM_TRY(AnalysePage(profile, separated));
  // Must precede the layers, since repainting copies three bytes for each pixel.
  if (page.is_gray()) separated.image = ExpandGrayToColor(separated.image);
  if (profile.paperWhiteBalance) BalancePaperWhite(separated.image);
  if (!separated.whole_page) YELM_TRY(BuildPageLayers(profile, separated));
  return separated;
}

Result<TextAndPictures> FindTextAndPictures(const CompressionProfile& profile, ImageView image) {
  const BinarizeOverrides overrides{.cleanup_slider = profile.binarizeLevel,
                                    .contrast_slider = profile.binarizeLevel,
                                    .ignore_pictures = profile.ignorePictures,
                                    .analyze_color = true,
                                    .dither_detection = true};
  return BinarizeForLayers(image, overrides, image.x_dpi() > kHighResolutionAboveDpi);
}

bool DetectInvertedPage(ImageView bitonal, ImageView box_mask) {
  int64_t black = 0;
  for (int y = 0; y < bitonal.height(); ++y) {
    for (int byte = 0; byte < bitonal.width() / 8; ++byte) {
      // A byte counts only if all its eight pixels lie outside the boxes.
      if (box_mask.row(y)[byte] == kWhite) black += 8 - std::popcount(bitonal.row(y)[byte]);
    }
  }
  const int64_t area = bitonal.bounds().area() - CountBlackPixels(box_mask);
  // Boxes that cover the whole page leave no area to divide by, and the page then passes as not
  // inverted.
  return area > 0 && black * 100 / area > 50;
}

}  // namespace yelm
