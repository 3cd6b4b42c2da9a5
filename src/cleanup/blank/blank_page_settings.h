#pragma once

#include "core/attribute_store.h"

namespace yelm {

// Lengths and counts are those at 300 dpi. The defaults are those of the middle sensitivity.
struct BlankPageSettings {
  bool Scanner_Bkg_Detect = false;  // paint over the backing that shows inside the outline
  int Scanner_Bkg_Diff = 64;
  int Scanner_Bkg_Fill_Dist = 16;  // pixels
  int Scanner_Bkg_Picture_Reject_Coe = 225;
  bool Detect_Bleed_Through = true;
  bool Holes = false;           // paint over punch holes
  bool Ignore_Corners = false;  // and with them staples and dog-ears
  int Despeck_Size = 0;         // these three are pixels of a bitonal page
  int Despeck_Thickness = 0;
  int Despeck_Length = 0;
  int Min_Count_Edge = 75;    // runs in a square inch above which there is content,
  int Min_Count_Black = 450;  // and pixels
  int Step_In = 50;           // the margin that is not looked at
  int Run = 2;                // the shortest that counts
  int Color_Edge = 7;         // from the paper to foreground, in steps of 8 levels

  // The rest is for the bleed-through test. Its thresholds are levels.
  int Scanner_Bkg_Thr = 16;
  int Page_Bkg_Thr = 24;
  int Page_Color_Edge_Thr = 24;
  int X_Look_Dist_1 = 24;  // how far blocks are sought sideways when the two outlines agree,
  int X_Look_Dist_2 = 45;  // and when they do not
  int Match_Block_Width = 30;
  int Match_Block_Height = 150;
  int Min_Block_Count = 108;  // dark pixels
  int Max_Speck_Size = 18;
  double Max_Stretch_Factor = 0.02;
  int Bright_Thr = 232;
  int BT_Edge_Thr = 8;
  int BT_Gray_Thr = 32;
  int BT_Radius = 6;
};

// These all read the bags of the current face.
namespace CBlkPage {
// From 0 to 255: the higher, the less it takes for a side not to be blank.
int LoadContentSensitivity(const AttributeStore& store);
int LoadHoleSwitch(const AttributeStore& store);
Result<BlankPageSettings> YRM_LoadSettings(const AttributeStore& store, bool backing_is_black);
}  // namespace CBlkPage

}  // namespace yelm
