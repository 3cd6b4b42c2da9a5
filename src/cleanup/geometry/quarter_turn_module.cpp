/*
 * Turns a page upright by the number of quarter turns stored for its face. The same turn goes to
 * the geometric results, through the callback given to ReplacePageImage, and to the companion
 * images in the page's bag. With no turn to make, Process leaves the page as it is.
 */
#include "cleanup/geometry/quarter_turn_module.h"

#include "cleanup/page_changes.h"
#include "imaging/turning/quarter_turns.h"
#include "records/orientation.h"

namespace yelm::CRotate {
namespace {

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.GetIntAttribute(store.image_bag(), "CRotate.Enable").value_or(1) == 1;
}

// The front decides for both faces whether a turn is added to the one that was found.
Result<Turn> YRM_LoadSettings(const AttributeStore& store, Face face) {
  int64_t quarters = store.GetIntAttribute(Bag::kCommon, OrientationCodeKey(face)).value_or(0);
  // The sum can pass a full circle: 3 quarters found plus 2 added make 5, which wraps to 1.
  if (store.IsOn(Bag::kFrontImage, kOrientationDoneKey)) {
    quarters += store.GetIntAttribute(Bag::kFrontImage, "DetectOrientation.AdditionalRotation").value_or(0);
    quarters %= 4;
  }
  // Without the front's flag nothing is wrapped, so a stored 4 is refused, not read as 0.
  if (quarters < 0 || quarters > 3) return Unmapped(kInvalidParameter);
  return TurnOf(static_cast<int>(quarters));
}

Status Process(ModulePage& page) {
  YELM_ASSIGN(const Turn turn, YRM_LoadSettings(page.store, page.face));
  if (turn == Turn::kNone) return kOk;
  ReplacePageImage(page, RotateImageQuarterTurns(page.image, turn),
                   [&](GeometricResults& results) { RotateAllResultsQuarterTurns(turn, page.image.size(), results); });
  // Companions are optional, so an absent one is passed over.
  for (const std::string_view key : kCompanionImageKeys) {
    if (Image* companion = page.store.GetImageAttribute(page.image_bag, key)) {
      *companion = RotateImageQuarterTurns(*companion, turn);
    }
  }
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CRotate.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CRotate
