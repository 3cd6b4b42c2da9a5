#include "core/module.h"

#include <cstdio>

#include "core/platform.h"
#include "core/timers.h"

namespace yelm {
namespace {

constexpr size_t kTimingBufferCapacity = 5000;

bool IsTimingOn(const AttributeStore& store) { return store.IsOn(store.image_bag(), "CNORIK.YRM_Timing.Bool"); }

void StartModuleTiming(const AttributeStore& store) {
  if (!IsTimingOn(store)) return;
  ResetTimer(kModuleTimerSlot);
  StartTimer(kModuleTimerSlot);
}

// A log that cannot be written is no reason to fail the page.
void LogToFile(const AttributeStore& store, const String& piece) {
  const auto path = store.GetStringAttribute(store.image_bag(), "CNORIK.YRM_Timing_Pathfilename.String");
  if (!path) return;
  if (const File log = OpenFile(String(*path).c_str(), "a")) std::fputs(piece.c_str(), log.get());
}

void LogToBuffer(AttributeStore& store, const String& piece) {
  const auto* stored = store.GetBufferAttribute<String>(store.image_bag(), kTimingBufferKey);
  String log = stored != nullptr ? *stored : String();
  if (log.size() + piece.size() < kTimingBufferCapacity) log += piece;
  store.SetBufferAttribute(store.image_bag(), kTimingBufferKey, std::move(log));
}

void LogTiming(AttributeStore& store, const String& piece) {
  const Bag bag = store.image_bag();
  if (store.IsOn(bag, "CNORIK.YRM_Timing_To_File.Bool")) LogToFile(store, piece);
  if (store.IsOn(bag, "CNORIK.YRM_Timing_To_Buffer.Bool")) LogToBuffer(store, piece);
  if (store.IsOn(bag, "CNORIK.YRM_Timing_To_Screen.Bool")) std::fputs(piece.c_str(), stdout);
}

void StopModuleTiming(AttributeStore& store, const Module& module) {
  if (!IsTimingOn(store)) return;
  StopTimer(kModuleTimerSlot);
  if (module.opens_timing_log) LogTiming(store, "\n\n############ Image Start ##############\n\n");
  LogTiming(store, Format("%30s ", module.timing_name));
  LogTiming(store, FormatTimerStats(kModuleTimerSlot, GetTimerStats(kModuleTimerSlot)));
}

Status ProcessCurrentFace(AttributeStore& store, const Module& module) {
  Image* image = store.GetImageAttribute(store.image_bag(), kPageImageKey);
  if (image == nullptr) return kInvalidSetting;
  ModulePage page{store, store.GetCurrentSide(), store.side_bag(), store.image_bag(), *image};
  YELM_TRY(module.process(page));
  if (!module.done_key.empty()) store.SetIntAttribute(page.image_bag, module.done_key, 1);
  return kOk;
}

}  // namespace

Status RunModule(AttributeStore& store, const Module& module) {
  StartModuleTiming(store);
  if (module.enabled(store)) YELM_TRY(MapModuleErrorCode(ProcessCurrentFace(store, module)));
  StopModuleTiming(store, module);
  return kOk;
}

}  // namespace yelm
