/*
 * Turns a colour page grey with the binarization weights and keeps the scanner backing's record in
 * step. EnsureGrayOutput loads that record, has image and record converted together, and saves the
 * record only if this succeeded.
 */
#include "cleanup/gray_output.h"

#include "records/binarize_settings.h"
#include "records/output_format.h"

namespace yelm {

Status ConvertPageToGray(GrayWeights weights, Image& image, ScannerBkgInfo& backing) {
  Result<Image> gray = ConvertImageToGray(image, weights);
  if (!gray.ok()) return Unmapped(gray.status());
  image = *std::move(gray);
  // All channels of the median receive the one grey value, which is worked out before the first is
  // overwritten.
  backing.median.fill(weights.GrayOf(backing.median.data()));
  return kOk;
}

Status EnsureGrayOutput(AttributeStore& store, Face face, Bag format_bag) {
  Image* image = store.GetImageAttribute(GetImageBag(face), kPageImageKey);
  if (image == nullptr || !image->is_color() || GetOutputColorFormat(store, format_bag) != ColorFormat::kGray)
    return kOk;
  YELM_ASSIGN(const BinarizeSettings settings, CBinarize::YRM_LoadSettings(store));
  ScannerBkgInfo backing = CSkwDet::YRM_LoadScannerBkgInfo(store, GetSideBag(face));
  YELM_TRY(ConvertPageToGray(settings.gray_weights, *image, backing));
  CSkwDet::YRM_SaveScannerBkgInfo(store, GetSideBag(face), backing);
  return kOk;
}

}  // namespace yelm
