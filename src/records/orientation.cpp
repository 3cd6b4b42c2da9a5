/*
 * Loads the settings of orientation detection and saves its result. General limits come first,
 * then those of the networks, which fill fixed slots: 0 for no network, 1 to 6 for the scripts and
 * 9 to 16 for the user networks. Script defaults are put in place before the stored values are
 * read over them, and an enabled network also gets a bit in Enabled_Networks.
 */
#include "records/orientation.h"

#include "core/settings_reader.h"

namespace yelm {
namespace {

struct Script {
  const char* name;
  int confidence;
  int cross_percent;
  int opposite_percent;
};

// From slot 1 on.
constexpr Script kScripts[] = {{"Latin", 60, 95, 85},  {"Chinese_Japanese", 80, 95, 34},
                               {"Korean", 60, 70, 75}, {"Cyrillic", 60, 95, 48},
                               {"Greek", 60, 70, 95},  {"Arabic", 75, 60, 80}};
constexpr int kUserNetworks = 8;
// User1 lands in slot 9 and User8 in slot 16, so networks needs at least 17 entries. Slots 7 and 8
// are not filled here.
constexpr int kSlotBeforeUsers = 8;
constexpr int kUnassignedConfidence = 80;

void ReadShapeSettings(SettingsReader& read, CharacterShapeSettings& shape) {
  read("CAOrient.Min_Width_Height.Int", shape.Min_Width_Height);
  read("CAOrient.Max_Blackness_Perc.Int", shape.Max_Blackness_Perc);
  read("CAOrient.Min_Blackness_Perc.Int", shape.Min_Blackness_Perc);
  read("CAOrient.Max_WH_HW_Ratio.Double", shape.Max_WH_HW_Ratio);
  read("CAOrient.Max_Comp_Page_Ratio.Int", shape.Max_Comp_Page_Ratio, kPositive);
  read("CAOrient.Min_Pixels.Int", shape.Min_Pixels);
  read("CAOrient.Aspect_Ratio_Allow.Double", shape.Aspect_Ratio_Allow);
  read("CAOrient.Aspect_Ratio_Kill.Double", shape.Aspect_Ratio_Kill);
  read("CAOrient.Thr_Angle_Dev_45.Int", shape.Thr_Angle_Dev_45);
  read("CAOrient.Max_Transitions_Complex.Int", shape.Max_Transitions_Complex);
  read("CAOrient.Max_Transitions_Simple.Int", shape.Max_Transitions_Simple);
}

// Defaults must be in the slot before the call, since this reads over them. A disabled network
// keeps its limits as read.
void ReadNetwork(SettingsReader& read, const char* name, int slot, bool enabled, OrientationSettings& settings) {
  OrientationNetworkSettings& network = settings.networks[slot];
  read(Format("CAOrient.%s_Enabled.Bool", name), enabled);
  read(Format("CAOrient.%s_Confidence_Thr.Int", name), network.Confidence_Thr, kBounded);
  read(Format("CAOrient.%s_Max_Cross_Perc.Int", name), network.Max_Cross_Perc);
  read(Format("CAOrient.%s_Max_Opp_Perc.Int", name), network.Max_Opp_Perc);
  if (!enabled) return;
  // Latin in slot 1 sets bit 0, and User1 in slot 9 sets bit 8.
  settings.Enabled_Networks |= 1U << (slot - 1);
  // Averaged scores are less extreme.
  network.Confidence_Thr -= 3 * (settings.Num_Act_To_Avg - 1);
}

void ReadNetworks(SettingsReader& read, OrientationSettings& settings) {
  // The position in kScripts fixes slot and bit: Cyrillic is fourth, so it has slot 4 and bit 3. A
  // script inserted before it would move it.
  for (int slot = 1; const Script& script : kScripts) {
    settings.networks[slot] = {script.confidence, script.cross_percent, script.opposite_percent};
    ReadNetwork(read, script.name, slot++, true, settings);
  }
  for (int user = 1; user <= kUserNetworks; ++user) {
    const int slot = kSlotBeforeUsers + user;
    // The temporary name lives until this statement ends, which is enough because ReadNetwork only
    // formats keys from it.
    ReadNetwork(read, Format("User%d", user).c_str(), slot, false, settings);
    read(Format("CAOrient.User%d_Filename%d.Str", user, user), settings.networks[slot].User_Filename);
    read(Format("CAOrient.User%d_Complex.Bool", user), settings.networks[slot].User_Complex);
  }
}

}  // namespace

bool CAOrient::GetYRMEnableFromAttributeStore(const AttributeStore& store) {
  return store.IsNonZero(store.image_bag(), "DetectOrientation.Enable");
}

Result<OrientationSettings> CAOrient::YRM_LoadSettings(const AttributeStore& store, Bag bag) {
  OrientationSettings settings;
  SettingsReader read(store, bag);
  read("CAOrient.Try_Other_Polarity.Bool", settings.Try_Other_Polarity);
  read("CAOrient.Always_Try_Both_Polarities.Bool", settings.Always_Try_Both_Polarities);
  read.NonZero("CAOrient.Invert_Image.Bool", settings.Invert_Image);
  read("CAOrient.Force_Orientation_Decision.Bool", settings.Force_Orientation_Decision);
  read("CAOrient.If_Not_Confident_Use_Other_Side.Bool", settings.If_Not_Confident_Use_Other_Side);
  read("CAOrient.Speed_Accuracy.Int", settings.Speed_Accuracy);
  // Has to be read before ReadNetworks, which lowers the threshold of each enabled network by 3
  // for every activation after the first: with 4, Latin goes from 60 to 51.
  read("CAOrient.Num_Act_To_Avg.Int", settings.Num_Act_To_Avg, {1, 64});
  read("CAOrient.Min_Comp_Count.Int", settings.Min_Comp_Count);
  read("CAOrient.Min_Acceptance_Count.Int", settings.Min_Acceptance_Count);
  // The first slot belongs to no network; the host may still name its limits.
  OrientationNetworkSettings& unassigned = settings.networks[0];
  // This slot does not pass through ReadNetwork, so averaging leaves its threshold alone.
  unassigned.Confidence_Thr = kUnassignedConfidence;
  read("CAOrient.Confidence_Threshold.Int", unassigned.Confidence_Thr, kBounded);
  read("CAOrient.Max_Cross_Perc.Int", unassigned.Max_Cross_Perc);
  read("CAOrient.Max_Opposite_Perc.Int", unassigned.Max_Opp_Perc);
  ReadShapeSettings(read, settings.shape);
  ReadNetworks(read, settings);
  return read.Finish(std::move(settings));
}

void CAOrient::YRM_SaveResults(AttributeStore& store, Face face, const OrientationResult& result) {
  // Both faces share the common bag, so the face goes into the key.
  store.SetIntAttribute(Bag::kCommon, OrientationConfidenceKey(face), result.confidence);
  store.SetIntAttribute(Bag::kCommon, OrientationCodeKey(face), static_cast<int>(result.code));
}

}  // namespace yelm
