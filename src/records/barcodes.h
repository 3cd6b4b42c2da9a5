#pragma once

#include "core/attribute_store.h"

namespace yelm {

enum class BarcodeTypeIndex {
  kCode39,
  kInterleaved2of5,
  kCode128,
  kEan,
  kUpcA,
  kUpcE,
  kCodabar,
  kCode93,
  kPostnet,
  kL2of5,
  kPdf417,
  kQrCode,
  kPatchCode1,
  kPatchCode2,
  kPatchCode3,
  kPatchCode4,
  kPatchCodeT,
  kPatchCode6,
  kUnknown,
};
inline constexpr int kBarcodeTypeCount = static_cast<int>(BarcodeTypeIndex::kUnknown);

// The direction in which a symbol reads. The values are bits, so that a search can name several.
enum class BarcodeOrientation { kUnknown = 0, kLeftToRight = 1, kRightToLeft = 2, kTopToBottom = 4, kBottomToTop = 8 };

// Callers number the directions 1 to 4, clockwise from left to right. Other values pass unchanged.
BarcodeOrientation ConvertOrientationCodeToFlag(int code);
int ConvertFlagToOrientationCode(BarcodeOrientation orientation);

inline constexpr int kMaxBarcodeTextLength = 2501;
inline constexpr int kMaxBarcodes = 64;

struct BarcodeRecord {
  bool accepted = false;  // its type is enabled and its size within the limits; only these are reported
  String text;            // may hold any byte
  PixelPoint anchor;      // where the reader met the symbol
  int width = 0;          // pixels along the reading direction
  int height = 0;
  BarcodeTypeIndex type = BarcodeTypeIndex::kUnknown;
  Point reading_start{};
  Point reading_end{};
  BarcodeOrientation orientation = BarcodeOrientation::kUnknown;
  uint8_t threshold = 0;  // at which a grey page was cut for the linear engine, else 0
  bool valid = false;     // the outline is good
  Tetragon corners{};
  PixelPoint centre;
  bool external = false;  // handed in by the caller
};

using BarcodeResults = Vector<BarcodeRecord>;

// From the middle of the edge where reading starts to the middle of the opposite one.
void SetBarcodeReadingLine(BarcodeRecord& barcode);
// Relabels the corners so that the top side is the one that lies highest and flattest.
void OrderBarcodeCorners(Tetragon& corners);
// The mean of the corners, cut towards zero: what a record keeps as its centre.
PixelPoint BarcodeCentreOf(const Tetragon& corners);

namespace CBarcode {

BarcodeResults YRM_LoadResults(const AttributeStore& store, Bag bag);
void YRM_SaveResults(AttributeStore& store, Bag bag, const BarcodeResults& barcodes);

}  // namespace CBarcode
}  // namespace yelm
