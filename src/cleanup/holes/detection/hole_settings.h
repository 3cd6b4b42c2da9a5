#pragma once

#include "core/attribute_store.h"

namespace yelm {

// The strip along the page's edges in which holes of one kind have their centres.
struct HoleBandSettings {
  bool enabled = true;
  int step_in = 15;  // from the edge
  int width = 150;
};

// Lengths are pixels at 300 dpi; shares and confidences are percent.
struct HoleDetectSettings {
  HoleBandSettings round = {.width = 310};
  HoleBandSettings rectangular;
  HoleBandSettings column;
  uint8_t Scanner_Bkg_Thr1 = 20;  // the least and the most by which a hole may be lighter than the backing
  uint8_t Scanner_Bkg_Thr2 = 40;
  int Good_Hole_Percent = 50;  // from a profile's low to its high: where the hole ends
  int Min_To_Max_Perc = 70;    // the highest low of a profile, against its high
  int Mask_Fill_Percent = 80;  // of a block, to be marked
  int Margin = 16;             // pixels of the working mask: the ring of paper around a hole
  int Margin_Coe = 20;         // the weight of that ring in the confidence
  int Min_Hole_Conf = 82;
  int Min_Single_Hole_Conf = 94;
  int Min_Hole_Diameter = 36;
  int Small_Hole_Diameter_Thr = 57;
  int Max_Hole_Diameter = 120;
  int Max_Margin_Count = 2;  // marked blocks in the ring
  int Min_Small_Holes = 5;   // along one side
  int Min_Small_Rect_Holes = 4;
  int Hole_Mask_Aspect_Ratio = 40;
  int Hole_Mask_Aspect_Ratio_Rect = 20;
  int Core_Threshold_Round = 90;  // black in the middle of a hole
  int Core_Threshold_Rect = 95;
  int Comp_Hole_Perc = 80;       // the least diameter, against the size of the dark patch
  int Comp_Hole_Perc_Rect = 87;  // the least confidence of a rectangular hole
  int Skip = 2;                  // the widest streak through a hole

  std::array<HoleBandSettings, 3> bands() const { return {round, rectangular, column}; }
};

namespace CHoleDet {
Result<HoleDetectSettings> YRM_LoadSettings(const AttributeStore& store, Bag bag);
}  // namespace CHoleDet

}  // namespace yelm
