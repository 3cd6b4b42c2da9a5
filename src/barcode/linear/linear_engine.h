// Reads one-dimensional barcodes and Postnet from the rows of a bitonal image.
#pragma once

#include "core/image.h"
#include "records/barcodes.h"

namespace yelm {

// Symbologies are named in sets of these.
constexpr int LinearSymbologyFlag(BarcodeTypeIndex type) { return 1 << static_cast<int>(type); }

// Callers set these bits in "CBarcode.BarQualifiers.Int".
enum LinearScanFlags {
  kScanRowsForward = 0x1,
  kScanRowsBackward = 0x2,
  kScanColumnsForward = 0x4,
  kScanColumnsBackward = 0x8,
  kScanRequireCheck = 0x20,  // for Code 39, Interleaved 2 of 5 and Codabar
  kScanFromTop = 0x40,       // and not from the middle outwards
  kScanSideBySide = 0x80,
  kScanHeavyPrint = 0x200,
  kScanLightPrint = 0x400,
  kScanOnePass = 0x800,  // one line only, and all families of width ranges
  kScanDropCheck = 0x1000,
};

// What the engine answers to a request.
enum LinearEngineStatus : uint32_t {
  kLinearOk = 0,
  kLinearInvalidRequest = 0x20001009,  // no symbology or one unknown, a module of one pixel, an empty strip or step
};

struct LinearEngineOptions {
  int symbologies = 0;   // Postnet among them switches the others off
  int module_width = 0;  // pixels; 0 for any
  bool ratio_two = false;
};

struct LinearDecodeRequest {
  ImageView image;
  Axis axis = Axis::kHorizontal;  // vertical: the image is the page transposed
  ImageView page;                 // vertical: the page itself, down whose columns the scan lines run
  int first_row = 0;              // of the strip, which runs to the bottom of the image
  int flags = 0;
  int line_limit = 0;  // scan lines in each direction; 0 for all
  int line_step = 1;
  int min_length = 1;
  int edge_tolerance = 4;  // white rows that end a bar
  int dpi = 200;
};

// In the coordinates of the request's image.
struct LinearSymbolResult {
  BarcodeTypeIndex type = BarcodeTypeIndex::kUnknown;
  String text;
  bool reversed = false;
  int row = 0;         // on which the scan line met its leftmost bar
  Span columns;        // from there to its other end
  int wide_space = 0;  // the usual width in the ranges that read it, in pixels
};

// A symbology whose start was seen on more than three lines, though none of them could be read.
struct LinearPartialResult {
  int symbologies = 0;  // that were being tried there
  bool reversed = false;
  int row = 0;
  int column = 0;  // of the start
};

// The symbols that lie side by side, in reading order.
struct LinearSymbolBand {
  LinearEngineStatus status = kLinearOk;
  Vector<LinearSymbolResult> symbols;
  int height = 0;  // where it was measured
  int next_row = 0;
  int lines_scanned = 0;                       // by the scan that found the first symbol, or by all of them
  std::optional<LinearPartialResult> partial;  // only when no symbol was read
};

// The resolutions that the engine knows; any other counts as 200.
int GetLinearEngineResolution(int dpi);
// kLinearInvalidRequest: no symbology, one that the engine does not have, or a module of one pixel.
LinearEngineStatus CheckLinearEngineOptions(const LinearEngineOptions& options);
// The first band of the strip; without symbols when there is none. kLinearInvalidRequest for an empty strip or a line
// step of 0.
LinearSymbolBand DecodeLinearBarcodes(const LinearEngineOptions& options, const LinearDecodeRequest& request);

}  // namespace yelm
