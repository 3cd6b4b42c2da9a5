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

// A face can be done before the module runs: a cheque is oriented by its code line, which leaves no doubt.
OrientationResult StoredResult(const AttributeStore& store, Face face) {
  const std::optional<int> code = store.GetIntAttribute(Bag::kCommon, OrientationCodeKey(face));
  if (!code) return {};
  return {TurnOf(*code), store.GetIntAttribute(Bag::kCommon, OrientationConfidenceKey(face)).value_or(100)};
}

Result<FaceOrientation> DetectPageOrientation(AttributeStore& store, Face face) {
  const Bag bag = GetImageBag(face);
  const Image* image = BitonalImageOf(store, face);
  if (image == nullptr) return FaceOrientation{face};
  if (store.IsOn(bag, kOrientationDoneKey)) return FaceOrientation{face, StoredResult(store, face)};
  YELM_ASSIGN(const OrientationSettings settings, YRM_LoadSettings(store, bag));
  const Tetragon outline = CSkwDet::YRM_LoadResults(store, bag, image->size()).page;
  YELM_ASSIGN(const OrientationResult result, DetectSideOrientation(*image, outline, settings));
  return FaceOrientation{face, result, true, settings.If_Not_Confident_Use_Other_Side};
}

Status Process(ModulePage& page) {
  YELM_ASSIGN(const FaceOrientation first, DetectPageOrientation(page.store, page.face));
  YELM_ASSIGN(const FaceOrientation second, DetectPageOrientation(page.store, Opposite(page.face)));
  const bool share = first.examined ? first.may_use_other_face : second.may_use_other_face;
  const auto save = [&](const FaceOrientation& own, const FaceOrientation& other) {
    if (!own.examined) return;
    YRM_SaveResults(page.store, own.face, share ? WithOtherFace(own.result, other.result) : own.result);
    page.store.SetIntAttribute(GetImageBag(own.face), kOrientationDoneKey, 1);
  };
  save(first, second);
  save(second, first);
  return kOk;
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CAOrient.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CAOrient
