/*
 * Removes specks from the bitonal page. If there is an index image, specks are sought among its
 * ink labels and the result is carried over to both images; otherwise the bitonal image is
 * despeckled directly.
 */
#include "binarize/despeckle_module.h"

#include "core/module.h"
#include "imaging/bitonal/despeckle.h"
#include "imaging/bitonal/pixel_window.h"
#include "imaging/color/conversions.h"
#include "records/index_image.h"

namespace yelm::CDespeck {
namespace {

// A missing CDespeck.Enable counts as on, but the second switch must be on as well.
bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.GetIntAttribute(store.image_bag(), "CDespeck.Enable").value_or(1) == 1 &&
         store.IsOn(store.image_bag(), "Despeckle_enable_despeckle");
}

// The largest width and height of a speck, in pixels.
int YRM_LoadSettings(const AttributeStore& store, Bag bag) {
  // The larger side counts for both directions, and a missing value counts as 1. Only if neither
  // is above 0 does the module do nothing.
  return std::max(store.GetIntAttribute(bag, "Despeckle.speckle_width").value_or(1),
                  store.GetIntAttribute(bag, "Despeckle.speckle_height").value_or(1));
}

// Looks for specks among the pixels that are labelled as plain ink.
Status DespeckleAndLabel(int size, MutableImageView bitonal, MutableImageView index) {
  const Image ink = ThresholdImage(index, kInkLabel + 1);
  Image cleaned = CopyImageRecord(ink);
  YELM_TRY(DespeckleBitonal(cleaned, size, Connectivity::kEight));
  for (int y = 0; y < ink.height(); ++y) {
    if (std::equal(ink.row(y), ink.row(y) + ink.row_bytes(), cleaned.row(y))) continue;
    for (int byte = 0; byte < ink.row_bytes(); ++byte) {
      // The exclusive or leaves just the pixels that the despeckling changed. Bits can lie in the
      // padding beyond the row's end, and the bitonal image may differ in size, so each image has
      // its own bounds check.
      ForEachPixelOf(ink.row(y)[byte] ^ cleaned.row(y)[byte], byte, [&](int x) {
        if (x < index.width()) index.row(y)[x] = kSpeckLabel;
        if (bitonal.bounds().Contains(x, y)) SetWhite(bitonal.row(y), x);
      });
    }
  }
  return kOk;
}

Status Process(ModulePage& page) {
  const int size = YRM_LoadSettings(page.store, page.image_bag);
  Image& bitonal = *BitonalImageOf(page.store, page.face);
  if (size <= 0 || !bitonal.is_bitonal()) return kOk;
  Image* index = page.store.GetImageAttribute(page.image_bag, kIndexImageKey);
  return index != nullptr ? DespeckleAndLabel(size, bitonal, *index)
                          : DespeckleBitonal(bitonal, size, Connectivity::kEight);
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CDespeck.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CDespeck
