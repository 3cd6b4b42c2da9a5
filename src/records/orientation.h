// Which way up a page is, and the settings by which that is found.
#pragma once

#include <array>

#include "core/attribute_store.h"

namespace yelm {

// What a component must look like to be shown to the networks. Sizes are pixels at 200 dpi.
struct CharacterShapeSettings {
  int Min_Pixels = 20;
  int Min_Width_Height = 10;
  double Max_WH_HW_Ratio = 3;
  int Max_Comp_Page_Ratio = 4;  // it is at most the image's longer side divided by this
  int Min_Blackness_Perc = 4;
  int Max_Blackness_Perc = 75;
  double Aspect_Ratio_Kill = 0.05;  // moment ratios: below this it is a stroke,
  double Aspect_Ratio_Allow = 0.2;  // and below this it must keep away from the diagonals
  int Thr_Angle_Dev_45 = 25;        // by this many degrees
  int Max_Transitions_Simple = 3;   // crossed more often in a third of its rows or columns, it is complex,
  int Max_Transitions_Complex = 6;  // or no character at all
};

struct OrientationNetworkSettings {
  int Confidence_Thr = 75;  // percent by which the best direction must lead to get a vote
  int Max_Cross_Perc = 60;  // votes for a neighbouring direction, in percent of the winner's
  int Max_Opp_Perc = 80;    // and for the opposite one
  String User_Filename = "NOT_USED";
  bool User_Complex = false;
};

struct OrientationSettings {
  int Speed_Accuracy = 40;  // votes of one network that end a pass
  int Num_Act_To_Avg = 2;   // quarter turns of a glyph whose scores are averaged
  int Min_Comp_Count = 30;  // votes that make a pass over the other shade unnecessary
  int Min_Acceptance_Count = 8;
  bool Try_Other_Polarity = true;
  bool Always_Try_Both_Polarities = false;
  bool Invert_Image = false;  // never start with the white components
  bool Force_Orientation_Decision = true;
  bool If_Not_Confident_Use_Other_Side = true;
  CharacterShapeSettings shape;
  uint32_t Enabled_Networks = 0;  // bit 0 is slot 1
  // By slot of the orientation network table. Only the loader fills them; an empty store gives the defaults.
  std::array<OrientationNetworkSettings, 17> networks;
};

struct OrientationResult {
  Turn code = Turn::kNone;  // sets the page upright
  int confidence = 0;       // percent
};

// In the image bag.
inline constexpr std::string_view kOrientationDoneKey = "CAOrient.Processing_Done.Bool";

// These are in the common bag.
constexpr std::string_view OrientationCodeKey(Face face) {
  return face == Face::kFront ? "DetectOrientation.Found.Front" : "DetectOrientation.Found.back";
}
constexpr std::string_view OrientationConfidenceKey(Face face) {
  return face == Face::kFront ? "AutoOrientation.Confidence.Front" : "AutoOrientation.Confidence.Back";
}

namespace CAOrient {

bool GetYRMEnableFromAttributeStore(const AttributeStore& store);
Result<OrientationSettings> YRM_LoadSettings(const AttributeStore& store, Bag bag);
void YRM_SaveResults(AttributeStore& store, Face face, const OrientationResult& result);

}  // namespace CAOrient
}  // namespace yelm
