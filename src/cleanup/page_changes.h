// What the clean-up modules share in their dealings with the store.
#pragma once

#include "core/module.h"
#include "pagegeom/results/geometric_results.h"
#include "records/image_keys.h"

namespace yelm {

// Replaces the image of the page, and lets `move_results` bring all that was found on it along.
void ReplacePageImage(ModulePage& page, Image image, auto move_results) {
  GeometricResults results = LoadAllGeometricResults(page.store, page.face, page.image.size());
  move_results(results);
  SaveAllGeometricResults(page.store, page.face, results, page.image.resolution());
  page.store.SetPageImage(page.face, std::move(image));
}

// The images that must stay congruent with the page while text and pictures are looked for.
inline constexpr std::string_view kCompanionImageKeys[] = {kAltImageKey, kIndexImageKey, kColorImageKey};

// For a module that works on a whole sheet in its first call: every face that has an image, the front first, or none
// when they are all marked done.
Vector<ModulePage> PendingFaces(AttributeStore& store, std::string_view done_key);

// For a module whose enable test writes to the store, and has been run by the caller.
Status RunModuleIf(bool enabled, AttributeStore& store, const char* timing_name, Status (*process)(ModulePage& page));

}  // namespace yelm
