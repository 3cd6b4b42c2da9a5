/*
 * Checks a request, runs the search with the decoders and headings it asks for, and turns each
 * symbol found into a result. The mask picks the decoders and the direction flags pick the
 * headings. Each candidate's corners are drawn out to its box and put in order before the angle is
 * computed, because the angle depends on that order.
 */
#include "barcode/engine/engine.h"

#include "barcode/engine/pdf417/pdf417.h"
#include "barcode/engine/search/search.h"
#include "barcode/engine/symbologies/code128.h"
#include "barcode/engine/symbologies/code39.h"
#include "barcode/engine/symbologies/ean_upc.h"

namespace yelm::engine {
namespace {

constexpr unsigned kAllDirectionFlags = 0xFF;

Vector<Decoder> MakeDecoders(const OKU_EngineHandle& handle) {
  const auto wanted = [&](Symbology symbology) { return (handle.symbology_mask & symbology) != 0; };
  Vector<Decoder> decoders;
  if (wanted(kCode128)) decoders.push_back(OKU_InitCode128Decoder());
  for (const Symbology code39 : {kCode39, kCode39FullAscii}) {
    if (wanted(code39)) decoders.push_back(OKU_InitCode39Decoder(code39, handle.code39_has_check));
  }
  if (wanted(kUpcA)) decoders.push_back(OKU_InitUpcADecoder());
  if (wanted(kUpcE)) decoders.push_back(OKU_InitUpcEDecoder());
  if (wanted(kEan13)) decoders.push_back(OKU_InitEan13Decoder());
  if (wanted(kEan8)) decoders.push_back(OKU_InitEan8Decoder());
  if (wanted(kPdf417)) decoders.push_back(OKU_InitPdf417Decoder());
  return decoders;
}

OKU_SearchOptions OKU_SetSearchOptions(const OKU_EngineHandle& handle) {
  // Slanted flags share a heading with the level ones, so 0x01, 0x10 and 0x11 each give
  // Heading::kRight once.
  constexpr std::pair<unsigned, Heading> kHeadings[] = {{kLeftToRight | kRisingOrFallingRightward, Heading::kRight},
                                                        {kTopToBottom, Heading::kDown},
                                                        {kRightToLeft | kRisingOrFallingLeftward, Heading::kLeft},
                                                        {kBottomToTop, Heading::kUp}};
  OKU_SearchOptions options{.result_limit = handle.max_results};
  for (const auto& [flags, heading] : kHeadings) {
    if ((handle.direction_flags & flags) != 0) options.headings.push_back(heading);
  }
  return options;
}

// Where the line from `from` through `end`, both inside the box, leaves it.
Point OKU_ClipLineToBox(Point from, Point end, const Rect& box) {
  const Point along = end - from;
  // Without a direction both reaches would be infinite, and infinity times zero is not a number.
  if (along == Point{}) return end;
  const auto reach = [](double at, double step, Span limits) {
    return step == 0 ? HUGE_VAL : ((step > 0 ? limits.last : limits.first) - at) / step;
  };
  // The nearer limit decides. From (4, 2) through (8, 4) with limits at 10, x allows 0.5 steps
  // more and y allows 3, so the line leaves at (10, 5).
  return end + along * std::min(reach(end.x, along.x, box.columns()), reach(end.y, along.y, box.rows()));
}

// The two edges are drawn out to the symbol's box, so that one which was followed only in part still spans it.
std::array<Point, 4> OKU_ResultCorners(const OKU_Candidate& symbol) {
  std::array<Point, 4> corners{};
  for (int i = 0; i < 4; ++i) {
    // Corners 0 and 3 are the ends of one edge, 1 and 2 of the other, so each is reached from its
    // partner.
    const Point end =
        OKU_ClipLineToBox(ToPoint(symbol.corners[3 - i]), ToPoint(symbol.corners[i]), symbol.box.Grown(1, 1));
    corners[i] = ToPoint(NearestPixel(end));
  }
  const Point side = corners[1] - corners[0];
  const Point diagonal = corners[2] - corners[0];
  // With y pointing down, a negative cross product means counter-clockwise. Reversing swaps 0 with
  // 3 and 1 with 2, which changes the turn but keeps the reading direction.
  if (side.x * diagonal.y < diagonal.x * side.y) std::ranges::reverse(corners);
  return corners;
}

int OKU_ComputeResultAngle(const std::array<Point, 4>& corners) {
  constexpr double kHalfTurn = 3.1415926;  // just short, so that right angles survive the truncation
  // Adds the two sides that run in the reading direction. If they point straight up, atan2 gives
  // just beyond -90 degrees, which truncates to -90, and 450 % 360 is 90.
  const Point along = corners[1] + corners[2] - corners[0] - corners[3];
  return (360 - TruncToInt(std::atan2(along.y, along.x) * 180 / kHalfTurn)) % 360;
}

}  // namespace

OKU_Recognition OKU_BarcodeEngine_Recognize(const OKU_EngineHandle& handle, ImageView gray) {
  if (gray.empty() || !gray.is_gray() || handle.symbology_mask == 0 || handle.max_results < 0 ||
      handle.direction_flags > kAllDirectionFlags) {
    return {kOkuInvalidParameter, "Invalid parameter to OKU_BarcodeEngine_Recognize"};
  }
  OKU_ScanContext context{OKU_GrayView(gray), MakeDecoders(handle)};
  OKU_Recognition recognition;
  for (OKU_Candidate& symbol : OKU_RecognizeSymbols(context, OKU_SetSearchOptions(handle))) {
    const std::array<Point, 4> corners = OKU_ResultCorners(symbol);
    recognition.results.push_back(
        {symbol.symbology, corners, OKU_ComputeResultAngle(corners), std::move(symbol.text), symbol.check_position});
  }
  return recognition;
}

}  // namespace yelm::engine
