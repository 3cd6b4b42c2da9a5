#include "text/text_image.h"

#include "records/index_image.h"

namespace yelm {
namespace {

bool IsBarcode(uint8_t label) { return label != kNoLabel && (label & kBarcodeLabel) != 0; }

Image WithoutLabels(ImageView page, ImageView index_image, auto is_unwanted) {
  Image text = CopyImageRecord(page);
  if (!index_image.is_gray()) return text;
  const Rect labelled = page.bounds().ClippedTo(index_image.bounds());
  for (int y = 0; y <= labelled.bottom; ++y) {
    const uint8_t* labels = index_image.row(y);
    uint8_t* row = text.row(y);
    for (int start = 0; start <= labelled.right; start += 8) {
      if (row[start / 8] == kWhite) continue;
      for (int x = start; x <= std::min(start + 7, labelled.right); ++x) {
        if (is_unwanted(labels[x])) SetWhite(row, x);
      }
    }
  }
  return text;
}

}  // namespace

Image WithoutBarcodes(ImageView page, ImageView index_image) { return WithoutLabels(page, index_image, IsBarcode); }

Image WithoutBarcodesAndLines(ImageView page, ImageView index_image) {
  return WithoutLabels(page, index_image, [](uint8_t label) { return IsBarcode(label) || label == kGraphicLineLabel; });
}

Image WithoutGraphics(ImageView page, ImageView index_image) {
  return WithoutLabels(page, index_image, [](uint8_t label) {
    // The two high bits hold the kind of picture, and the others what was found there.
    const bool is_picture = label >= 64 && label < 192;
    return IsBarcode(label) || is_picture || (label & 63) == kGraphicLineLabel;
  });
}

}  // namespace yelm
