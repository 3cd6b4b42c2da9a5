/*
 * Reads barcodes with the built-in engine and turns its results into barcode records. The image is
 * first brought to grey and, at high resolution, made smaller, while the settings become the
 * engine's symbology and direction bits. Corners that come back are divided by the same scale, so
 * that the records hold pixels of the image as it was passed in. The two tables serve both the
 * request and the results, so a type without an entry is never asked for.
 */
#include "barcode/built_in_path.h"

#include <cmath>

#include "barcode/engine/engine.h"
#include "barcode/size_limits.h"
#include "imaging/color/conversions.h"
#include "imaging/geometry/measures.h"
#include "imaging/scaling/scaling.h"

namespace yelm {
namespace {

constexpr int kLeastDpiToReduce = 380;
constexpr double kReducedDpi = 300;

constexpr std::pair<BarcodeTypeIndex, unsigned> kEngineBits[] = {
    {BarcodeTypeIndex::kCode39, engine::kCode39},
    {BarcodeTypeIndex::kCode128, engine::kCode128},
    {BarcodeTypeIndex::kEan, engine::kEan8 | engine::kEan13},
    {BarcodeTypeIndex::kUpcA, engine::kUpcA},
    {BarcodeTypeIndex::kUpcE, engine::kUpcE},
    {BarcodeTypeIndex::kPdf417, engine::kPdf417}};

// Counter-clockwise, like the engine's angles.
constexpr std::pair<BarcodeOrientation, unsigned> kDirections[] = {
    {BarcodeOrientation::kLeftToRight, engine::kLeftToRight},
    {BarcodeOrientation::kBottomToTop, engine::kBottomToTop},
    {BarcodeOrientation::kRightToLeft, engine::kRightToLeft},
    {BarcodeOrientation::kTopToBottom, engine::kTopToBottom}};

BarcodeTypeIndex MapEngineBitToBarcodeType(engine::Symbology symbology) {
  for (const auto& [type, bits] : kEngineBits) {
    // Either EAN bit leads back to kEan, whose entry holds both.
    if ((bits & symbology) != 0) return type;
  }
  return BarcodeTypeIndex::kUnknown;
}

// Rounds to the nearest quarter turn and uses its number as index, so the order of kDirections
// matters. 44 degrees give 0, 45 give 1, and 315 give 360 / 90 % 4 = 0, left to right again.
BarcodeOrientation MapAngleToOrientationCode(int degrees) { return kDirections[(degrees + 45) / 90 % 4].first; }

engine::OKU_EngineHandle SetBuiltInEngineOptions(const BarcodeSettings& settings) {
  engine::OKU_EngineHandle handle{.symbology_mask = 0, .max_results = settings.per_page_max};
  for (const auto& [type, bits] : kEngineBits) {
    if (settings.types[static_cast<int>(type)].enabled) handle.symbology_mask |= bits;
  }
  for (const auto& [orientation, flag] : kDirections) {
    if ((settings.search_directions & static_cast<int>(orientation)) != 0) handle.direction_flags |= flag;
  }
  return handle;
}

BarcodeRecord ConvertEngineResultToBarcodeRecord(const engine::OKU_BarcodeResult& result) {
  const auto& [first, second, third, fourth] = result.corners;
  const Point centre = (first + second + third + fourth) * 0.25;
  BarcodeRecord barcode{.text = result.text.substr(0, kMaxBarcodeTextLength),
                        .anchor = {TruncToInt(first.x + 0.5), TruncToInt(first.y + 0.5)},
                        .width = RoundToInt(ComputePointDistance(first, second)),
                        .height = RoundToInt(ComputePointDistance(second, third)),
                        .type = MapEngineBitToBarcodeType(result.symbology),
                        .orientation = MapAngleToOrientationCode(result.angle),
                        .valid = true,
                        .corners = {second, third, first, fourth},
                        .centre = {TruncToInt(centre.x), TruncToInt(centre.y)}};
  OrderBarcodeCorners(barcode.corners);
  SetBarcodeReadingLine(barcode);
  return barcode;
}

BarcodeResults ConvertEngineResults(Vector<engine::OKU_BarcodeResult> results, Point scale,
                                    const BarcodeSettings& settings, int dpi) {
  BarcodeResults barcodes;
  for (engine::OKU_BarcodeResult& result : std::span(results).first(std::min(Count(results), kMaxBarcodes))) {
    // At 600 dpi the scale is 0.5, and a corner found at 150 goes back to 300.
    for (Point& corner : result.corners) corner = {std::trunc(corner.x / scale.x), std::trunc(corner.y / scale.y)};
    BarcodeRecord& barcode = barcodes.emplace_back(ConvertEngineResultToBarcodeRecord(result));
    // A barcode of unknown type skips the size check but stays in the list.
    if (barcode.type != BarcodeTypeIndex::kUnknown) {
      FilterBarcodeBySize(barcode, settings.types[static_cast<int>(barcode.type)], dpi);
    }
  }
  return barcodes;
}

}  // namespace

Result<BarcodeResults> ReadBarcodesWithBuiltInEngine(const BarcodeSettings& settings, ImageView image) {
  const engine::OKU_EngineHandle handle = SetBuiltInEngineOptions(settings);
  if (handle.symbology_mask == 0) return BarcodeResults();

  Image copy;
  if (image.is_bitonal()) {
    copy = ExpandBitonalImage(image);
  } else if (image.is_color()) {
    YELM_ASSIGN(copy, ConvertImageToGray(image, kBalancedWeights));
  }
  // Asked anew each time, because copy changes from the grey image to the reduced one. A grey
  // image that needs no reduction is read without a copy.
  const auto gray = [&] { return copy.empty() ? image : ImageView(copy); };
  Point scale{1, 1};
  // The lower resolution decides, but each axis has its own factor: 600 by 400 dpi gives 0.5 and
  // 0.75, so that both end at 300.
  if (std::min(image.x_dpi(), image.y_dpi()) >= kLeastDpiToReduce) {
    scale = {kReducedDpi / image.x_dpi(), kReducedDpi / image.y_dpi()};
    YELM_ASSIGN(copy, ScaleImageByFactors(gray(), scale.x, scale.y));
  }
  // A refused recognition holds no results, which is no failure of the page.
  engine::OKU_Recognition recognition = engine::OKU_BarcodeEngine_Recognize(handle, gray());
  // The corners are in original pixels again when sizes are checked, so the original resolution
  // goes with them.
  return ConvertEngineResults(std::move(recognition.results), scale, settings, image.x_dpi());
}

}  // namespace yelm
