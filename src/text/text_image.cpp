#include "text/text_image.h"

#include "records/index_image.h"

namespace yelm {

Image WithoutBarcodesAndLines(ImageView page, ImageView index_image) {
  Image text = CopyImageRecord(page);
  if (!index_image.is_gray()) return text;
  const Rect labelled = page.bounds().ClippedTo(index_image.bounds());
  for (int y = 0; y <= labelled.bottom; ++y) {
    const uint8_t* labels = index_image.row(y);
    uint8_t* row = text.row(y);
    for (int start = 0; start <= labelled.right; start += 8) {
      if (row[start / 8] == kWhite) continue;
      for (int x = start; x <= std::min(start + 7, labelled.right); ++x) {
        const bool is_barcode = labels[x] != kNoLabel && (labels[x] & kBarcodeLabel) != 0;
        if (is_barcode || labels[x] == kGraphicLineLabel) SetWhite(row, x);
      }
    }
  }
  return text;
}

}  // namespace yelm
