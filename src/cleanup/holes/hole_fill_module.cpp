/*
 * Connects the hole filling to the attribute store. When the fill setting is on, a page's outline
 * is read from the results of CSkwDet and its holes from those of CHoleDet, and both go to the
 * fill with the settings. No search is made here, so the holes must have been stored beforehand
 * for them to be painted.
 */
#include "cleanup/holes/hole_fill_module.h"

#include "cleanup/holes/filling/hole_fill.h"
#include "core/module.h"
#include "core/settings_reader.h"
#include "records/page_detect_results.h"

namespace yelm::CHoleFil {
namespace {

// At least 1, since the distance is also the depth of the rays sampled around a hole: at 0 no
// colour would be present in any direction.
constexpr Range kSmoothDistance{1, 1000};

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.IsOn(store.image_bag(), "WZT.Fill.Holes.Enable");
}

Result<HoleFillSettings> YRM_LoadSettings(const AttributeStore& store, Bag bag) {
  HoleFillSettings settings;
  SettingsReader read(store, bag);
  read("CHoleFil.Delta_Diameter.Int", settings.Delta_Diameter, kBounded);
  read("CHoleFil.Rect_Margin.Int", settings.Rect_Margin, kBounded);
  read("CHoleFil.Step_In_Dist.Int", settings.Step_In_Dist, kBounded);
  read("CHoleFil.Fill_Type.Int", settings.Fill_Type);
  read("CHoleFil.Local_Bkg_Count_Perc.Int", settings.Local_Bkg_Count_Perc, kBounded);
  read("CHoleFil.Max_Num_Local_Bkg.Int", settings.Max_Num_Local_Bkg, {1, INT_MAX});
  // ColorSet has kMaxLocalColors bits, one for each local colour, so a setting of 12 is lowered to
  // 8.
  settings.Max_Num_Local_Bkg = std::min(settings.Max_Num_Local_Bkg, kMaxLocalColors);
  read("CHoleFil.Bkg_Co_Occ_Perc.Int", settings.Bkg_Co_Occ_Perc, kBounded);
  read("CHoleFil.Smooth_Dist.Int", settings.Smooth_Dist, kSmoothDistance);
  return read.Finish(settings);
}

Status Process(ModulePage& page) {
  YELM_ASSIGN(const HoleFillSettings settings, YRM_LoadSettings(page.store, page.image_bag));
  const Tetragon outline = CSkwDet::YRM_LoadResults(page.store, page.side_bag, page.image.size()).page;
  return Unmapped(FillPunchHoles(settings, outline, CHoleDet::YRM_LoadResults(page.store, page.side_bag), page.image));
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CHoleFil.yrm", GetYRMEnableFromAttributeStore, Process});
}

}  // namespace yelm::CHoleFil
