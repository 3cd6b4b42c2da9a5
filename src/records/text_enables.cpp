/*
 * Answers from the store's image bag whether three text modules are to run. The first two need
 * their enable and a kind of line to look for, and stay off once marked done; CZoneExtract has no
 * such mark.
 */
#include "records/text_enables.h"

namespace yelm {

bool CFindText::GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  const Bag bag = store.image_bag();
  return !store.IsOn(bag, "CFindText.Done.Bool") && store.IsOn(bag, "CFindText.Enable") &&
         store.IsNonZero(bag, "CFindText.FindMPLines");
}

bool CDetectMpHp::GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  const Bag bag = store.image_bag();
  return !store.IsOn(bag, "CDetectMpHp.Done.Bool") && store.IsOn(bag, "CDetectMpHp.Enable") &&
         store.IsOn(bag, "CFindText.FindHPLines");
}

bool CZoneExtract::GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.IsNonZero(store.image_bag(), "CZoneExtract.Enable");
}

}  // namespace yelm
