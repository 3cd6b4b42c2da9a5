/*
 * Gathers the faces a whole-sheet module still has to work on, and runs a module whose enable test
 * is already settled.
 */
#include "cleanup/page_changes.h"

namespace yelm {

Vector<ModulePage> PendingFaces(AttributeStore& store, std::string_view done_key) {
  Vector<ModulePage> pages;
  bool all_done = true;
  for (const Face face : kFaces) {
    Image* image = store.GetImageAttribute(GetImageBag(face), kPageImageKey);
    if (image == nullptr) continue;
    pages.push_back({store, face, GetSideBag(face), GetImageBag(face), *image});
    // One face without the mark is enough to return both, including the one already done.
    all_done = all_done && store.IsNonZero(GetImageBag(face), done_key);
  }
  if (all_done) pages.clear();
  return pages;
}

Status RunModuleIf(bool enabled, AttributeStore& store, const char* timing_name, Status (*process)(ModulePage& page)) {
  const auto always = [](const AttributeStore& /*store*/) { return true; };
  const auto never = [](const AttributeStore& /*store*/) { return false; };
  // The plus signs turn both lambdas into plain function pointers, giving the conditional a single
  // type.
  return RunModule(store, {timing_name, enabled ? +always : +never, process});
}

}  // namespace yelm
