/*
 * Collects the settings for telling the scanner's backing from the page out of one bag of the
 * store, the gamma table among them, and returns them as one Result.
 */
#include "records/scanner_background_settings.h"

#include "core/settings_reader.h"

namespace yelm {

std::optional<GammaTable> LoadGammaTable(const AttributeStore& store, Bag bag) {
  const auto* stored = store.GetBufferAttribute<Bytes>(bag, "Gamma.lut");
  GammaTable table{};
  if (stored == nullptr || stored->size() < table.size()) return std::nullopt;
  std::copy_n(stored->begin(), table.size(), table.begin());
  return table;
}

Result<ScannerBkgDetectSettings> CSBkgDet::YRM_LoadSettings(const AttributeStore& store, Bag bag) {
  ScannerBkgDetectSettings settings;
  SettingsReader read{store, bag};
  read("CSBkgDet.Protect_Pictures.Bool", settings.protect_pictures);
  // Contouring takes both switches, and an absent one counts as 0. They are joined bit by bit, so
  // 1 and 1 turn it on, while 1 and 2 do not.
  settings.contour = (store.GetIntAttribute(bag, "CSBkgDet.Do_Contour.Bool").value_or(0) &
                      store.GetIntAttribute(bag, "EdgeCleanup.enable").value_or(0)) != 0;
  read("CSBkgDet.Scanner_Bkg_Diff.Int", settings.background_difference, kBounded);
  read("CSBkgDet.Scanner_Bkg_Fill_Dist.Int", settings.fill_distance, kBounded);
  read("CSBkgDet.Scanner_Bkg_Picture_Reject_Coe.Int", settings.picture_reject_percent, kBounded);
  settings.gamma = LoadGammaTable(store, bag);
  return read.Finish(settings);
}

}  // namespace yelm
