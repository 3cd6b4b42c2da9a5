/*
 * Decides whether colour detection runs for the current image: it must be enabled, the input must
 * be colour, and the scanner must not have switched between colour and bitonal itself.
 */
#include "records/color_detect_enable.h"

#include "records/output_format.h"

namespace yelm::CColrDet {

bool GetYRMEnableFromAttributeStore(AttributeStore& store) {
  const Bag bag = store.image_bag();
  const bool chosen_by_scanner = store.IsNonZero(bag, "ZrvScsi.Color.Bitonal.Switching.Capable") &&
                                 store.IsNonZero(bag, "ZrvScsi.Color.Bitonal.Switching.Complete");
  if (!store.IsNonZero(bag, "ColorDetect.Enable") || chosen_by_scanner) return false;
  // An input format that was never stored compares unequal to kColor and takes the path below.
  if (store.GetIntAttribute(bag, "input_image_color_format") == static_cast<int>(ColorFormat::kColor)) {
    return GetOutputColorFormat(store, bag) != ColorFormat::kBitonal || !store.IsOn(bag, "WZT.Analyze.Color.Enable");
  }
  if (store.GetIntAttribute(bag, "ColorDetect.ColorSelection.Choice").value_or(1) == 1) {
    store.SetIntAttribute(bag, kOutputColorFormatKey, static_cast<int>(ColorFormat::kBitonal));
  }
  return false;
}

}  // namespace yelm::CColrDet
