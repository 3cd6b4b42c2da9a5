/*
 * Decides whether a page has to be binarized and loads the settings for it. Values come from the
 * image bag and the common bag of the attribute store, and the caller's overrides take precedence
 * over stored switches and slider positions. Two sliders, contrast and cleanup, each choose one of
 * five sets of defaults and the keys that can replace them. Thresholds are read first, because
 * whether contrast is automatic also decides later if smoothing may stay on. One SettingsReader
 * serves the image bag throughout, and its Finish call makes the result.
 */
#include "records/binarize_settings.h"

#include "core/settings_reader.h"
#include "records/graphic_lines.h"
#include "records/orientation.h"
#include "records/output_format.h"
#include "records/text_enables.h"

namespace yelm {
namespace {

// Each integer preset lists five defaults, one for each of these positions, so the range and the
// lists must change together.
constexpr Span kSliderPositions{1, 5};
constexpr int kMiddlePosition = 3;
constexpr Range kGrayLevel{0, 255};
// Even three weights at the upper limit add up to only 300,000, far within an int.
constexpr Range kWeight{0, 100'000};
constexpr size_t kMaxCoefficientText = 255;

// Reads the settings that have a key and a default for each position of a slider.
class SliderReader {
 public:
  // The position must already lie between 1 and 5, since Preset uses it as an index without a
  // check. The reader is held by reference and must outlive this object.
  SliderReader(SettingsReader& read, int position) : read_(read), position_(position) {}

  // Takes a key that ends in no type word, and so is found with whichever suits the field.
  template <typename Field, typename... Limits>
  void operator()(const char* name, Field& field, Limits... range) const {
    // "Step" at position 3 is looked up as "CBinarize.Step_3".
    read_(Format("CBinarize.%s_%d", name, position_), field, range...);
  }
  // The default for the position goes into the field first and the stored value is read over it.
  // The list {75, 100, 120, 180, 240} gives 180 at position 4.
  void Preset(const char* name, int& field, std::array<int, 5> defaults) const {
    field = defaults[position_ - 1];
    (*this)(name, field, kBounded);
  }
  // Here the default is a range of positions: {3, 5} means on from position 3 upwards and off at 1
  // and 2.
  void Preset(const char* name, bool& field, Span positions_on) const {
    field = positions_on.Contains(position_);
    (*this)(name, field);
  }

 private:
  SettingsReader& read_;
  int position_;
};

// The host counts brightness upwards; the threshold counts the levels that turn black.
void ReadThresholds(const AttributeStore& store, SettingsReader& read, BinarizeSettings& settings) {
  const SettingsReader read_common(store, Bag::kCommon);
  int edge_threshold = 128;
  int global_threshold = 128;
  read_common("intelligent_contrast_enabled", settings.IntelligentContrast);
  read_common("intelligent_brightness_enabled", settings.IntelligentBrightness);
  read_common("edge_threshold", edge_threshold);
  read_common("global_threshold", global_threshold);
  int detected_brightness = 128;
  bool always_by_edges = false;
  read("Contrast.detected_brightness", detected_brightness);
  read.NonZero("CBinarize.Use_Edge_Auto_Brightness_Always.Bool", always_by_edges);

  // A brightness of 200 becomes a threshold of 55, and the usual 128 becomes 127. The lower bound
  // keeps the subtraction from overflowing on a hugely negative setting.
  const auto threshold_of = [](int brightness) { return 255 - std::max(brightness, -kLargestSetting); };
  if (!settings.IntelligentContrast) settings.EdgeThreshold = edge_threshold;
  if (!settings.IntelligentBrightness) {
    // A manual brightness comes from the global threshold. With automatic brightness but manual
    // contrast, the detected brightness is used unless the edges are always to decide. In the
    // remaining cases the field keeps its default.
    settings.BrightnessThreshold = threshold_of(global_threshold);
  } else if (!settings.IntelligentContrast && !always_by_edges) {
    settings.BrightnessThreshold = threshold_of(detected_brightness);
  }
}

void ReadSwitches(SettingsReader& read, const BinarizeOverrides& overrides, BinarizeSettings& settings) {
  read("WZT.Ignore.Pictures.Enable", settings.IgnorePictures);
  read("WZT.Analyze.Color.Enable", settings.AnalyzeColor);
  read("WZT.Dither.Detection.Enable", settings.DitherDetection);
  // This records the value of the override, not its presence: an override that turns the setting
  // off leaves it false, as does no override. The stored setting has no influence on it.
  settings.IgnorePicturesForced = overrides.ignore_pictures.value_or(false);
  // The overrides come after the reads, so a stored value counts only where the caller has given
  // none.
  settings.IgnorePictures = overrides.ignore_pictures.value_or(settings.IgnorePictures);
  settings.AnalyzeColor = overrides.analyze_color.value_or(settings.AnalyzeColor);
  settings.DitherDetection = overrides.dither_detection.value_or(settings.DitherDetection);
  read("CBinarize.Desharpen.Bool", settings.Desharpen);
  read.NonZero("CBinarize.Enhance_Binarization.Int", settings.Enhance_Binarization);
  read("CBinarize.Thicken_Original_Edges.Int", settings.Thicken_Original_Edges);
  read("CBinarize.Thicken_Enhanced_Edges.Int", settings.Thicken_Enhanced_Edges);
  read.NonZero("CBinarize.Avoid_Scanner_Bkg.Bool", settings.Avoid_Scanner_Bkg);
  read("CBinarize.Darken_Oversaturated.Bool", settings.Darken_Oversaturated);
  read("CBinarize.Oversaturation_Coe.Int", settings.Oversaturation_Coe, kBounded);
  read("Threshold.alpha_strength", settings.AlphaStrength);
  read("CBinarize.Edge_Aggr.Int", settings.Edge_Aggr);
  read("CBinarize.Do_Adv_Clarity.Bool", settings.Do_Adv_Clarity);
}

// The last of several numbers is the constant term.
void ParseContrastCoefficients(std::string_view text, BinarizeSettings& settings) {
  constexpr std::string_view kNumberCharacters = "0123456789.-";
  settings.Auto_Contrast_Coe = {};
  settings.Auto_Contrast_Const = 0;
  // Trailing blanks must go first, or the search for the last blank would find one of them and
  // split off an empty constant. A text of blanks only becomes empty, because npos + 1 wraps round
  // to 0.
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  // "1.5 -2 7" gives the constant 7 and leaves "1.5 -2" for the coefficients. A single number
  // without a blank before it is no constant but the first coefficient.
  if (const size_t blank = text.rfind(' '); blank != text.npos) {
    settings.Auto_Contrast_Const = LeadingDouble(text.substr(blank));
    text = text.substr(0, blank);
  }
  for (double& coefficient : settings.Auto_Contrast_Coe) {
    // Skips whatever separates the numbers, be it blanks or commas. When the text runs out before
    // the coefficients do, the minimum stops at its end instead of running past it.
    text.remove_prefix(std::min(text.find_first_of(kNumberCharacters), text.size()));
    const std::string_view number = text.substr(0, text.find_first_not_of(kNumberCharacters));
    coefficient = LeadingDouble(number);
    text.remove_prefix(number.size());
  }
}

void ReadContrastEstimate(const SliderReader& read, BinarizeSettings& settings) {
  // The names are bound by position, so this line depends on the channels being stored in the
  // order blue, green, red.
  auto& [blue, green, red] = settings.channels;
  // The channels drop out one by one as the slider rises: by default position 1 or 2 analyses all
  // three, 3 leaves out blue, 4 keeps only red and 5 has none.
  read.Preset("Analyze_Red", red.analyze, {1, 4});
  read.Preset("Analyze_Green", green.analyze, {1, 3});
  read.Preset("Analyze_Blue", blue.analyze, {1, 2});
  read.Preset("Bkg_Suppression_Coe", settings.Bkg_Suppression_Coe, {75, 100, 120, 180, 240});
  read.Preset("Min_Allowed_Contrast", settings.allowed_contrast.first, {5, 10, 13, 18, 24});
  read.Preset("Max_Allowed_Contrast", settings.allowed_contrast.last, {40, 50, 100, 150, 180});
  read.Preset("Min_Allowed_Contrast_Red", red.allowed_contrast.first, {15, 20, 30, 50, 70});
  read.Preset("Max_Allowed_Contrast_Red", red.allowed_contrast.last, {90, 110, 120, 150, 180});
  read.Preset("Min_Allowed_Contrast_Green", green.allowed_contrast.first, {5, 10, 13, 18, 24});
  read.Preset("Max_Allowed_Contrast_Green", green.allowed_contrast.last, {40, 50, 100, 150, 180});
  read.Preset("Min_Allowed_Contrast_Blue", blue.allowed_contrast.first, {25, 50, 70, 80, 100});
  read.Preset("Max_Allowed_Contrast_Blue", blue.allowed_contrast.last, {150, 170, 200, 210, 220});
  read.Preset("Enhanced_Run_Contrast_Delta", settings.Enhanced_Run_Contrast_Delta, {5, 10, 20, 30, 40});

  // The default takes the same path as a stored text: 19.2954, the last number, becomes the
  // constant and those before it fill the coefficients in order.
  String coefficients = "30.5109 -60.2465 44.5747 -8.9226 1.7945 19.2954";
  read("Auto_Contrast_Coe", coefficients);
  // Anything beyond 255 characters is cut off before parsing, so in a longer text the constant is
  // the last number within that length.
  ParseContrastCoefficients(coefficients.substr(0, kMaxCoefficientText), settings);
}

// Everything here depends on the contrast position. Smooth_Image is not final yet, as
// YRM_LoadSettings may still turn it off.
void ReadContrastSet(const SliderReader& read, BinarizeSettings& settings) {
  read.Preset("Smooth_Image", settings.Smooth_Image, {3, 5});
  read.Preset("Protect_Small_Text", settings.Protect_Small_Text, {1, 3});
  read("Sand1x1", settings.Sand1x1);
  read("Fill1x1nh", settings.Fill1x1nh);
  read("Kill_Small_Diagonals", settings.Kill_Small_Diagonals);
  read("Step_In", settings.Step_In, kBounded);
  read("Step", settings.Step, kPositive);
  read("Min_Auto_Brightness", settings.Min_Auto_Brightness, kGrayLevel);
  read("Max_Auto_Brightness", settings.Max_Auto_Brightness, kGrayLevel);
  read("Penalty_Flat", settings.Penalty_Flat, kBounded);
  read("Penalty_Bright", settings.Penalty_Bright, kBounded);
  read("Penalty_Dark", settings.Penalty_Dark, kBounded);
  read("Min_Comp_Size", settings.Min_Comp_Size);
  read("Min_Slant_Length", settings.Min_Slant_Length);
  read("Min_Aspect_Ratio", settings.Min_Aspect_Ratio);
  ReadContrastEstimate(read, settings);
}

void ReadGrayWeights(SettingsReader& read, const SliderReader& read_set, GrayWeights& weights) {
  // Each weight is read twice, first by a key that holds for all positions and then by the key of
  // the current one, so the more specific value wins.
  const auto read_weight = [&](const char* name, int& weight) {
    read(Format("CBinarize.%s.Int", name), weight, kWeight);
    read_set(name, weight, kWeight);
  };
  read_weight("Wei_Blue_To_Gray", weights.blue);
  read_weight("Wei_Green_To_Gray", weights.green);
  read_weight("Wei_Red_To_Gray", weights.red);
  // No weight may be negative, so a positive total means that at least one channel contributes.
  // Three zeros do not meet the requirement.
  read.Require(weights.total() > 0);
}

void ReadDotMatrixSettings(SettingsReader& read, DotMatrixSettings& settings) {
  read("CBinarize.DM_Step.Int", settings.DM_Step, kNotNegative);
  read("CBinarize.DM_Line_Height.Int", settings.DM_Line_Height, kNotNegative);
  read("CBinarize.DM_Line_Height_Delta.Int", settings.DM_Line_Height_Delta, kBounded);
  read("CBinarize.DM_Line_Jump.Int", settings.DM_Line_Jump, kBounded);
  read("CBinarize.DM_Line_Increase.Int", settings.DM_Line_Increase, kBounded);
  read("CBinarize.DM_Blank_Lines.Int", settings.DM_Blank_Lines, kNotNegative);
  read("CBinarize.DM_Blank_Lines_Count.Int", settings.DM_Blank_Lines_Count, kBounded);
  read("CBinarize.DM_Blank_Gap.Int", settings.DM_Blank_Gap, kBounded);
  read("CBinarize.DM_Min_Fill_Perc.Int", settings.DM_Min_Fill_Perc);
  read("CBinarize.DM_Max_Fill_Perc.Int", settings.DM_Max_Fill_Perc);
  read("CBinarize.DM_Vert_Fill_Thr.Int", settings.DM_Vert_Fill_Thr, kBounded);
}

void ReadSpeckSettings(SettingsReader& read, int position, SpeckSettings& settings) {
  // This set follows the cleanup slider, not the contrast slider, though its keys are built in the
  // same way.
  const SliderReader read_set(read, position);
  read_set.Preset("Allowed_Text_Loss_Perc", settings.Allowed_Text_Loss_Perc, {0, 5, 10, 15, 20});
  // The speck thresholds fall as the slider rises, from 500 to 50 for small specks, while the text
  // loss allowed above grows from 0 to 20.
  read_set.Preset("Small_Speck_Thr", settings.Small_Speck_Thr, {500, 300, 200, 100, 50});
  read_set.Preset("Large_Speck_Thr", settings.Large_Speck_Thr, {1000, 500, 250, 100, 50});
  read_set.Preset("Image_Faint_DM_Thr", settings.Image_Faint_DM_Thr, {3, 5, 10, 15, 20});
  // From here on the keys have no position in them, so these values are the same wherever the
  // slider stands.
  read("CBinarize.Speck_Score_Coeff.Int", settings.Speck_Score_Coeff);
  read("CBinarize.Block_Step.Int", settings.Block_Step, kPositive);
  read("CBinarize.Min_Speck_Count.Int", settings.Min_Speck_Count, kNotNegative);
  read("CBinarize.Max_Speck_Count.Int", settings.Max_Speck_Count, kPositive);
  read("CBinarize.Speck_Line_Min.Int", settings.Speck_Line_Min);
  read("CBinarize.Speck_Spread.Int", settings.Speck_Spread);
  read("CBinarize.Text_By_Auto_Orientation.Bool", settings.Text_By_Auto_Orientation);
  read("CBinarize.Num_Text_Comp.Int", settings.Num_Text_Comp);
  read("CBinarize.Thr_100_Min_Comp_Dim.Int", settings.Thr_100_Min_Comp_Dim, kBounded);
  read("CBinarize.Thr_200_Min_Comp_Dim.Int", settings.Thr_200_Min_Comp_Dim, kBounded);
  read("CBinarize.Thr_300_Min_Comp_Dim.Int", settings.Thr_300_Min_Comp_Dim, kBounded);
  read("CBinarize.Thr_400_Min_Comp_Dim.Int", settings.Thr_400_Min_Comp_Dim, kBounded);
  read("CBinarize.Thr_Aspect_Ratio_Allow.Double", settings.Thr_Aspect_Ratio_Allow);
  read("CBinarize.Thr_Aspect_Ratio_Kill.Double", settings.Thr_Aspect_Ratio_Kill);
  read("CBinarize.Angle_Dev_45.Int", settings.Angle_Dev_45);
  ReadDotMatrixSettings(read, settings.dot_matrix);
}

// A position chosen by the caller counts only if it is on the slider; anything else means that the
// stored one is used, or the middle. The stored value is returned unchecked, so callers must bring
// it into range before they build a SliderReader.
int SliderPosition(const SettingsReader& read, std::string_view key, int chosen) {
  if (kSliderPositions.Contains(chosen)) return chosen;
  int position = kMiddlePosition;
  read(key, position);
  return position;
}

}  // namespace

// Bitonal output needs a binarized page, and so do the other steps asked here: if one of them is
// enabled, so is this one, even when the output itself is not bitonal.
bool CBinarize::GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return GetOutputColorFormat(store, store.image_bag()) == ColorFormat::kBitonal ||
         CAOrient::GetYRMEnableFromAttributeStore(store) || CFindText::GetYRMEnableFromAttributeStore(store) ||
         CDetectMpHp::GetYRMEnableFromAttributeStore(store) || CFindLines::GetYRMEnableFromAttributeStore(store) ||
         CZoneExtract::GetYRMEnableFromAttributeStore(store);
}

Result<BinarizeSettings> CBinarize::YRM_LoadSettings(const AttributeStore& store, const BinarizeOverrides& overrides) {
  BinarizeSettings settings;
  SettingsReader read(store, store.image_bag());
  ReadThresholds(store, read, settings);
  ReadSwitches(read, overrides, settings);

  const int contrast = SliderPosition(read, "CBinarize.Contrast_Slider_Pos.Int", overrides.contrast_slider);
  // A stored contrast position off the slider falls back to the middle: 9 is treated as 3.
  const SliderReader read_set(read, kSliderPositions.Contains(contrast) ? contrast : kMiddlePosition);
  ReadContrastSet(read_set, settings);
  ReadGrayWeights(read, read_set, settings.gray_weights);
  // With manual contrast, smoothing stays only if it is asked for by its own key. This must follow
  // ReadContrastSet, which would otherwise switch it on again from the preset.
  if (!settings.IntelligentContrast &&
      !store.IsNonZero(store.image_bag(), "CBinarize.Manual_Contrast_Smoothing.Bool")) {
    settings.Smooth_Image = false;
  }

  const int cleanup = SliderPosition(read, "CBinarize.Cleanup_Slider_Pos.Int", overrides.cleanup_slider);
  // Unlike the contrast, a cleanup position off the slider goes to the nearer end: 9 is treated as
  // 5 and 0 as 1.
  ReadSpeckSettings(read, std::clamp(cleanup, kSliderPositions.first, kSliderPositions.last), settings.specks);
  // This switch lies in the common bag, which the reader for the image bag does not cover, so it
  // is fetched from the store directly.
  settings.specks.DotMatrixCheck = store.IsOn(Bag::kCommon, "Advanced_Threshold_Dot_Matrix_Image_Enable");
  return read.Finish(settings);
}

}  // namespace yelm
