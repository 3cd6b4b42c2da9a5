/*
 * Builds a mask of the scanner's backing for each pending face and stores it with the side.
 * Process walks the faces, makes sure that each has its grey output, and marks it as done.
 */
#include "cleanup/background/background_detect_module.h"

#include "cleanup/gray_output.h"
#include "cleanup/page_changes.h"
#include "pagegeom/results/scanner_background.h"

namespace yelm::CSBkgDet {
namespace {

constexpr std::string_view kDoneKey = "CSBkgDet.Processing_Done.Bool";

// The same switch turns on the filling of the backing, so detection runs where a fill is asked
// for.
bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.IsOn(store.image_bag(), kScannerFillEnableKey);
}

// The settings belong to the image, but the backing found earlier and the new mask belong to the
// side.
Status StoreMask(const ModulePage& page) {
  YELM_ASSIGN(const ScannerBkgDetectSettings settings, YRM_LoadSettings(page.store, page.image_bag));
  const ScannerBkgInfo backing = CSkwDet::YRM_LoadScannerBkgInfo(page.store, page.side_bag);
  Result<Image> mask = BuildScannerBackgroundMask(settings, page.image, backing);
  if (!mask.ok()) return Unmapped(mask.status());
  page.store.SetImageAttribute(page.side_bag, kScannerBkgMaskKey, *std::move(mask));
  return kOk;
}

Status Process(ModulePage& current) {
  const Vector<ModulePage> pages = PendingFaces(current.store, kDoneKey);
  for (const ModulePage& page : pages) {
    // A bitonal front leaves the whole sheet without masks.
    if (!pages.front().image.is_bitonal()) YELM_TRY(StoreMask(page));
    // The image bag holds what colour detection chose for the side.
    YELM_TRY(EnsureGrayOutput(page.store, page.face, page.image_bag));
    // Reached only when both steps succeeded, so a failure leaves this face unmarked.
    page.store.SetIntAttribute(page.image_bag, kDoneKey, 1);
  }
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CSBkgDet.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CSBkgDet
