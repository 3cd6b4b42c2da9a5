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
  bool examined = false;
  bool may_use_other_face = false;
};

bool IsDone(const AttributeStore& store, Face face) { return store.IsOn(GetImageBag(face), kOrientationDoneKey); }

// A face can be done before the module runs: page detection turns a cheque by its code line, which leaves no doubt,
// so that code counts as certain unless a confidence was stored with it.
OrientationResult StoredResult(const AttributeStore& store, Face face) {
  const std::optional<int> code = store.GetIntAttribute(Bag::kCommon, OrientationCodeKey(face));
  if (!code) return {};
  return {TurnOf(*code), store.GetIntAttribute(Bag::kCommon, OrientationConfidenceKey(face)).value_or(100)};
}

// A face that is done keeps its code and only stands in for the other: the networks read a picture behind a cheque's
// fields as readily as its print, and must not overrule its code line.
Result<FaceOrientation> OrientationOf(AttributeStore& store, Face face) {
  const Bag bag = GetImageBag(face);
  YELM_ASSIGN(const OrientationSettings settings, YRM_LoadSettings(store, bag));
  if (IsDone(store, face))
    return FaceOrientation{face, StoredResult(store, face), false, settings.If_Not_Confident_Use_Other_Side};
  const Image& image = *BitonalImageOf(store, face);
  const Tetragon outline = CSkwDet::YRM_LoadResults(store, bag, image.size()).page;
  YELM_ASSIGN(const OrientationResult result, DetectSideOrientation(image, outline, settings));
  return FaceOrientation{face, result, true, settings.If_Not_Confident_Use_Other_Side};
}

// The faces that have an image, this one first, or none when every one of them is done.
Vector<Face> FacesOfTheSheet(AttributeStore& store, Face current) {
  Vector<Face> faces;
  bool any_to_examine = false;
  for (const Face face : {current, Opposite(current)}) {
    if (BitonalImageOf(store, face) == nullptr) continue;
    faces.push_back(face);
    any_to_examine = any_to_examine || !IsDone(store, face);
  }
  return any_to_examine ? faces : Vector<Face>{};
}

Status Process(ModulePage& page) {
  Vector<FaceOrientation> found;
  for (const Face face : FacesOfTheSheet(page.store, page.face)) {
    YELM_ASSIGN(FaceOrientation orientation, OrientationOf(page.store, face));
    found.push_back(orientation);
  }
  // The first face's setting decides whether a face without a confident answer takes the other's.
  const bool share = found.size() == 2 && found[0].may_use_other_face;
  for (size_t i = 0; i < found.size(); ++i) {
    if (!found[i].examined) continue;
    const OrientationResult& own = found[i].result;
    YRM_SaveResults(page.store, found[i].face, share ? WithOtherFace(own, found[1 - i].result) : own);
  }
  for (const FaceOrientation& orientation : found) {
    if (orientation.examined) page.store.SetIntAttribute(GetImageBag(orientation.face), kOrientationDoneKey, 1);
  }
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CAOrient.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CAOrient
