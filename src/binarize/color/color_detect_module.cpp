/*
 * Decides whether the faces of a page are output in colour or bitonal, and records the decision in
 * the store. The settings are read once and shared by the faces, and each face is measured within
 * its own page outline. Results are saved only after all faces have been measured, because faces
 * that will be merged may have to agree on a format. The done marks written with the results let a
 * later call return without measuring again.
 */
#include "binarize/color/color_detect_module.h"

#include "binarize/color/color_detection.h"
#include "core/module.h"
#include "records/color_detect_enable.h"
#include "records/output_format.h"
#include "records/page_detect_results.h"

namespace yelm::CColrDet {
namespace {

constexpr std::string_view kDoneKey = "CColrDet.Processing_Done.Bool";
constexpr std::string_view kChoiceKey = "ColorDetect.ColorSelection.Choice";
// Also assumed when the store holds no choice. Values other than this and kChooseColor lead to
// bitonal output.
constexpr int kChooseByContent = 1;
constexpr int kChooseColor = 2;
constexpr int kNeutralAggressiveness = 128;
constexpr int kJpegDarkLevel = 80;

// `lowering` and `raising` are how far the threshold moves between the neutral aggressiveness and either end.
double ReadThreshold(SettingsReader& read, const char* size, std::string_view aggressiveness_key, double threshold,
                     double lowering, double raising) {
  int aggressiveness = kNeutralAggressiveness;
  // The scalers are threshold levels per step of aggressiveness. For the large threshold, 255 is
  // 127 steps up and lowers it by 15, while 1 is 127 steps down and raises it by 45. The keys read
  // below can replace these values.
  double positive_scaler = -lowering / 127;
  double negative_scaler = raising / 127;
  read(Format("CColrDet.%s_Color_Threshold.Double", size), threshold, kBounded);
  read(Format("CColrDet.Pos_%s_Color_Threshold_Scaler.Double", size), positive_scaler, kBounded);
  read(Format("CColrDet.Neg_%s_Color_Threshold_Scaler.Double", size), negative_scaler, kBounded);
  read(aggressiveness_key, aggressiveness, kBounded);
  const int offset = aggressiveness - kNeutralAggressiveness;
  // The floor of 1 also matters to DecideColorClass, which divides by the threshold.
  return std::max(1.0, threshold + (offset >= 0 ? offset * positive_scaler : -offset * negative_scaler));
}

Result<ColorDetectSettings> YRM_LoadSettings(const AttributeStore& store) {
  ColorDetectSettings settings;
  SettingsReader read(store, store.image_bag());
  read("CColrDet.Cluster_Dist.Int", settings.cluster_distance);
  // BuildColorClusters takes two labels off the limit, so 3 is the least that leaves a cluster.
  // The cap of 255 below fits the labels into bytes.
  read("CColrDet.Max_Color_Clusters.Int", settings.cluster_limit, {3, INT_MAX});
  settings.cluster_limit = std::min(settings.cluster_limit, 255);
  read("CColrDet.Step_Inside.Int", settings.margin);
  read("CColrDet.Min_Background_Perc.Int", settings.background_share);
  read("CColrDet.large_color_perc.Int", settings.large_color_share);
  read("CColrDet.Min_Class_Count.Int", settings.class_count);
  const bool from_jpeg = store.IsOn(store.image_bag(), "CColrDet.JpegImageFormat");
  // Set before the key is read, so that it serves as the default and a stored value still wins.
  if (from_jpeg) settings.dark_level = kJpegDarkLevel;
  read(from_jpeg ? "CColrDet.Jpeg_Rad.Int" : "CColrDet.Non_Jpeg_Rad.Int", settings.fringe_radius, {-100, 100});
  read(from_jpeg ? "CColrDet.Jpeg_Dark_Thr.Int" : "CColrDet.Non_Jpeg_Dark_Thr.Int", settings.dark_level);
  read("CColrDet.Dark_Gray.Int", settings.dark_gray, kBounded);
  read("CColrDet.Light_Gray.Int", settings.light_gray, kBounded);
  read("CColrDet.Num_Horz_Streaks.Int", settings.horizontal_streaks);
  read("CColrDet.Num_Vert_Streaks.Int", settings.vertical_streaks);
  read("CColrDet.Thr_Horz_Streaks.Int", settings.horizontal_streak_threshold, {0, INT_MAX});
  read("CColrDet.Thr_Vert_Streaks.Int", settings.vertical_streak_threshold, {0, INT_MAX});
  read("CColrDet.Bkg_Channel_Diff_Thr.Int", settings.neutral_spread, kBounded);
  read("CColrDet.Bkg_Channel_Brightness_Thr.Int", settings.light_margin, kBounded);
  read("CColrDet.min_edge_strength.Int", settings.edge_strength, kBounded);
  read("CColrDet.max_area_thr.Int", settings.area_limit, kPositive);
  read("CColrDet.score_multiplier.Int", settings.score_multiplier, {-10000, 10000});
  read("ColorDetect.SmallObjEnable", settings.small_objects);
  read.NonZero("ColorDetect.DropBGColorForBitonalFG", settings.drop_color_background);
  settings.large_threshold =
      ReadThreshold(read, "Large", "ColorDetect.ContentAggressiveness", settings.large_threshold, 15, 45);
  settings.small_threshold =
      ReadThreshold(read, "Small", "ColorDetect.SmallObjAggressiveness", settings.small_threshold, 5.5, 13.5);
  return read.Finish(settings);
}

void YRM_SaveResults(AttributeStore& store, Bag bag, const ColorDetectResult& result) {
  const bool has_color = result.content != ColorContent::kNone;
  const int choice = store.GetIntAttribute(bag, kChoiceKey).value_or(kChooseByContent);
  // The measured content matters only when the choice is left to it; the other results are written
  // the same way whatever the choice.
  const bool keeps_color = choice == kChooseColor || (choice == kChooseByContent && has_color);
  const ResultsWriter write(store, bag);
  write("CColrDet.Score.Double", result.score);
  write("CColrDet.Found_Bkg.Bool", result.background_found);
  write("ColorDetect.bColorbg", result.color_background);
  write("CColrDet.Color_Bkg.Bool", result.color_background);
  write("CColrDet.ColorContent.Int", has_color ? 3 : 1);
  write("ColorDetect.bColor", has_color);
  write(kOutputColorFormatKey, static_cast<int>(keeps_color ? ColorFormat::kColor : ColorFormat::kBitonal));
  write("ColorDetect.ConfidenceContent", result.content_confidence);
  write("ColorDetect.ConfidenceBackground", result.background_confidence);
  // Written last, after the results it vouches for.
  write(kDoneKey, 1);
}

// Faces that are to be merged need one format.
bool WillBeMerged(const AttributeStore& store) {
  const auto is_blank = [&](Face face) { return store.IsNonZero(GetImageBag(face), "WZT.Blank.Page.Is.Blank"); };
  // If blank pages are deleted and either face is blank, there will be no pair left to merge, so
  // the faces may differ.
  return store.IsOn(store.image_bag(), "Merge.Sides") &&
         !(store.IsNonZero(store.image_bag(), "WZT.Blank.Page.Deletion.Enable") &&
           std::ranges::any_of(kFaces, is_blank));
}

Status DetectOnBothFaces(ModulePage& page) {
  AttributeStore& store = page.store;
  const auto image_of = [&](Face face) { return store.GetImageAttribute(GetImageBag(face), kPageImageKey); };
  const std::span<const Face> faces = FacesOf(image_of(Face::kBack) != nullptr);
  // Each face has its own mark, and a single face without one causes all of them to be measured
  // again.
  if (std::ranges::all_of(faces, [&](Face face) { return store.IsNonZero(GetImageBag(face), kDoneKey); })) return kOk;

  // The settings come from the store's current image bag, not from the bag of each face.
  YELM_ASSIGN(const ColorDetectSettings settings, YRM_LoadSettings(store));
  PerFace<ColorDetectResult> results;
  for (const Face face : faces) {
    const Image& image = *image_of(face);
    const Result<ColorDetectResult> result =
        DetectPageColor(image, CSkwDet::YRM_LoadResults(store, GetSideBag(face), image.size()).page, settings);
    // An error on either face returns before anything is saved, so no face is marked done without
    // the other.
    YELM_TRY(Unmapped(result.status()));
    results[face] = *result;
  }
  // The kinds of content are compared, not just whether there is colour. Two coloured faces of
  // different kinds match here too, which does no harm as both would be output in colour anyway.
  const bool must_match = faces.size() > 1 && results.front.content != results.back.content && WillBeMerged(store);
  for (const Face face : faces) {
    // This has to come before YRM_SaveResults, which reads the choice back to pick the output
    // format. It replaces any choice the face had.
    if (must_match) store.SetIntAttribute(GetImageBag(face), kChoiceKey, kChooseColor);
    YRM_SaveResults(store, GetImageBag(face), results[face]);
  }
  return kOk;
}

// This enable test also writes to the store, so it is part of the work.
Status DetectIfEnabled(ModulePage& page) {
  return GetYRMEnableFromAttributeStore(page.store) ? DetectOnBothFaces(page) : kOk;
}

}  // namespace

// The module is declared always enabled because the real test sits in DetectIfEnabled, where its
// writes to the store belong to the work.
Status YRM_ProcessProc(AttributeStore& store) {
  return RunModule(store, {"CColrDet.yrm", [](const AttributeStore& /*store*/) { return true; }, DetectIfEnabled});
}

}  // namespace yelm::CColrDet
