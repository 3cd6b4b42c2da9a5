// How callers number and name barcodes, and how a barcode's value is made printable.
#pragma once

#include <string_view>

#include "records/barcodes.h"

namespace yelm {

// 0 for an unknown type.
int SymbologyNumberFromTypeIndex(BarcodeTypeIndex type);
// The first type for a number that has none.
BarcodeTypeIndex TypeIndexFromSymbologyNumber(int number);
const char* SymbologyName(int number);
// 0 for an unknown name.
int SymbologyNumberFromName(std::string_view name);
// The setting that makes the barcode module look for a symbology; empty when it cannot.
std::string_view SymbologyEnableKey(int number);

enum class BarcodeValueFormat { kPlainAscii = 1, kBase64 = 2 };

struct BarcodeValue {
  BarcodeValueFormat format;
  String text;
};

BarcodeValue EncodeBarcodeValue(std::string_view value);

}  // namespace yelm
