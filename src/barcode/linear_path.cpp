/*
 * Turns a page image into barcode records by way of the linear engine. A bitonal image is read
 * once, any other once for each threshold spread over the page's gray levels. Every pass gathers
 * finds, gives them outlines, merges them and adds them to one shared list, where a longer text
 * replaces a shorter one at the same place. After the last pass the records added by this call are
 * finished.
 */
#include "barcode/linear_path.h"

#include "barcode/patch_codes.h"
#include "barcode/size_limits.h"
#include "barcode/strip_walk.h"
#include "barcode/symbol_outline.h"
#include "core/arithmetic.h"
#include "imaging/color/tetragon_levels.h"
#include "imaging/geometry/measures.h"
#include "imaging/geometry/tetragon.h"

namespace yelm {
namespace {

constexpr int kMaxThresholds = 11;
constexpr int kLevelMargin = 30;  // pixels inside the page's outline
constexpr int kLevelStep = 8;

// Evenly spread between the darkest and the brightest level of the page.
Bytes ThresholdsOf(ImageView image, const Tetragon& page, int wanted) {
  const LevelSummary levels = BuildGrayHistogramInTetragon(image, page, kLevelMargin, kLevelStep, {});
  Bytes thresholds;
  if (!levels.low || !levels.high) return thresholds;
  const int count = std::min(wanted, kMaxThresholds);
  // Levels 40 and 220 with a count of 3 give steps of 180 / 4 = 45, so 85, 130 and 175; the two
  // extremes are left out.
  for (int k = 1; k <= count; ++k)
    thresholds.push_back(ClampToByte(*levels.low + k * ((*levels.high - *levels.low) / (count + 1))));
  return thresholds;
}

// Leaves alone what the record may have from the caller: whether it is accepted and external, and its reading line.
void ConvertLinearResultToBarcodeRecord(const LinearBarcodeResult& find, uint8_t threshold, BarcodeRecord& barcode) {
  // The outline must be set by now, here and in AppendLinearResults.
  const Tetragon& corners = *find.outline;
  barcode.text = find.text;
  barcode.anchor = find.anchor;
  barcode.type = find.type;
  barcode.orientation = find.direction;
  barcode.threshold = threshold;
  barcode.valid = true;
  barcode.corners = corners;
  barcode.centre = BarcodeCentreOf(corners);
  barcode.width = RoundToInt(ComputePointDistance(corners.top_left, corners.top_right));
  barcode.height = RoundToInt(ComputePointDistance(corners.top_left, corners.bottom_left));
  // Makes the width run in the reading direction and the height along the bars, also for symbols
  // read up or down.
  if (!ReadsAlongRows(find.direction)) std::swap(barcode.width, barcode.height);
}

// Of two readings at one place the longer holds.
void AppendLinearResults(const LinearFinds& finds, uint8_t threshold, BarcodeResults& barcodes) {
  for (const LinearBarcodeResult& find : finds) {
    const auto known = std::ranges::find_if(barcodes, [&](const BarcodeRecord& barcode) {
      return AreAtSamePlace(barcode.corners, barcode.centre, *find.outline);
    });
    if (known != barcodes.end()) {
      // On equal length the earlier reading stays, which is the one from the lower threshold. A
      // full list takes no new places, but known ones can still be improved.
      if (find.text.size() > known->text.size()) ConvertLinearResultToBarcodeRecord(find, threshold, *known);
    } else if (Count(barcodes) < kMaxBarcodes) {
      ConvertLinearResultToBarcodeRecord(find, threshold, barcodes.emplace_back());
    }
  }
}

Status ReadBitonalImage(const BarcodeSettings& settings, ImageView bitonal, const Tetragon& page, uint8_t threshold,
                        BarcodeResults& barcodes) {
  YELM_ASSIGN(LinearFinds finds, RunLinearBarcodeEngine(settings, bitonal));
  // True when the mask has a bit at kPatchCode1 or above.
  const bool wants_patch_codes = settings.symbology_mask() >> static_cast<int>(BarcodeTypeIndex::kPatchCode1) != 0;
  if (wants_patch_codes) ReadPatchCodes(settings.patch, bitonal, page, finds);
  // Patch codes are in the list by now, so they get outlines and are merged like the rest. The
  // outlines have to come before AppendLinearResults, which compares places by them.
  RefineBarcodeCorners(settings.outline, bitonal, finds);
  MergeLinearBarcodeResults(finds);
  AppendLinearResults(finds, threshold, barcodes);
  return kOk;
}

// A patch code is reported with the direction along its bars.
BarcodeOrientation AlongBars(BarcodeOrientation across) {
  const bool reversed = across == BarcodeOrientation::kRightToLeft || across == BarcodeOrientation::kBottomToTop;
  return DirectionOf(ReadsAlongRows(across) ? Axis::kVertical : Axis::kHorizontal, reversed);
}

// Must run just once for a record: the negative distance grows the corners outwards, and a second
// call would grow them again and turn a patch code's direction back. The reading line comes last,
// when corners and orientation are final.
void FinishRecord(const BarcodeSettings& settings, int dpi, BarcodeRecord& barcode) {
  const BarcodeTypeSettings& limits = settings.types[static_cast<int>(barcode.type)];
  ShrinkTetragon(barcode.corners, -settings.outline.step_out_distance);
  if (IsPatchCode(barcode.type)) {
    barcode.orientation = AlongBars(barcode.orientation);
    barcode.accepted = limits.enabled;
  } else {
    FilterBarcodeBySize(barcode, limits, dpi);
  }
  SetBarcodeReadingLine(barcode);
}

}  // namespace

Status ReadBarcodesWithLinearEngine(const BarcodeSettings& settings, ImageView image, const Tetragon& page,
                                    BarcodeResults& barcodes) {
  // Marks where this call's records begin, so that those the caller passed in are not finished
  // here.
  const size_t earlier = barcodes.size();
  if (image.is_bitonal()) {
    YELM_TRY(ReadBitonalImage(settings, image, page, 0, barcodes));
  } else {
    for (const uint8_t& threshold : ThresholdsOf(image, page, settings.threshold_count)) {
      // Passes one threshold at a time, so the result holds a single image, and that is gone
      // before the next is made.
      YELM_ASSIGN(const Vector<Image> bitonal, BinarizeTetragonAtThresholds(image, page, {&threshold, 1}));
      YELM_TRY(ReadBitonalImage(settings, bitonal.front(), page, threshold, barcodes));
    }
  }
  for (BarcodeRecord& barcode : std::span(barcodes).subspan(earlier)) FinishRecord(settings, image.x_dpi(), barcode);
  return kOk;
}

}  // namespace yelm
