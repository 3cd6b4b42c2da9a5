/*
 * Fills the hole detection settings from an attribute store, starting from the defaults in the
 * struct. The three bands share one reader because their keys differ just in the switch name and a
 * suffix. Finish comes last, since it turns the filled settings into the result.
 */
#include "cleanup/holes/detection/hole_settings.h"

#include "core/settings_reader.h"

namespace yelm {
namespace {

// For the suffix "_Ind_Rect" the lengths are read from CHoleDet.Step_In_Ind_Rect.Int and
// CHoleDet.Mask_Width_Hole_Detect_Ind_Rect.Int.
void ReadBand(SettingsReader& read, const char* switch_name, const char* suffix, HoleBandSettings& band) {
  read(Format("CHoleDet.%s.Bool", switch_name), band.enabled);
  read(Format("CHoleDet.Step_In%s.Int", suffix), band.step_in, kBounded);
  read(Format("CHoleDet.Mask_Width_Hole_Detect%s.Int", suffix), band.width, kBounded);
}

}  // namespace

Result<HoleDetectSettings> CHoleDet::YRM_LoadSettings(const AttributeStore& store, Bag bag) {
  HoleDetectSettings settings;
  SettingsReader read(store, bag);
  ReadBand(read, "Find_Holes_Ind_Round", "", settings.round);
  ReadBand(read, "Find_Holes_Ind_Rect", "_Ind_Rect", settings.rectangular);
  ReadBand(read, "Find_Columns_Of_Holes", "_Column", settings.column);
  read("CHoleDet.Scanner_Bkg_Thr1.Byte", settings.Scanner_Bkg_Thr1);
  read("CHoleDet.Scanner_Bkg_Thr2.Byte", settings.Scanner_Bkg_Thr2);
  // With 50, a profile with a low of 4 and a high of 24 is cut at (24 - 4) * 50 / 100 + 4 = 14.
  read("CHoleDet.Good_Hole_Percent.Int", settings.Good_Hole_Percent, kBounded);
  // With 70, a high of 24 allows a low of up to 16; above that the profile has no hump.
  read("CHoleDet.Min_To_Max_Perc.Int", settings.Min_To_Max_Perc, kBounded);
  read("CHoleDet.Mask_Fill_Percent.Int", settings.Mask_Fill_Percent, kBounded);
  // Unlike the diameters below, this is not converted with the resolution.
  read("CHoleDet.Margin.Int", settings.Margin, kBounded);
  // With 20, the ring supplies at most 20 of 120 parts of a round hole's confidence.
  read("CHoleDet.Margin_Coe.Int", settings.Margin_Coe, kBounded);
  read("CHoleDet.Min_Hole_Conf.Int", settings.Min_Hole_Conf, kBounded);
  read("CHoleDet.Min_Single_Hole_Conf.Int", settings.Min_Single_Hole_Conf, kBounded);
  read("CHoleDet.Min_Hole_Diameter.Int", settings.Min_Hole_Diameter, kBounded);
  read("CHoleDet.Small_Hole_Diameter_Thr.Int", settings.Small_Hole_Diameter_Thr, kBounded);
  read("CHoleDet.Max_Hole_Diameter.Int", settings.Max_Hole_Diameter, kBounded);
  read("CHoleDet.Max_Margin_Count.Int", settings.Max_Margin_Count, kBounded);
  read("CHoleDet.Min_Small_Holes.Int", settings.Min_Small_Holes, kBounded);
  read("CHoleDet.Min_Small_Rect_Holes.Int", settings.Min_Small_Rect_Holes, kBounded);
  read("CHoleDet.Hole_Mask_Aspect_Ratio.Int", settings.Hole_Mask_Aspect_Ratio, kBounded);
  read("CHoleDet.Hole_Mask_Aspect_Ratio_Rect.Int", settings.Hole_Mask_Aspect_Ratio_Rect, kBounded);
  read("CHoleDet.Core_Threshold_Round.Int", settings.Core_Threshold_Round, kBounded);
  read("CHoleDet.Core_Threshold_Rect.Int", settings.Core_Threshold_Rect, kBounded);
  read("CHoleDet.Comp_Hole_Perc.Int", settings.Comp_Hole_Perc, kBounded);
  read("CHoleDet.Comp_Hole_Perc_Rect.Int", settings.Comp_Hole_Perc_Rect, kBounded);
  read("CHoleDet.Skip.Int", settings.Skip, kBounded);
  return read.Finish(settings);
}

}  // namespace yelm
