/*
 * Makes a bitonal image of a page that is not bitonal yet, then stores an index image that gives
 * each pixel a label. The barcodes loaded at the start serve both steps: they are part of the
 * context for thresholding, and their areas get labels of their own. The labels are built from the
 * bitonal image in the store, so thresholding has to store its result first.
 */
#include "binarize/binarize_module.h"

#include "binarize/thresholding/page_binarizer.h"
#include "core/module.h"
#include "imaging/drawing/fills.h"
#include "records/index_image.h"
#include "records/output_format.h"
#include "records/page_detect_results.h"

namespace yelm::CBinarize {
namespace {

constexpr int kBarcodesFromUnthresholdedPage = 2;

void StoreResult(ModulePage& page, BinarizedPage result) {
  AttributeStore& store = page.store;
  // For other output formats the bitonal image is stored beside the page image, which stays in
  // place.
  if (GetOutputColorFormat(store, page.image_bag) != ColorFormat::kBitonal) {
    store.SetImageAttribute(page.image_bag, kAltImageKey, std::move(result.bitonal));
    return;
  }
  // The copy has to be taken before page.image is moved into the store below.
  if (store.GetIntAttribute(Bag::kCommon, "Barcode.sw.algorithm") == kBarcodesFromUnthresholdedPage) {
    store.SetImageAttribute(page.image_bag, "Image.Threshold.Source", CopyImageRecord(page.image));
  }
  store.SetImageAttribute(page.image_bag, kColorImageKey, std::move(page.image));
  store.SetPageImage(page.face, std::move(result.bitonal));
  // Stored inverted: a brightness of 100 becomes 155.
  store.SetIntAttribute(Bag::kCommon, "global_threshold", 255 - result.thresholds.brightness);
}

Status Binarize(ModulePage& page, const BarcodeResults& barcodes) {
  YELM_ASSIGN(const BinarizerSetup setup, LoadBinarizerSetup(page.store));
  PageContext context{CSkwDet::YRM_LoadResults(page.store, page.side_bag, page.image.size()).page, barcodes};
  if (const Image* mask = page.store.FindImageAttribute(page.image_bag, kScannerBkgMaskKey))
    context.scanner_mask = *mask;
  // If this fails, nothing has been stored yet and Process stops before the index image.
  Result<BinarizedPage> result = BinarizePageImage(setup, page.image, context);
  if (!result.ok()) return Unmapped(result.status());
  StoreResult(page, *std::move(result));
  return kOk;
}

void LabelBarcodes(const BarcodeResults& barcodes, ImageView bitonal, MutableImageView index) {
  if (barcodes.empty()) return;
  for (const BarcodeRecord& barcode : barcodes) {
    if (barcode.type >= BarcodeTypeIndex::kUnknown) continue;
    const uint8_t base = barcode.type < BarcodeTypeIndex::kPatchCode1 ? kBarcodeLabel : kPatchCodeLabel;
    const auto label = static_cast<uint8_t>(base + static_cast<int>(barcode.type));
    FillTetragon(index, barcode.corners, {label, label, label});
  }
  // Has to follow all fills. White pixels start as kNoLabel, so a labelled one lies in a filled
  // barcode and becomes its space. Black pixels keep their label, whether ink or barcode.
  for (int y = 0; y < index.height(); ++y) {
    uint8_t* labels = index.row(y);
    for (int x = 0; x < bitonal.width(); ++x) {
      if (labels[x] != kNoLabel && !IsBlack(bitonal.row(y), x)) labels[x] = kBarcodeSpaceLabel;
    }
  }
}

Status Process(ModulePage& page) {
  const BarcodeResults barcodes = CBarcode::YRM_LoadResults(page.store, page.image_bag);
  if (!page.image.is_bitonal()) YELM_TRY(Binarize(page, barcodes));
  const Image& bitonal = *BitonalImageOf(page.store, page.face);

  // No module before this one leaves labels.
  static_assert(kInkLabel == kBlack && kNoLabel == kWhite);
  // Because the label values equal the pixel values, the expanded image already is a valid index
  // of ink and background.
  Image index = ExpandBitonalImage(bitonal);
  LabelBarcodes(barcodes, bitonal, index);
  page.store.SetImageAttribute(page.side_bag, kIndexImageKey, std::move(index));
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CBinarize.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CBinarize
