/*
 * Turns a caller's options and request into one scan context and hands it to the reader that fits.
 * The resolution is settled first, because the quiet zone and the white demanded before a symbol
 * are derived from it. The options are taken as they come: CheckLinearEngineOptions is a separate
 * call, to be made beforehand. Only the geometry of the request is checked on the way.
 */
#include "barcode/linear/linear_engine.h"

#include "barcode/linear/identification.h"
#include "barcode/linear/postnet.h"
#include "barcode/linear/symbol_band.h"

namespace yelm {
namespace {

using enum BarcodeTypeIndex;

// Takes in each flag below that of kPdf417, so what counts as known depends on the order of the
// enum.
constexpr int kAllSymbologies = LinearSymbologyFlag(kPdf417) - 1;
constexpr int kMultiWidthSymbologies = LinearSymbologyFlag(kCode128) | LinearSymbologyFlag(kEan) |
                                       LinearSymbologyFlag(kUpcA) | LinearSymbologyFlag(kUpcE) |
                                       LinearSymbologyFlag(kCode93);
constexpr int kReferenceDpi = 200;
constexpr int kAutomaticQuietZone = 40;  // pixels at kReferenceDpi

int WideRatioOf(const LinearEngineOptions& options) { return options.ratio_two ? 2 : 3; }

// The length of a run that ends a symbol.
int QuietZoneOf(const LinearEngineOptions& options, int dpi) {
  const int module = options.module_width;
  // With no module given, the zone grows with the resolution: 40 pixels up to 200 dpi, 60 at 300.
  if (module == 0) return kAutomaticQuietZone * (std::max(dpi, kReferenceDpi) / 2) / 100;
  const int ratio = WideRatioOf(options);
  // A module of 3 at ratio 3 gives 4 + 3 * 4 = 16 pixels. Code 39 in the set adds 27 and any
  // multi-width symbology 15, for 58 in all.
  int pixels = (module < 5 ? 4 : 0) + std::max(module, 3) * (ratio + 1);
  if ((options.symbologies & LinearSymbologyFlag(kCode39)) != 0) pixels += 3 * ratio * module;
  if ((options.symbologies & kMultiWidthSymbologies) != 0) pixels += 5 * module;
  return pixels;
}

// Words that hold 0.075 inch.
int LeadWordsAt(int dpi) { return (dpi * 75 + 500) / (1000 * linear::kWordPixels) + 1; }

}  // namespace

int GetLinearEngineResolution(int dpi) {
  constexpr int kKnown[] = {75, 100, 150, 180, 200, 240, 300, 360, 400, 500, 600, 720};
  // The binary search needs the list in ascending order.
  return std::ranges::binary_search(kKnown, dpi) ? dpi : kReferenceDpi;
}

LinearEngineStatus CheckLinearEngineOptions(const LinearEngineOptions& options) {
  const bool is_postnet = (options.symbologies & LinearSymbologyFlag(kPostnet)) != 0;
  if (options.symbologies == 0 || (options.symbologies & ~kAllSymbologies) != 0) return kLinearInvalidRequest;
  return options.module_width == 1 && !is_postnet ? kLinearInvalidRequest : kLinearOk;
}

LinearSymbolBand DecodeLinearBarcodes(const LinearEngineOptions& options, const LinearDecodeRequest& request) {
  // Vertical scans sample the page itself at positions taken from the transposed image, so the two
  // sizes must mirror each other.
  const bool lacks_page = request.axis == Axis::kVertical && (request.page.width() != request.image.height() ||
                                                              request.page.height() != request.image.width());
  if (request.image.empty() || lacks_page || request.line_step <= 0 || request.first_row >= request.image.height()) {
    return {.status = kLinearInvalidRequest};
  }
  const auto has = [&](int flags) { return (request.flags & flags) != 0; };
  const int dpi = GetLinearEngineResolution(request.dpi);
  const linear::WidthFamilies families(options.module_width, WideRatioOf(options),
                                       has(kScanHeavyPrint | kScanLightPrint));
  // The right and bottom of the strip are inclusive. A negative line limit becomes 0, which means
  // no limit, and the shortest length is at least 1.
  const linear::LinearScanContext scan{
      .image = request.image,
      .page = request.axis == Axis::kVertical ? request.page : request.image,
      .strip = {0, request.first_row, request.image.width() - 1, request.image.height() - 1},
      .axis = request.axis,
      .flags = request.flags,
      .symbologies = options.symbologies,
      .line_limit = std::max(request.line_limit, 0),
      .line_step = request.line_step,
      .edge_tolerance = request.edge_tolerance,
      .lead_words = LeadWordsAt(dpi),
      .window = linear::IdentificationWindow(options.symbologies),
      .rules = {std::max(request.min_length, 1), QuietZoneOf(options, dpi), has(kScanRequireCheck),
                has(kScanDropCheck)},
      .families = families};
  const bool is_postnet = (options.symbologies & LinearSymbologyFlag(kPostnet)) != 0;
  return is_postnet ? linear::DecodePostnet(scan) : linear::ScanLinearBand(scan);
}

}  // namespace yelm
