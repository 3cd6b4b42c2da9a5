/*
 * Changes the colours of a page in place through four modules that share one pattern. Each
 * namespace hands RunModule a name, an enable test and a work function. The work function takes
 * its settings from the image bag and passes the page's image to a colour routine, whose status
 * comes back through Unmapped where it has one. Dropout and tone adjustment also leave a Done
 * attribute in the image bag, but only once they have really worked on the image.
 */
#include "binarize/color/color_modules.h"

#include "binarize/color/bleach.h"
#include "binarize/color/color_correction.h"
#include "binarize/color/dropout.h"
#include "core/arithmetic.h"
#include "core/module.h"
#include "imaging/filters/tone_curves.h"
#include "records/output_format.h"
#include "records/page_detect_results.h"

namespace yelm::CColorCorr {
namespace {

// Folder and name are joined as they stand, so nothing here adds a separator between them. If the
// profile cannot be loaded, the image stays untouched and the load status is returned in place of
// a correction status.
Status Correct(ModulePage& page) {
  String folder;  // ends with its separator
  String name;
  const SettingsReader read(page.store, page.image_bag);
  read("CColorCorr.Profile_Folder.String", folder);
  read("CColorCorr.Profile_Name.String", name);
  const Result<ColorProfile> profile = LoadColorProfile((folder + name).c_str());
  return Unmapped(profile.ok() ? CorrectColorsByPolynomial(*profile, page.image) : profile.status());
}

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.IsOn(store.image_bag(), "CColorCorr.Enable");
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CColorCorr.yrm", GetYRMEnableFromAttributeStore, Correct});
}

}  // namespace yelm::CColorCorr

namespace yelm::CColrDrp {
namespace {

Result<ColorDropoutSettings> YRM_LoadSettings(const AttributeStore& store) {
  ColorDropoutSettings settings;
  int slider = 128;
  SettingsReader read(store, store.image_bag());
  read("CColrDrp.Cluster_Dist.Int", settings.cluster_distance);
  read("CColrDrp.Step_Inside.Int", settings.step_inside);
  read("CColrDrp.Slider_Pos.Int", slider, {0, 255});
  // Turns the slider's 0 to 255 into percent, rounding down. The middle position 128 gives 12800 /
  // 255 = 50, which is also the default strength, and 255 gives 100.
  settings.strength = slider * 100 / 255;
  return read.Finish(settings);
}

// A bitonal page leaves before the settings are read, so bad settings cannot fail it, and it gets
// no Done attribute.
Status DropOut(ModulePage& page) {
  if (page.image.is_bitonal()) return kOk;
  YELM_ASSIGN(const ColorDropoutSettings settings, YRM_LoadSettings(page.store));
  YELM_TRY(Unmapped(DropOutColors(settings, page.image)));
  // Reached only when the dropout succeeded, because YELM_TRY returns first on an error.
  page.store.SetIntAttribute(page.image_bag, "CColrDrp.Done.Bool", 1);
  return kOk;
}

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.IsOn(store.image_bag(), "CColrDrp.Enable");
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CColrDrp.yrm", GetYRMEnableFromAttributeStore, DropOut});
}

}  // namespace yelm::CColrDrp

namespace yelm::CColorAdj {
namespace {

// The two defaults differ by 9, so a page that keeps both of them is lightened. To leave a page
// alone, both positions must be equal.
struct ColorAdjustSettings {
  int neutral_position = 36;
  int slider_position = 45;  // lighter above the neutral position
};

// Unlike the dropout, this checks the settings before it looks at the image, so a value outside
// its range fails a bitonal page too. Equal positions mean no change, and then Done is not set
// either.
Status AdjustColorTone(ModulePage& page) {
  ColorAdjustSettings settings;
  SettingsReader read(page.store, page.image_bag);
  read("CColorAdj.Slider_Pos_Neutral.Int", settings.neutral_position, {0, 100});
  read("CColorAdj.Slider_Pos.Int", settings.slider_position);
  YELM_TRY(read.status());
  if (settings.slider_position == settings.neutral_position || page.image.is_bitonal()) return kOk;
  AdjustToneByLevels(page.image, settings.slider_position, settings.neutral_position);
  page.store.SetIntAttribute(page.image_bag, "CColorAdj.Done.Bool", 1);
  return kOk;
}

bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.IsOn(store.image_bag(), "CColorAdj.Enable");
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CColorAdj.yrm", GetYRMEnableFromAttributeStore, AdjustColorTone});
}

}  // namespace yelm::CColorAdj

namespace yelm::CBleach {
namespace {

constexpr int kNeutralAggressiveness = 128;
enum Choice { kFlatten = 1, kSnapToWhite = 2, kSnapToBlack = 3 };

// `swing` is how far a value moves between the neutral aggressiveness and the highest.
void ReadAggressiveSettings(SettingsReader& read, bool color, BleachSettings& settings) {
  int aggressiveness = kNeutralAggressiveness;
  read("Color.BackgroundBleach.Aggressiveness", aggressiveness, {-1000, 1000});
  // Moves one setting in proportion to the distance from the neutral aggressiveness. With a swing
  // of 30 and an aggressiveness of 192, the value rises by 64 * 30 / 127 = 15 after truncation. A
  // stored scaler replaces the step worked out from the swing.
  const auto read_moved = [&](const char* name, int& value, double swing) {
    const String stem = Format("CBleach.%s_%s", color ? "Color" : "Gray", name);
    // There are 127 steps from the neutral 128 up to 255. Aggressiveness may be as high as 1000,
    // so a value can move further than its swing.
    double scaler = swing / 127;
    read(stem + ".Int", value, kBounded);
    read(stem + "_Scaler.Double", scaler, {-1000, 1000});
    // Low aggressiveness can push a small value below zero, so the result stops at 0.
    value = std::max(0, value + TruncToInt((aggressiveness - kNeutralAggressiveness) * scaler));
  };
  read_moved("Cluster_Dist", settings.cluster_distance, 2);
  // The swing is negative because a more aggressive bleach has to accept a background that covers
  // less of the page. At 192 the share needed falls by 5.
  read_moved("Min_Background_Perc", settings.min_background_share, -10);
  read_moved("Max_Brightness_Diff", settings.max_brightness_difference, 30);
  read_moved("Max_Darkness_Diff", settings.max_darkness_difference, 25);
  read_moved("Max_Channel_Diff", settings.max_channel_difference, 20);
}

// Each channel starts at full black or full white, which the stored bytes may replace. On a grey
// page all three channels read the same Gray key and so stay equal.
Bgr ReadSnapColor(const SettingsReader& read, bool color, bool black) {
  constexpr const char* kChannelNames[] = {"Blue", "Green", "Red"};
  Bgr snap{};
  for (const int channel : {kBlue, kGreen, kRed}) {
    snap[channel] = black ? kBlack : kWhite;
    read(Format("CBleach.Snap_%s_%s.Byte", black ? "Black" : "White", color ? kChannelNames[channel] : "Gray"),
         snap[channel]);
  }
  return snap;
}

Result<BleachSettings> YRM_LoadSettings(const AttributeStore& store, bool color) {
  BleachSettings settings;
  SettingsReader read(store, store.image_bag());
  read.NonZero("CBleach.Do_Shading_Removal.Bool", settings.shading_removal);
  read("CBleach.Co_Occurrence_Threshold.Int", settings.co_occurrence_threshold);
  ReadAggressiveSettings(read, color, settings);

  int choice = kFlatten;
  // One key begins with a blank. It is read first so that a value under the plain key, read after
  // it, wins.
  read(" Color.BackgroundBleach.Choice", choice);
  read("Color.BackgroundBleach.Choice", choice);
  // Flattening and any unknown choice snap only neutral colours. For these, the snap colour is
  // read only if the separate white switch is on, and it is then the white one, since the choice
  // is not black.
  settings.snap_only_neutral = choice != kSnapToWhite && choice != kSnapToBlack;
  if (!settings.snap_only_neutral || store.IsOn(store.image_bag(), "Color.BackgroundBleach.Snap.To.White.Enable")) {
    settings.snap_color = ReadSnapColor(read, color, choice == kSnapToBlack);
  }
  // These are levels, so either ending will do.
  const auto read_level = [&](std::string_view key, int& level) {
    read(key, level, {0, 255});
    // A byte stored under the key overrides the integer read just before. Without one, the integer
    // or the default stays.
    level = store.GetByteAttribute(store.image_bag(), key).value_or(level);
  };
  read_level("CBleach.Snap_White_White_Thr.Int", settings.neutral.upper);
  read_level("CBleach.Snap_White_Light_Gray_Thr.Int", settings.neutral.lower);
  read_level("CBleach.Snap_White_Channel_Diff.Int", settings.neutral.margin);
  return read.Finish(settings);
}

// The image itself, not the output format, decides between the Color and Gray settings. The page
// outline comes from the skew detection results in the side bag, while the settings come from the
// image bag.
Status Bleach(ModulePage& page) {
  YELM_ASSIGN(const BleachSettings settings, YRM_LoadSettings(page.store, page.image.is_color()));
  const Tetragon outline = CSkwDet::YRM_LoadResults(page.store, page.side_bag, page.image.size()).page;
  return Unmapped(BleachBackground(settings, outline, page.image));
}

// A scanner that can switch between colour and bitonal bleaches by itself, except in two of its colour modes.
bool GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  const auto has = [&](std::string_view key) { return store.IsNonZero(store.image_bag(), key); };
  // The module steps aside only if the scanner both can do the job and would do it in this mode.
  // With a capable scanner, grey output turns the module off, while colour output during an active
  // prefetch leaves it on. Bitonal output turns it off in every case.
  const ColorFormat format = GetOutputColorFormat(store, store.image_bag());
  const bool scanner_can = has("SystemConfig.WZTHardwareAvailable") && has("ZrvScsi.Color.Bitonal.Switching.Capable");
  const bool scanner_would =
      format == ColorFormat::kGray ||
      (format == ColorFormat::kColor && !has("Prefetch.Active") && !has("AdvancedThreshold_Enabled"));
  return store.IsOn(store.image_bag(), "Color.BackgroundBleach.Enable") && format != ColorFormat::kBitonal &&
         !(scanner_can && scanner_would);
}

}  // namespace

Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CBleach.yrm", GetYRMEnableFromAttributeStore, Bleach});
}

}  // namespace yelm::CBleach
