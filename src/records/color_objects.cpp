/*
 * Keeps a face's picture regions in a bag as a counted list beside a done flag that is loaded with
 * it.
 */
#include "records/color_objects.h"

#include "records/stored_list.h"

namespace yelm::CDetectColorObjects {
namespace {

constexpr StoredList<ColorObject> kObjects{"CBinarize.Num_Color_Objects.Int", "CBinarize.Color_Objects.Struct"};
constexpr std::string_view kDoneKey = "CBinarize.Color_Object_Detection_Done.Bool";

}  // namespace

ColorObjectList YRM_LoadResults(const AttributeStore& store, Bag bag) {
  return {store.IsOn(bag, kDoneKey), kObjects.Load(store, bag)};
}

void YRM_SaveResults(AttributeStore& store, Bag bag, const ColorObjectList& list) {
  // A finished search that found nothing returns here too, so it does not set the done flag.
  if (!list.done || list.items.empty()) return;
  store.SetIntAttribute(bag, kDoneKey, 1);
  kObjects.Save(store, bag, list.items);
}

}  // namespace yelm::CDetectColorObjects
