/*
 * Decides for the sides of a sheet whether they are blank. The enabling function first settles
 * whether detection has to run, and updates stored flags and remembered settings as it does.
 * Process then loads all pending faces, judges them together, since print showing through can only
 * be told from both sides, and stores the results.
 */
#include "cleanup/blank/blank_page_module.h"

#include <atomic>

#include "cleanup/blank/bleed_through.h"
#include "cleanup/page_changes.h"

namespace yelm::CBlkPage {
namespace {

constexpr std::string_view kDoneKey = "CBlkPage.Processing_Done.Bool";
constexpr std::string_view kDoneByHostKey = "CBlkPage.Blank_Page_Detection_Done.Bool";
constexpr std::string_view kIsDetectOnlyKey = "WZT.Blank.Page.Is.Detect.Only";

constexpr int kNothingRemembered = 999;
// Shared by all calls in the process, whatever store they are given.
std::atomic<int> remembered_sensitivity = kNothingRemembered;
std::atomic<int> remembered_hole_switch = kNothingRemembered;

void YRM_SaveResults(AttributeStore& store, Bag bag, bool blank) {
  store.SetIntAttribute(bag, kIsBlankKey, blank ? 1 : 0);
}

Result<SheetSide> LoadSide(const ModulePage& page) {
  // Has to come first, because the settings depend on whether the scanner's background is black.
  const PageDetectResults detected = CSkwDet::YRM_LoadResults(page.store, page.side_bag, page.image.size());
  YELM_ASSIGN(const BlankPageSettings settings,
              YRM_LoadSettings(page.store, detected.scanner_bkg.Scanner_Bkg_Is_Black));
  return SheetSide{settings, CopyImageRecord(page.image), detected.page, detected.scanner_bkg.median,
                   CHoleDet::YRM_LoadResults(page.store, page.side_bag).entries};
}

// For one side, or for the front and the back.
Status DetectBlankPages(std::span<SheetSide> sides) {
  for (SheetSide& side : sides) YELM_TRY(DetectBlankSide(side));
  // Both sides must have been judged alone before this. The switch is read from the first side
  // only.
  const bool both_have_content = sides.size() == 2 && !sides[0].blank && !sides[1].blank;
  return both_have_content && sides[0].settings.Detect_Bleed_Through ? DetectBleedThrough(sides[0], sides[1]) : kOk;
}

Status Process(ModulePage& current) {
  const Vector<ModulePage> pages = PendingFaces(current.store, kDoneKey);
  Vector<SheetSide> sides;
  for (const ModulePage& page : pages) {
    YELM_ASSIGN(sides.emplace_back(), LoadSide(page));
  }
  YELM_TRY(Unmapped(DetectBlankPages(sides)));
  // A separate loop, so that a failure on either side stores no result for the sheet.
  for (int i = 0; i < Count(pages); ++i) {
    YRM_SaveResults(current.store, pages[i].side_bag, sides[i].blank);
    current.store.SetIntAttribute(pages[i].image_bag, kDoneKey, 1);
  }
  return kOk;
}

}  // namespace

// Not a plain query, as each call remembers the settings it saw. If the host has done the
// detection and no hardware flag is set, a sensitivity going from 20 to 30 gives true once and
// false on the next call.
bool GetYRMEnableFromAttributeStore(AttributeStore& store) {
  const Bag bag = store.image_bag();
  const Bag side_bag = store.side_bag();
  store.SetIntAttribute(side_bag, kIsDetectOnlyKey, store.GetIntAttribute(side_bag, kBlankDetectOnlyKey).value_or(0));
  if (!store.IsNonZero(bag, kBlankDeletionKey)) {
    for (const std::string_view key : {kIsBlankKey, kIsDetectOnlyKey, kDoneByHostKey})
      store.SetIntAttribute(side_bag, key, 0);
    // Forgetting the values makes the next call with deletion switched on see a change, unless a
    // setting is itself 999.
    remembered_sensitivity = kNothingRemembered;
    remembered_hole_switch = kNothingRemembered;
    return false;
  }
  const int sensitivity = LoadContentSensitivity(store);
  const int hole_switch = LoadHoleSwitch(store);
  // Both exchanges run before the result is put together. Inside the || below, the first change
  // would keep the second value from being remembered.
  const bool sensitivity_changed = remembered_sensitivity.exchange(sensitivity) != sensitivity;
  const bool hole_switch_changed = remembered_hole_switch.exchange(hole_switch) != hole_switch;
  return !store.IsNonZero(bag, kDoneByHostKey) || sensitivity_changed || hole_switch_changed ||
         store.IsNonZero(bag, "SystemConfig.WZTHardwareAvailable");
}

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModuleIf(GetYRMEnableFromAttributeStore(store), store, "CBlkPage.yrm", Process);
}

}  // namespace yelm::CBlkPage
