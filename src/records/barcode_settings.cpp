/*
 * Builds the barcode settings from the image bag of an attribute store. One SettingsReader passes
 * through the general switches, the outline and patch code groups and then each barcode type, and
 * its Finish call makes the result. Fields start from the defaults in the structs, except that
 * types other than patch codes start from wide size limits. The search directions are combined
 * from four separate switches.
 */
#include "records/barcode_settings.h"

#include "core/settings_reader.h"

namespace yelm {
namespace {

// The middle part of each type's keys. The order must follow BarcodeTypeIndex, because the index
// of a type picks its word.
constexpr const char* kTypeWords[kBarcodeTypeCount] = {
    "3of9",  "I2of5",  "128",    "EAN",        "UPC_A",      "UPC_E",      "CODABAR",    "CODE93",     "POSTNET",
    "L2of5", "PDF417", "QRCODE", "PatchCode1", "PatchCode2", "PatchCode3", "PatchCode4", "PatchCodeT", "PatchCode6"};

// Without these, a type with no stored limits would have a maximum size of zero.
constexpr BarcodeTypeSettings kDefaultLimits{
    .max_width = 99999, .min_height = 0.1, .max_height = 99999, .min_length = 1, .max_length = 2500};

int ReadSearchDirections(const AttributeStore& store) {
  constexpr std::pair<std::string_view, BarcodeOrientation> kKeys[] = {
      {"CBarcode.Search_0_Degrees.Bool", BarcodeOrientation::kLeftToRight},
      {"CBarcode.Search_90_Degrees.Bool", BarcodeOrientation::kTopToBottom},
      {"CBarcode.Search_180_Degrees.Bool", BarcodeOrientation::kRightToLeft},
      {"CBarcode.Search_270_Degrees.Bool", BarcodeOrientation::kBottomToTop}};
  int directions = 0;
  for (const auto& [key, orientation] : kKeys) {
    // The flags are bits, so the switches for 90 and 180 degrees together give 4 | 2 = 6.
    if (store.IsOn(store.image_bag(), key)) directions |= static_cast<int>(orientation);
  }
  // With all four switches off there would be nothing to search, so the default of 15, all
  // directions, takes over.
  return directions != 0 ? directions : BarcodeSettings().search_directions;
}

void ReadOutlineSettings(SettingsReader& read, BarcodeOutlineSettings& outline) {
  read("CBarcode.Step_Out_Dist.Int", outline.step_out_distance, kBounded);
  read("CBarcode.Num_Bars_To_Check.Int", outline.bars_to_check, kBounded);
  read("CBarcode.Min_Mid_Dist.Int", outline.min_middle_distance, kBounded);
  read("CBarcode.Search_Dist.Int", outline.search_distance, kBounded);
  read("CBarcode.Min_Rect_Conf.Int", outline.min_rectangle_confidence, kBounded);
  read("CBarcode.Min_Rect_Support.Int", outline.min_rectangle_support, kBounded);
  read("CBarcode.Bar_Tube.Int", outline.bar_tube, kBounded);
}

void ReadPatchCodeSettings(SettingsReader& read, PatchCodeSettings& patch) {
  read("CBarcode.PatchStep.Int", patch.step, kBounded);
  read("CBarcode.PatchMinCount.Int", patch.min_count, kBounded);
  read("CBarcode.PatchWidthMargin.Int", patch.width_margin, kBounded);
  read("CBarcode.PatchWidthThick.Int", patch.thick_width, kBounded);
  read("CBarcode.PatchWidthThin.Int", patch.thin_width, kBounded);
  read("CBarcode.PatchDeadZone.Int", patch.dead_zone, kBounded);
  read("CBarcode.PatchAllowedDist.Int", patch.allowed_distance, kBounded);
}

BarcodeTypeSettings ReadTypeSettings(const SettingsReader& read, int index) {
  // For index 2 and the ending "_MinWidth.Int" this gives "CBarcode.BC_128_MinWidth.Int".
  const auto key = [&](const char* ending) { return Format("CBarcode.BC_%s%s", kTypeWords[index], ending); };
  // This test relies on the patch codes standing together at the end of the enumeration. A new
  // type that is not a patch code must go before them.
  const bool is_patch_code = index >= static_cast<int>(BarcodeTypeIndex::kPatchCode1);
  BarcodeTypeSettings type = is_patch_code ? BarcodeTypeSettings() : kDefaultLimits;
  read(key(".Bool"), type.enabled);
  if (is_patch_code) {
    bool all = false;
    read("CBarcode.BC_PatchCodeAll.Bool", all);
    // The common key can only add: a patch code that is off by its own key is still on when the
    // key for all of them is on.
    type.enabled = type.enabled || all;
    // Patch codes leave before the size keys are read, so their limits stay zero. They have
    // settings of their own instead.
    return type;
  }
  // Whatever their keys end with, the sizes are found among the doubles.
  read(key("_MinWidth.Int"), type.min_width);
  read(key("_MaxWidth.Int"), type.max_width);
  read(key("_MinHeight.Int"), type.min_height);
  read(key("_MaxHeight.Int"), type.max_height);
  read(key("_MinLength.Int"), type.min_length);
  read(key("_MaxLength.Int"), type.max_length);
  return type;
}

}  // namespace

int BarcodeSettings::symbology_mask() const {
  int mask = 0;
  // The 18 types fit easily into an int. With only types 0 and 2 enabled the mask is 1 + 4 = 5.
  for (int index = 0; index < kBarcodeTypeCount; ++index) mask |= (types[index].enabled ? 1 : 0) << index;
  return mask;
}

Result<BarcodeSettings> CBarcode::YRM_LoadSettings(const AttributeStore& store) {
  BarcodeSettings settings;
  SettingsReader read(store, store.image_bag());
  read("CBarcode.ZarvoEngine.Bool", settings.linear_engine);
  settings.search_directions = ReadSearchDirections(store);
  read("CBarcode.BarRatio2To1.Bool", settings.ratio_2_to_1);
  read("CBarcode.BarPerPageMax.Int", settings.per_page_max);
  // Values out of range are not clamped to the nearer end: -1 becomes 64 just as 100 does. Zero is
  // in range and stays.
  if (settings.per_page_max < 0 || settings.per_page_max > kMaxBarcodes) settings.per_page_max = kMaxBarcodes;
  read("CBarcode.BarPerLineMax.Int", settings.per_line_max, kBounded);
  read("CBarcode.BarQuality.Int", settings.quality, kBounded);
  read("CBarcode.BarQualifiers.Int", settings.qualifiers);
  read("CBarcode.Num_Thresholds.Int", settings.threshold_count);
  read("CBarcode.Sharpen_Enable.Bool", settings.sharpen);
  read("CBarcode.Max_DPI_Sharpen.Int", settings.max_sharpen_dpi);
  ReadOutlineSettings(read, settings.outline);
  ReadPatchCodeSettings(read, settings.patch);
  for (int index = 0; index < kBarcodeTypeCount; ++index) settings.types[index] = ReadTypeSettings(read, index);
  return read.Finish(settings);
}

}  // namespace yelm
