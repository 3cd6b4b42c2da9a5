#include "binarize/orientation/orientation_module.h"

#include "binarize/orientation/page_orientation.h"
#include "core/module.h"
#include "records/index_image.h"
#include "records/page_detect_results.h"

namespace yelm::CAOrient {
namespace {

struct FaceOrientation {
  Face face;
  OrientationResult result;
  bool may_use_other_face = false;
};

Result<FaceOrientation> DetectPageOrientation(AttributeStore& store, Face face) {
  const Bag bag = GetImageBag(face);
  const Image& image = *BitonalImageOf(store, face);
  YELM_ASSIGN(const OrientationSettings settings, YRM_LoadSettings(store, bag));
  const Tetragon outline = CSkwDet::YRM_LoadResults(store, bag, image.size()).page;
  YELM_ASSIGN(const OrientationResult result, DetectSideOrientation(image, outline, settings));
  return FaceOrientation{face, result, settings.If_Not_Confident_Use_Other_Side};
}

// Two faces are examined together whenever one of them is not done, so that either can stand in for the other; the
// one that was done is examined again for that. A face alone is examined only once.
Vector<Face> FacesToExamine(AttributeStore& store, Face current) {
  const Face other = Opposite(current);
  const auto present = [&](Face face) { return BitonalImageOf(store, face) != nullptr; };
  const auto done = [&](Face face) { return store.IsOn(GetImageBag(face), kOrientationDoneKey); };
  if (present(current) && present(other)) {
    if (done(current) && done(other)) return {};
    return {current, other};
  }
  for (const Face face : {current, other}) {
    if (present(face) && !done(face)) return {face};
  }
  return {};
}

Status Process(ModulePage& page) {
  Vector<FaceOrientation> found;
  for (const Face face : FacesToExamine(page.store, page.face)) {
    YELM_ASSIGN(FaceOrientation orientation, DetectPageOrientation(page.store, face));
    found.push_back(orientation);
  }
  // The first face's setting decides whether a face without a confident answer takes the other's.
  const bool share = found.size() == 2 && found[0].may_use_other_face;
  for (size_t i = 0; i < found.size(); ++i) {
    const OrientationResult& own = found[i].result;
    YRM_SaveResults(page.store, found[i].face, share ? WithOtherFace(own, found[1 - i].result) : own);
  }
  for (const FaceOrientation& orientation : found) {
    page.store.SetIntAttribute(GetImageBag(orientation.face), kOrientationDoneKey, 1);
  }
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CAOrient.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CAOrient
