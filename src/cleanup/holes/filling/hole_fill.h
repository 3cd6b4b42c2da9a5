#pragma once

#include "core/image.h"
#include "records/holes.h"

namespace yelm {

inline constexpr int kMaxLocalColors = 8;
inline constexpr int kBlendedFill = 2;

struct HoleFillSettings {
  int Step_In_Dist = 15;         // from the page's edge to the paper that is sampled; these three are pixels at 300 dpi
  int Delta_Diameter = 9;        // painted beyond a round hole,
  int Rect_Margin = 9;           // and beyond each side of a rectangular one
  int Fill_Type = kBlendedFill;  // any other is plain
  int Local_Bkg_Count_Perc = 30;  // of the commonest colour's samples, for another colour to matter
  int Max_Num_Local_Bkg = 5;
  int Bkg_Co_Occ_Perc = 60;  // of the directions, in which two colours must meet to form one texture
  int Smooth_Dist = 10;      // pixels around a hole from which its texture is taken
};

Status FillPunchHoles(const HoleFillSettings& settings, const Tetragon& page, const HolesInfo& holes,
                      MutableImageView image);

}  // namespace yelm
