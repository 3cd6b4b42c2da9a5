// What the linear engine and the patch reader find on one bitonal image, on its way to the side's results.
#pragma once

#include "records/barcodes.h"

namespace yelm {

struct LinearBarcodeResult {
  BarcodeTypeIndex type = BarcodeTypeIndex::kUnknown;
  String text;
  PixelPoint anchor;                                            // on or just before the leftmost or topmost bar
  BarcodeOrientation direction = BarcodeOrientation::kUnknown;  // across the bars
  std::optional<Tetragon> outline;                              // in whole pixels, once it is confirmed
};

using LinearFinds = Vector<LinearBarcodeResult>;

constexpr bool IsPatchCode(BarcodeTypeIndex type) {
  return type >= BarcodeTypeIndex::kPatchCode1 && type <= BarcodeTypeIndex::kPatchCode6;
}

constexpr bool ReadsAlongRows(BarcodeOrientation direction) {
  return direction == BarcodeOrientation::kLeftToRight || direction == BarcodeOrientation::kRightToLeft;
}

constexpr BarcodeOrientation DirectionOf(Axis axis, bool reversed) {
  using enum BarcodeOrientation;
  if (axis == Axis::kHorizontal) return reversed ? kRightToLeft : kLeftToRight;
  return reversed ? kBottomToTop : kTopToBottom;
}

}  // namespace yelm
