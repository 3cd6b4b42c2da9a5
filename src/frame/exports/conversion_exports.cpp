/*
 * Offers scaling, conversion between ARGB and BGR, and normalisation of colour channels to callers
 * that pass plain image records. Scaling and conversion check the record, work on a view of it and
 * release a new image into the caller's result, whereas YELM_normalize_color_channels changes the
 * caller's image in place. The conversions share ExportConversion. YELM_ScaleImage goes its own
 * way through Scale and uses DeferredRelease to free what the result record held before.
 */
#include <cmath>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "core/export_guard.h"
#include "core/image.h"
#include "imaging/color/argb.h"
#include "imaging/color/normalisation.h"
#include "imaging/scaling/bitonal_scaling.h"
#include "imaging/scaling/fitting.h"
#include "imaging/scaling/reduction.h"
#include "yelm/yelm.h"

using namespace yelm;

namespace {

constexpr double kLeastHalvingFactor = 0.4999999;
constexpr double kBeyondHalvingFactor = 0.50000001;

// Has to pass before a caller's number is cast to Placement.
bool IsPlacement(int value) { return value >= YELM_PLACE_START && value <= YELM_PLACE_END; }

// Any target size, or a placement other than the start, needs the general scaler even at a factor
// of one half.
bool IsPlainHalving(double factor, const FitRequest& request) {
  return factor >= kLeastHalvingFactor && factor < kBeyondHalvingFactor && request.target == Size{} &&
         request.horizontal == Placement::kStart && request.vertical == Placement::kStart;
}

Result<Image> Scale(const ImageRecord& record, double factor, FitRequest request) {
  const bool halving = IsPlainHalving(factor, request);
  // An empty image gets kBadSize here, ahead of the answer Checked would give. Plain halving
  // leaves the matter to Checked.
  if (!halving && (record.width < 1 || record.height < 1)) return kBadSize;
  YELM_ASSIGN(const ImageView image, Checked(record));
  if (halving) return image.is_bitonal() ? HalveBitonalImage(image) : HalveImage(image);
  // The factor must fit single precision, which YELM_ScaleImage has tested beforehand.
  request.factor = static_cast<float>(factor);
  return ScaleImageToFit(image, request);
}

// Empties a caller's record at once, but releases its pixels only at the end of the call: they may be the input's.
class DeferredRelease {
 public:
  // The record is copied before it is cleared, so held_ keeps the only way to the old pixels.
  explicit DeferredRelease(ImageRecord& record) : held_(record) { ClearImageRecord(record); }
  // A copy would free the same pixels a second time.
  DeferredRelease(const DeferredRelease&) = delete;
  DeferredRelease& operator=(const DeferredRelease&) = delete;
  ~DeferredRelease() { FreeImageRecord(held_); }

 private:
  ImageRecord held_;
};

template <typename Conversion>
int ExportConversion(const ImageRecord& record, ImageRecord* result, Conversion convert) {
  return Exported([&] {
    YELM_TRY(Required(result));
    // Clearing does not free, so unlike in YELM_ScaleImage, pixels still held by the result are
    // the caller's to release beforehand. The input record was passed to the export by value and
    // survives this even if both are the same record.
    ClearImageRecord(*result);
    YELM_ASSIGN(const ImageView image, Checked(record));
    // The explicit Result lets a conversion return either a plain Image or a Result.
    YELM_ASSIGN(Image converted, Result<Image>(convert(image)));
    *result = std::move(converted).Release();
    return kOk;
  });
}

// Without a list the whole image is the one region, whatever the count says. With a list the count
// must be positive and match it, as that many entries are read.
Vector<Rect> RegionsOf(ImageView image, const YelmRegion* regions, int count) {
  if (regions == nullptr) return {image.bounds()};
  Vector<Rect> boxes;
  for (const YelmRegion& region : std::span(regions, count)) {
    boxes.push_back({region.left, region.top, region.right, region.bottom});
  }
  return boxes;
}

}  // namespace

int YELM_CALL YELM_ScaleImage(ImageRecord image, double factor, int target_width, int target_height,
                              const uint8_t* background, int horizontal_placement, int vertical_placement,
                              ImageRecord* result) {
  return Exported([&] {
    // Tested before the result is touched, so a wrong placement leaves the caller's record as it
    // was.
    if (!IsPlacement(horizontal_placement) || !IsPlacement(vertical_placement)) return kInvalidParameter;
    YELM_TRY(Required(result));
    // Lives until the end of the lambda, after the new image has been stored. It frees its own
    // copy of the old record, not the new pixels.
    const DeferredRelease previous(*result);
    // A factor not above 0 leaves the size to the targets; one that is no number, or too large for single precision,
    // asks for nothing that could be done.
    if (std::isnan(factor) || !std::isfinite(static_cast<float>(factor))) return kInvalidParameter;
    FitRequest request{.target = {target_width, target_height},
                       .horizontal = static_cast<Placement>(horizontal_placement),
                       .vertical = static_cast<Placement>(vertical_placement)};
    // The caller gives red, green and blue in that order, the reverse of Bgr.
    if (background != nullptr) request.background = Bgr{background[2], background[1], background[0]};
    YELM_ASSIGN(Image scaled, Scale(image, factor, request));
    *result = std::move(scaled).Release();
    return kOk;
  });
}

int YELM_CALL YELM_convert_ARGB_to_BGR(ImageRecord image, ImageRecord* result) {
  return ExportConversion(image, result, ConvertArgbToBgr);
}

int YELM_CALL YELM_convert_BGR_to_ARGB(ImageRecord image, ImageRecord* result, int set_alpha, uint8_t alpha) {
  return ExportConversion(image, result, [&](ImageView pixels) {
    // With set_alpha at 0 the alpha argument is ignored and no value is passed on.
    return ConvertBgrToArgb(pixels, set_alpha != 0 ? std::optional(alpha) : std::nullopt);
  });
}

int YELM_CALL YELM_convert_and_scale_ARGB_to_BGR(ImageRecord image, ImageRecord* result, int reduction) {
  return ExportConversion(image, result, [&](ImageView pixels) { return ConvertArgbToBgrReduced(pixels, reduction); });
}

int YELM_CALL YELM_normalize_color_channels(int region_count, const YelmRegion* regions, int low_target,
                                            int high_target, int percentage, double gain_limit, double* smallest_gain,
                                            double* largest_gain, ImageRecord* image) {
  return Exported([&] {
    // Applies even when regions is null, so asking for the whole image takes a count of at least
    // 1.
    if (region_count < 1) return kInvalidParameter;
    YELM_TRY(Required(smallest_gain, largest_gain, image));
    YELM_ASSIGN(const MutableImageView pixels, Checked(*image));
    // The targets are brought into the range of a byte, so 300 becomes 255 and -5 becomes 0. The
    // percentage is passed on as it is.
    const StretchTargets targets{ClampToByte(low_target), ClampToByte(high_target), percentage};
    // The two gains are written only if this succeeds; on failure the caller's values stay as they
    // were.
    YELM_ASSIGN(const GainRange gains,
                NormalizeColorChannels(pixels, RegionsOf(pixels, regions, region_count), targets, gain_limit));
    *smallest_gain = gains.smallest;
    *largest_gain = gains.largest;
    return kOk;
  });
}
