/*
 * Translates between the barcode module's types, the numbers and names that callers see, and the
 * keys that switch on the search for a symbology. All of it rests on one table: each lookup finds
 * a row by one field and returns another, and a default row answers for a value that is not found,
 * so no lookup fails. Apart from that, a barcode's value is made printable, as it stands where
 * possible and in Base64 otherwise.
 */
#include "frame/report/barcode_names.h"

namespace yelm {
namespace {

// The defaults serve twice: they fill the columns that a row leaves out, and they are the whole
// answer for a value that is not in the table.
struct Symbology {
  int number = 0;
  const char* name = "UNKNOWN SYMBOLOGY CODE";
  BarcodeTypeIndex type = BarcodeTypeIndex::kUnknown;
  std::string_view enable_key;
};

using enum BarcodeTypeIndex;

constexpr std::string_view kPatchCodesKey = "CBarcode.BC_PatchCodeAll.Bool";

// The module has one type for both lengths of EAN, and it is reported as the first.
constexpr Symbology kSymbologies[] = {
    {1, "CODE128", kCode128, "CBarcode.BC_128.Bool"},
    {2, "EAN8", kEan, "CBarcode.BC_EAN.Bool"},
    {3, "EAN13", kUnknown, "CBarcode.BC_EAN.Bool"},
    {4, "UPCA", kUpcA, "CBarcode.BC_UPC_A.Bool"},
    {5, "UPCE", kUpcE, "CBarcode.BC_UPC_E.Bool"},
    {6, "CODE39", kCode39, "CBarcode.BC_3of9.Bool"},
    {7, "INTERLEAVED25", kInterleaved2of5, "CBarcode.BC_I2of5.Bool"},
    {8, "CODE93", kCode93, "CBarcode.BC_CODE93.Bool"},
    {9, "CODABAR", kCodabar, "CBarcode.BC_CODABAR.Bool"},
    {10, "PATCH1", kPatchCode1, kPatchCodesKey},
    {11, "PATCH2", kPatchCode2, kPatchCodesKey},
    {12, "PATCH3", kPatchCode3, kPatchCodesKey},
    {13, "PATCH4", kPatchCode4, kPatchCodesKey},
    {14, "PATCHT", kPatchCodeT, kPatchCodesKey},
    {15, "PATCH6", kPatchCode6, kPatchCodesKey},
    {16, "POSTNET", kPostnet, "CBarcode.BC_POSTNET.Bool"},
    {17, "PLANET"},
    {18, "RM4SCC"},
    {19, "AUPOST"},
    {20, "ONECODE"},
    {21, "CODE39EX"},
    {22, "CODE32"},
    {23, "L2OF5", kL2of5, "CBarcode.BC_L2of5.Bool"},
    {101, "DATAMATRIX"},
    {102, "PDF417", kPdf417, "CBarcode.BC_PDF417.Bool"},
    {103, "QRCODE", kQrCode, "CBarcode.BC_QRCODE.Bool"},
};

// Returns the first match, so the order of the rows decides when several share a value.
Symbology FindSymbology(auto Symbology::*field, const auto& value) {
  const auto* found = std::ranges::find(kSymbologies, value, field);
  return found != std::end(kSymbologies) ? *found : Symbology();
}

bool IsPlain(char c) { return c == '\t' || c == '\n' || c == '\r' || (c >= ' ' && c <= '~'); }

String EncodeBase64(ByteSpan bytes) {
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  String encoded;
  for (size_t start = 0; start < bytes.size(); start += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - start);
    uint32_t group = 0;
    for (size_t i = 0; i < count; ++i) group |= bytes[start + i] << (16 - 8 * i);
    // `count` bytes fill count + 1 digits, and '=' pads the rest. The single byte 65 gives the
    // group 0x410000, whose first two digits are both 16, and so "QQ==".
    for (size_t i = 0; i < 4; ++i) encoded += i <= count ? kAlphabet[group >> (18 - 6 * i) & 63] : '=';
  }
  return encoded;
}

}  // namespace

int SymbologyNumberFromTypeIndex(BarcodeTypeIndex type) {
  // Rows without a type hold kUnknown too, so a search for it would stop at row 3 and not give 0.
  return type == kUnknown ? 0 : FindSymbology(&Symbology::type, type).number;
}

BarcodeTypeIndex TypeIndexFromSymbologyNumber(int number) {
  const BarcodeTypeIndex type = FindSymbology(&Symbology::number, number).type;
  return type == kUnknown ? kCode39 : type;
}

const char* SymbologyName(int number) { return FindSymbology(&Symbology::number, number).name; }

int SymbologyNumberFromName(std::string_view name) { return FindSymbology(&Symbology::name, name).number; }

std::string_view SymbologyEnableKey(int number) { return FindSymbology(&Symbology::number, number).enable_key; }

BarcodeValue EncodeBarcodeValue(std::string_view value) {
  // One byte that is not plain puts the whole value into Base64. An empty value counts as plain.
  if (std::ranges::all_of(value, IsPlain)) return {BarcodeValueFormat::kPlainAscii, String(value)};
  return {BarcodeValueFormat::kBase64, EncodeBase64(AsBytes(value))};
}

}  // namespace yelm
