/*
 * Runs barcode reading as a module on one page: Process loads the settings, FindBarcodes prepares
 * the image and ReadBarcodes chooses the engine. The built-in engine's results take the place of
 * the list loaded from the image bag, while the linear engine is handed that list. Results are
 * saved only after reading has succeeded, so a failure leaves the stored ones as they were.
 */
#include "barcode/barcode_module.h"

#include "barcode/built_in_path.h"
#include "barcode/linear_path.h"
#include "core/module.h"
#include "imaging/filters/convolution.h"
#include "records/barcode_settings.h"
#include "records/page_detect_results.h"

namespace yelm::CBarcode {
namespace {

constexpr int kStrongestSharpening = 1;

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.IsOn(store.image_bag(), "CBarcode.Enable");
}

BarcodeSettings WithOnlyPatchCodes(BarcodeSettings settings) {
  // Whatever is numbered below kPatchCode1 is switched off, so this works only while the patch
  // codes come last among the types.
  for (int index = 0; index < static_cast<int>(BarcodeTypeIndex::kPatchCode1); ++index)
    settings.types[index].enabled = false;
  return settings;
}

Status ReadBarcodes(const BarcodeSettings& settings, ImageView image, const Tetragon& page, BarcodeResults& barcodes) {
  if (settings.linear_engine) return ReadBarcodesWithLinearEngine(settings, image, page, barcodes);
  YELM_ASSIGN(barcodes, ReadBarcodesWithBuiltInEngine(settings, image));
  // The built-in engine's table has no patch codes, so the linear engine gets the same list to
  // read those.
  const BarcodeSettings patch_codes = WithOnlyPatchCodes(settings);
  return patch_codes.symbology_mask() != 0 ? ReadBarcodesWithLinearEngine(patch_codes, image, page, barcodes) : kOk;
}

Result<BarcodeResults> FindBarcodes(const BarcodeSettings& settings, const ModulePage& page) {
  // Process still saves this empty list over the stored one.
  if (settings.symbology_mask() == 0) return BarcodeResults();
  const Tetragon outline = CSkwDet::YRM_LoadResults(page.store, page.side_bag, page.image.size()).page;
  BarcodeResults barcodes = YRM_LoadResults(page.store, page.image_bag);
  Image sharpened;
  if (settings.sharpen && page.image.x_dpi() <= settings.max_sharpen_dpi && !page.image.is_bitonal()) {
    YELM_ASSIGN(sharpened, SharpenImage3x3(page.image, kStrongestSharpening));
  }
  YELM_TRY(ReadBarcodes(settings, sharpened.empty() ? page.image : sharpened, outline, barcodes));
  return barcodes;
}

Status Process(ModulePage& page) {
  YELM_ASSIGN(const BarcodeSettings settings, YRM_LoadSettings(page.store));
  const Result<BarcodeResults> barcodes = FindBarcodes(settings, page);
  if (!barcodes.ok()) return Unmapped(barcodes.status());
  YRM_SaveResults(page.store, page.image_bag, *barcodes);
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CBarcode.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CBarcode
