/*
 * Runs line recognition as a module on the attribute store. YRM_ProcessProc hands RunModule the
 * enabling test and ReadLines, which loads the settings and the found lines, reads them on the
 * bitonal image without its barcodes and lines, filters them by region and stores them again.
 */
#include "text/recognition/rec_text_module.h"

#include "core/module.h"
#include "networks/network_tables.h"
#include "records/index_image.h"
#include "text/recognition/field_template.h"
#include "text/region_filter.h"
#include "text/text_image.h"

namespace yelm::CRecText {
namespace {

constexpr std::string_view kFieldTemplateKey = "CRecText.FieldTemplate.String";

Status StoreFieldTemplate(AttributeStore& store, Bag bag) {
  // Cut to the longest allowed length before it is checked, so the stored template is the one that
  // was validated.
  const String text(store.GetStringAttribute(bag, kFieldTemplateKey).value_or("").substr(0, kMaxFieldTemplateLength));
  if (!ValidateFieldTemplate(text).ok()) return kInvalidSetting;
  store.SetStringAttribute(bag, kFieldTemplateKey, text);
  return kOk;
}

Status ReadLines(ModulePage& page) {
  AttributeStore& store = page.store;
  // Comes before the lines are loaded, since it stores the template and network index that
  // complete them.
  YELM_ASSIGN(const RecTextSettings settings, YRM_LoadSettings(store, page.image_bag));
  if (!settings.DoRecognitionMP && !settings.DoRecognitionHP) return kOk;
  const Image* bitonal = BitonalImageOf(store, page.face);
  TextLineList lines = CFindText::YRM_LoadResults(store, page.image_bag);
  if (bitonal == nullptr || !bitonal->is_bitonal() || lines.Lines.empty()) return kOk;

  const Image text = WithoutBarcodesAndLines(*bitonal, IndexImageOf(store, *bitonal));
  // A failure returns before the save, so the stored lines keep their earlier state.
  YELM_TRY(Unmapped(RecognizeTextLines(text, settings, lines)));
  FilterTextLinesByStoredRegion(RegionFilter::kWords, store, lines);
  CFindText::YRM_SaveResults(store, page.image_bag, lines);
  return kOk;
}

}  // namespace

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return !store.IsOn(store.image_bag(), "CRecText.Done.Bool") && store.IsOn(store.image_bag(), "CRecText.Enable");
}

Result<RecTextSettings> YRM_LoadSettings(AttributeStore& store, Bag bag) {
  RecTextSettings settings;
  const SettingsReader read{store, bag};
  read("CRecText.DoRecognitionMP.Bool", settings.DoRecognitionMP);
  read("CRecText.DoRecognitionHP.Bool", settings.DoRecognitionHP);

  std::optional<int> network_index = kGenericNetworkIndex;
  if (settings.DoRecognitionMP) {
    YELM_TRY(StoreFieldTemplate(store, bag));
    if (const auto name = store.GetStringAttribute(bag, "CRecText.FontNetworkName.String")) {
      // An unknown name leaves no index and makes the settings invalid; a missing name keeps the
      // generic network.
      network_index = FindNetworkIndex(*name);
    }
  }
  if (!network_index) return kInvalidSetting;
  store.SetIntAttribute(bag, "CRecText.FontNetworkIndex.Int", *network_index);
  return settings;
}

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CRecText.yrm", GetYRMEnableFromAttributeStore, ReadLines});
}

}  // namespace yelm::CRecText
