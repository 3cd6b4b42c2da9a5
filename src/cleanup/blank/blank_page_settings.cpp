/*
 * Builds the settings of one face from the attribute store in a fixed order. Fields are first read
 * by key over their defaults, then the content sensitivity shifts the counts and thresholds, and
 * the bleed-through radius is checked last. One SettingsReader runs through these stages, and its
 * Finish call gives the settings or an error. The sensitivity and the hole switch have loaders of
 * their own, which can be called without building the settings.
 */
#include "cleanup/blank/blank_page_settings.h"

#include "cleanup/page_lengths.h"

namespace yelm::CBlkPage {
namespace {

constexpr int kMiddleSensitivity = 128;
// The time of the searches grows with these.
constexpr Range kLookDistance{-kLargestSetting, 600};
constexpr int kLargestRadius = 150;

// Most keys follow from the field, so Run is read from CBlkPage.Run.Int; the three booleans and
// the stretch factor have theirs spelt out in full.
void ReadFields(SettingsReader& read, BlankPageSettings& settings) {
  const auto read_int = [&](const char* name, int& field, Range range = kBounded) {
    read(Format("CBlkPage.%s.Int", name), field, range);
  };
  read("CBlkPage.Scanner_Bkg_Detect.Bool", settings.Scanner_Bkg_Detect);
  read_int("Scanner_Bkg_Diff", settings.Scanner_Bkg_Diff);
  read_int("Scanner_Bkg_Fill_Dist", settings.Scanner_Bkg_Fill_Dist);
  read_int("Scanner_Bkg_Picture_Reject_Coe", settings.Scanner_Bkg_Picture_Reject_Coe);
  read("WZT.Blank.Page.Detect.Bleed.Through", settings.Detect_Bleed_Through);
  read("CBlkPage.Ignore_Corners.Bool", settings.Ignore_Corners);
  read_int("Despeck_Size", settings.Despeck_Size);
  read_int("Despeck_Thickness", settings.Despeck_Thickness);
  read_int("Despeck_Length", settings.Despeck_Length);
  read_int("Min_Count_Edge", settings.Min_Count_Edge);
  read_int("Min_Count_Black", settings.Min_Count_Black);
  read_int("Step_In", settings.Step_In);
  read_int("Run", settings.Run);
  read_int("Color_Edge", settings.Color_Edge);
  read_int("Scanner_Bkg_Thr", settings.Scanner_Bkg_Thr);
  read_int("Page_Bkg_Thr", settings.Page_Bkg_Thr);
  read_int("Page_Color_Edge_Thr", settings.Page_Color_Edge_Thr);
  read_int("X_Look_Dist_1", settings.X_Look_Dist_1, kLookDistance);
  read_int("X_Look_Dist_2", settings.X_Look_Dist_2, kLookDistance);
  read_int("Match_Block_Width", settings.Match_Block_Width, kPositive);
  read_int("Match_Block_Height", settings.Match_Block_Height, kPositive);
  read_int("Min_Block_Count", settings.Min_Block_Count);
  read_int("Max_Speck_Size", settings.Max_Speck_Size);
  read("CBlkPage.Max_Stretch_Factor.Double", settings.Max_Stretch_Factor, kBounded);
  read_int("Bright_Thr", settings.Bright_Thr);
  read_int("BT_Edge_Thr", settings.BT_Edge_Thr);
  read_int("BT_Gray_Thr", settings.BT_Gray_Thr);
  read_int("BT_Radius", settings.BT_Radius);
}

// Shifts fields by a scaler times the distance from the middle. Sensitivity 255 is 127 steps up,
// which takes Min_Count_Edge from 75 to about 30 and Min_Count_Black from 450 to about 180;
// sensitivity 1 is 127 steps down, for about 200 and 1550.
void ApplySensitivity(SettingsReader& read, int sensitivity, BlankPageSettings& settings) {
  const double steps = static_cast<double>(sensitivity) - kMiddleSensitivity;
  // A field whose default scaler is 0 moves only when the store supplies another. Results are held
  // at 0 or above, so a field read as negative becomes 0 even at the middle sensitivity.
  const auto move = [&](const char* name, int& field, double scaler = 0) {
    read(Format("CBlkPage.%s_Scaler.Double", name), scaler, kBounded);
    field = std::max(0, field + WholePixels(steps * scaler));
  };
  if (steps >= 0) {
    move("Pos_Min_Count_Edge", settings.Min_Count_Edge, -45.0 / 127);
    move("Pos_Min_Count_Black", settings.Min_Count_Black, -270.0 / 127);
  } else {
    move("Neg_Min_Count_Edge", settings.Min_Count_Edge, -125.0 / 127);
    move("Neg_Min_Count_Black", settings.Min_Count_Black, -1100.0 / 127);
  }
  move("Max_Speck_Size", settings.Max_Speck_Size, -12.0 / 127);
  move("Color_Edge", settings.Color_Edge);
  move("Scanner_Bkg_Thr", settings.Scanner_Bkg_Thr);
  move("Page_Bkg_Thr", settings.Page_Bkg_Thr);
  move("Page_Color_Edge_Thr", settings.Page_Color_Edge_Thr);
  move("Bright_Thr", settings.Bright_Thr);
  move("Bt_Edge_Thr", settings.BT_Edge_Thr);
  move("Bt_Gray_Thr", settings.BT_Gray_Thr);
  move("Bt_Radius", settings.BT_Radius);
}

}  // namespace

int LoadContentSensitivity(const AttributeStore& store) {
  return store.GetIntAttribute(store.image_bag(), "WZT.Blank.Page.Content.Sensitivity").value_or(kMiddleSensitivity);
}

int LoadHoleSwitch(const AttributeStore& store) {
  return store.GetIntAttribute(store.image_bag(), "WZT.Ignore.Holes.Enable").value_or(0) |
         store.GetIntAttribute(store.image_bag(), "WZT.Fill.Holes.Enable").value_or(0);
}

Result<BlankPageSettings> YRM_LoadSettings(const AttributeStore& store, bool backing_is_black) {
  BlankPageSettings settings;
  SettingsReader read(store, store.image_bag());
  ReadFields(read, settings);
  settings.Scanner_Bkg_Detect = settings.Scanner_Bkg_Detect && backing_is_black;
  // The two switches are joined bit by bit and must come to exactly 1: 1 with 0 or 1 with 1 turns
  // the painting on, while 1 with 2 makes 3 and leaves it off.
  settings.Holes = LoadHoleSwitch(store) == 1;
  ApplySensitivity(read, LoadContentSensitivity(store), settings);
  // Checked after the shift, because a scaler can push the radius past a limit that the value read
  // still met.
  read.Require(settings.BT_Radius <= kLargestRadius);
  return read.Finish(settings);
}

}  // namespace yelm::CBlkPage
