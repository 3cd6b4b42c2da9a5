/*
 * Keeps the hole candidates of a face in a bag together with the darkness threshold that was used
 * for them.
 */
#include "records/holes.h"

#include "records/stored_list.h"

namespace yelm::CHoleDet {
namespace {

constexpr StoredList<HoleEntry> kHoles{"CHoleDet.Num_Holes_Found.Int", "CHoleDet.Holes_Info.Struct"};
constexpr std::string_view kThresholdKey = "CHoleDet.Scanner_Bkg_Thr.Byte";

}  // namespace

HolesInfo YRM_LoadResults(const AttributeStore& store, Bag bag) {
  // Without a stored threshold this is 0, and no pixel is below that.
  return {store.GetByteAttribute(bag, kThresholdKey).value_or(0), kHoles.Load(store, bag)};
}

void YRM_SaveResults(AttributeStore& store, Bag bag, const HolesInfo& holes) {
  store.SetIntAttribute(bag, kThresholdKey, holes.threshold);
  kHoles.Save(store, bag, holes.entries);
}

}  // namespace yelm::CHoleDet
