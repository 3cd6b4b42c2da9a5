/*
 * Keeps the ruled lines of a face in a bag and decides whether they must be searched for.
 */
#include "records/graphic_lines.h"

#include "records/stored_list.h"

namespace yelm::CFindLines {
namespace {

constexpr StoredList<GraphicLine> kLines{"CFindLines.NumFound.Int", "CFindLines.Lines.Buffer"};
constexpr std::string_view kDoneKey = "CFindLines.Done.Bool";

}  // namespace

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  const Bag bag = store.image_bag();
  // A finished search outweighs the requests below, so it is not run again.
  if (store.IsOn(bag, kDoneKey)) return false;
  return store.IsNonZero(bag, "CFindLines.Enable") ||
         (store.IsOn(bag, "CDetectMpHp.Enable") && store.IsOn(bag, "CFindText.FindHPLines")) ||
         (store.IsOn(bag, "CFindText.Enable") && store.IsOn(bag, "CFindText.FindMPLines"));
}

GraphicLineList YRM_LoadResults(const AttributeStore& store, Bag bag) {
  return {store.IsOn(bag, kDoneKey), kLines.Load(store, bag)};
}

void YRM_SaveResults(AttributeStore& store, Bag bag, const GraphicLineList& list) {
  // Written in both cases: saving a list that is not done clears an earlier flag, and the search
  // can be asked for again.
  store.SetIntAttribute(bag, kDoneKey, list.done ? 1 : 0);
  kLines.Save(store, bag, list.lines);
}

}  // namespace yelm::CFindLines
