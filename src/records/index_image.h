// The index image has a label for each pixel of the page, with which the modules mark what they found there.
#pragma once

#include "core/attribute_store.h"
#include "records/image_keys.h"

namespace yelm {

inline constexpr uint8_t kInkLabel = 0;  // black after binarization
inline constexpr uint8_t kScannerBackgroundLabel = 2;
inline constexpr uint8_t kSpeckLabel = 3;  // removed
inline constexpr uint8_t kGraphicLineLabel = 4;
inline constexpr uint8_t kTextLineLabel = 8;
inline constexpr uint8_t kBarcodeLabel = 32;    // plus its type, on the black of a barcode
inline constexpr uint8_t kPatchCodeLabel = 45;  // likewise
inline constexpr uint8_t kBarcodeSpaceLabel = 63;
inline constexpr uint8_t kNoLabel = 255;

// Inside a picture, one of the two high bits is set above the label.
inline constexpr uint8_t kLabelBits = 0x3F;
inline constexpr uint8_t kDarkPictureBit = 0x40;
inline constexpr uint8_t kLightPictureBit = 0x80;

constexpr bool IsPictureLabel(uint8_t label) {
  return label >= kDarkPictureBit && label <= (kLightPictureBit | kLabelBits);
}
constexpr bool IsBarcodeLabel(uint8_t label) { return label != kNoLabel && (label & kBarcodeLabel) != 0; }

// The stored index image of the current face. When there is none yet, one of the page's size is stored first.
Image& IndexImageOf(AttributeStore& store, ImageView page);

// The image that binarization left beside the page, else the page itself, which need not be bitonal. Null when the
// face has neither.
Image* BitonalImageOf(AttributeStore& store, Face face);

}  // namespace yelm
