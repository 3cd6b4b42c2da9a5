/*
 * Runs a 3x3 sharpening filter over the page image in place, with the filter type read from the
 * store, and marks the page as done afterwards.
 */
#include "cleanup/sharpen_module.h"

#include "core/module.h"
#include "imaging/filters/convolution.h"

namespace yelm::CSharpen {
namespace {

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.IsOn(store.image_bag(), "CSharpen.Enable");
}

// The filter type.
int YRM_LoadSettings(const AttributeStore& store, Bag bag) {
  return store.GetIntAttribute(bag, "CSharpen.Slider_Pos.Int").value_or(1);
}

Status SharpenPageImage(Image& page, int type) {
  YELM_ASSIGN(page, SharpenImage3x3(page, type));
  return kOk;
}

Status Process(ModulePage& page) {
  // A bitonal page succeeds untouched and gets no done mark.
  if (page.image.is_bitonal()) return kOk;
  YELM_TRY(Unmapped(SharpenPageImage(page.image, YRM_LoadSettings(page.store, page.image_bag))));
  // Reached only after the filter has succeeded, so a failure leaves no mark.
  page.store.SetIntAttribute(page.image_bag, "CSharpen.Done.Bool", 1);
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CSharpen.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CSharpen
