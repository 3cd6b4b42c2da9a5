/*
 * Runs the search for punch holes on the faces that are still pending and stores what it finds for
 * each. The search takes the page outline and the scanner background from the stored results of
 * CSkwDet. A face is marked as done only after its holes are saved.
 */
#include "cleanup/holes/hole_detect_module.h"

#include "cleanup/blank/blank_page_module.h"
#include "cleanup/holes/detection/hole_detector.h"
#include "cleanup/page_changes.h"

namespace yelm::CHoleDet {
namespace {

constexpr std::string_view kDoneKey = "CHoleDet.Processing_Done.Bool";

bool GetYRMEnableFromAttributeStore(AttributeStore& store) {
  const Bag bag = store.image_bag();
  const bool done_by_host = store.IsNonZero(bag, "CHoleDet.Hole_Detection_Done.Bool");
  // What the host has already done is not repeated unless the hardware flag is set; then the
  // settings below decide.
  if (done_by_host && !store.IsNonZero(bag, "SystemConfig.WZTHardwareAvailable")) return false;
  const int ignore = store.GetIntAttribute(bag, "WZT.Ignore.Holes.Enable").value_or(0);
  // A value of 1 follows the enabling of CBlkPage, 0 is off, and any other value is on.
  const bool to_be_ignored = ignore == 1 ? CBlkPage::GetYRMEnableFromAttributeStore(store) : ignore != 0;
  return to_be_ignored || store.IsNonZero(bag, "WZT.Fill.Holes.Enable");
}

// Both faces are searched before either is saved: a failure on one leaves neither marked as searched.
Status Process(ModulePage& current) {
  const Vector<ModulePage> pages = PendingFaces(current.store, kDoneKey);
  Vector<HolesInfo> found;
  for (const ModulePage& page : pages) {
    YELM_ASSIGN(const HoleDetectSettings settings, YRM_LoadSettings(page.store, page.image_bag));
    const PageDetectResults detected = CSkwDet::YRM_LoadResults(page.store, page.side_bag, page.image.size());
    const Result<HolesInfo> holes = DetectPunchHoles(settings, page.image, detected.page, detected.scanner_bkg);
    if (!holes.ok()) return Unmapped(holes.status());
    // Kept in the order of `pages`, so that one index fits both when saving.
    found.push_back(*holes);
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    YRM_SaveResults(pages[i].store, pages[i].side_bag, found[i]);
    pages[i].store.SetIntAttribute(pages[i].image_bag, kDoneKey, 1);
  }
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModuleIf(GetYRMEnableFromAttributeStore(store), store, "CHoleDet.yrm", Process);
}

}  // namespace yelm::CHoleDet
