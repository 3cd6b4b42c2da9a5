/*
 * Looks a setting up under up to four forms of its key, from the one for this face and depth to
 * the plain one, through whichever typed getter the caller passes in.
 */
#include "records/page_detect_keys.h"

namespace yelm {
namespace {

constexpr std::string_view kPrefix = "CSkewDetect.";

template <typename Value>
std::optional<Value> FindMostSpecific(const KeyCascade& cascade, std::string_view key,
                                      std::optional<Value> (AttributeStore::*get)(Bag, std::string_view) const) {
  if (!key.starts_with(kPrefix)) return std::nullopt;
  const std::string_view face = cascade.face == Face::kBack ? "back." : "front.";
  const std::string_view mode = cascade.bits == 8 ? "gray." : cascade.bits == 1 ? "binary." : "color.";
  String form;
  // The face is the outer loop, so a form for the face alone beats one for the depth alone.
  // Presence decides, not the value: a 0 stored in a specific form still hides a 5 in a general
  // one.
  for (const std::string_view face_word : {face, std::string_view()}) {
    for (const std::string_view mode_word : {mode, std::string_view()}) {
      form.assign(kPrefix).append(face_word).append(mode_word).append(key.substr(kPrefix.size()));
      if (const std::optional<Value> value = (cascade.store.*get)(cascade.bag, form)) return value;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> KeyCascade::GetSkewDetectIntSetting(std::string_view key) const {
  return FindMostSpecific(*this, key, &AttributeStore::GetIntAttribute);
}

std::optional<double> KeyCascade::GetSkewDetectDoubleSetting(std::string_view key) const {
  return FindMostSpecific(*this, key, &AttributeStore::GetDoubleAttribute);
}

std::optional<uint8_t> KeyCascade::GetSkewDetectByteSetting(std::string_view key) const {
  return FindMostSpecific(*this, key, &AttributeStore::GetByteAttribute);
}

}  // namespace yelm
