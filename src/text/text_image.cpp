/*
 * Copies a one-bit page and whitens the pixels whose byte in the index image carries an unwanted
 * label; the public functions differ only in the labels they pick.
 */
#include "text/text_image.h"

#include "records/index_image.h"

namespace yelm {
namespace {

Image WithoutLabels(ImageView page, ImageView index_image, auto is_unwanted) {
  Image text = CopyImageRecord(page);
  // Without a gray index image the copy keeps everything.
  if (!index_image.is_gray()) return text;
  const Rect labelled = page.bounds().ClippedTo(index_image.bounds());
  for (int y = 0; y <= labelled.bottom; ++y) {
    const uint8_t* labels = index_image.row(y);
    uint8_t* row = text.row(y);
    for (int start = 0; start <= labelled.right; start += 8) {
      // One byte holds eight pixels, so a byte that is already all white needs no look at its
      // labels.
      if (row[start / 8] == kWhite) continue;
      for (int x = start; x <= std::min(start + 7, labelled.right); ++x) {
        if (is_unwanted(labels[x])) SetWhite(row, x);
      }
    }
  }
  return text;
}

}  // namespace

Image WithoutBarcodes(ImageView page, ImageView index_image) {
  return WithoutLabels(page, index_image, IsBarcodeLabel);
}

Image WithoutBarcodesAndLines(ImageView page, ImageView index_image) {
  return WithoutLabels(page, index_image,
                       [](uint8_t label) { return IsBarcodeLabel(label) || label == kGraphicLineLabel; });
}

Image WithoutGraphics(ImageView page, ImageView index_image) {
  return WithoutLabels(page, index_image, [](uint8_t label) {
    // Only the kLabelBits are compared here, so a line label with further bits set counts too,
    // unlike in WithoutBarcodesAndLines.
    return IsBarcodeLabel(label) || IsPictureLabel(label) || (label & kLabelBits) == kGraphicLineLabel;
  });
}

}  // namespace yelm
