/*
 * Fills one setup from four loaders that read the same store; the overrides go to binarization
 * alone, and orientation also gets the store's image bag.
 */
#include "binarize/thresholding/binarizer_setup.h"

namespace yelm {

Result<BinarizerSetup> LoadBinarizerSetup(const AttributeStore& store, const BinarizeOverrides& overrides) {
  BinarizerSetup setup;
  YELM_ASSIGN(setup.binarize, CBinarize::YRM_LoadSettings(store, overrides));
  YELM_ASSIGN(setup.orientation, CAOrient::YRM_LoadSettings(store, store.image_bag()));
  YELM_ASSIGN(setup.find_text, CFindText::YRM_LoadSettings(store));
  YELM_ASSIGN(setup.color_objects, CDetectColorObjects::YRM_LoadSettings(store));
  return setup;
}

}  // namespace yelm
