/*
 * Runs the target analysis for a page and stores its results. The enable test looks at the page as
 * a whole, PendingAnalyses gathers the faces with their settings, and Process analyses them in
 * order before it saves. The done flag that Process sets on each face is the one PendingAnalyses
 * tests on a later call.
 */
#include "barcode/health/health_module.h"

#include "barcode/health/health_target.h"
#include "core/module.h"

namespace yelm::CHealth {
namespace {

constexpr std::string_view kProcessingDoneKey = "CHealth.Processing_Done.Bool";

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  const Bag bag = store.image_bag();
  return store.IsOn(bag, "CHealth.Enable") && !store.IsOn(bag, kAnalysisDoneKey) &&
         store.GetIntAttribute(bag, "CHealth.qen_Image_Is_First_Page.Bool") != 0;
}

struct Analysis {
  Face face;
  ImageView image;
  HealthSettings settings;
  HealthResults results;
};

// Every face that has an image, front first, unless all of them are done.
Result<Vector<Analysis>> PendingAnalyses(AttributeStore& store) {
  Vector<Analysis> analyses;
  for (const Face face : kFaces) {
    if (const Image* image = store.GetImageAttribute(GetImageBag(face), kPageImageKey))
      analyses.push_back({face, *image});
  }
  const auto is_done = [&](const Analysis& analysis) {
    return store.IsNonZero(GetImageBag(analysis.face), kProcessingDoneKey);
  };
  // One face that is not done brings back both; without images the list is empty already.
  if (std::ranges::all_of(analyses, is_done)) analyses.clear();
  for (Analysis& analysis : analyses) {
    // Each face reads its own bag, so the two may be judged by different settings.
    YELM_ASSIGN(analysis.settings, YRM_LoadSettings(store, GetImageBag(analysis.face)));
  }
  return analyses;
}

Status Process(ModulePage& page) {
  YELM_ASSIGN(Vector<Analysis> analyses, PendingAnalyses(page.store));
  for (Analysis& analysis : analyses) {
    YELM_TRY(Unmapped(AnalyzeHealthTarget(analysis.settings, analysis.image, analysis.results)));
    // The target is printed on both faces, so an ordinary front settles it.
    if (!analysis.results.FoundHealthTarget) break;
  }
  // Includes a back that the break skipped: it gets its untouched default results and a done flag,
  // without which both faces would count as pending again.
  for (const Analysis& analysis : analyses) {
    YRM_SaveResults(page.store, GetSideBag(analysis.face), analysis.results);
    page.store.SetIntAttribute(GetImageBag(analysis.face), kProcessingDoneKey, 1);
  }
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CHealth.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CHealth
