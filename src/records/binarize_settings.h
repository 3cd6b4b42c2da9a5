#pragma once

#include <array>
#include <optional>

#include "core/attribute_store.h"
#include "imaging/color/conversions.h"

namespace yelm {

// A threshold outside 0 to 255 is chosen from the image.
inline constexpr int kAutomaticThreshold = -1;

// Faint dot-matrix print looks like specks. Lengths are pixels at 200 dpi.
struct DotMatrixSettings {
  int DM_Step = 96;  // the length of the strips into which lines are cut
  int DM_Line_Height = 20;
  int DM_Line_Height_Delta = 4;
  int DM_Line_Jump = 2;          // how far a line may shift from one strip to the next
  int DM_Line_Increase = 3;      // and how much its height may change
  int DM_Blank_Lines = 4;        // wanted above and below a line
  int DM_Blank_Lines_Count = 4;  // black pixels that a blank row of a strip may hold
  int DM_Blank_Gap = 1;          // empty columns that end a run of dots
  int DM_Min_Fill_Perc = 5;
  int DM_Max_Fill_Perc = 25;
  int DM_Vert_Fill_Thr = 7;  // the most black in eight columns, in sixteenths
};

// For raising the contrast threshold on a page that comes out speckled. The defaults are those of the middle position
// of the cleanup slider.
struct SpeckSettings {
  int Allowed_Text_Loss_Perc = 10;
  int Small_Speck_Thr = 200;  // scores above which a page is speckled
  int Large_Speck_Thr = 250;
  int Speck_Score_Coeff = 100000;  // the score of a page whose tiles are all noisy
  int Block_Step = 24;             // pixels on the side of a tile
  int Min_Speck_Count = 3;         // in a noisy tile
  int Max_Speck_Count = 20;        // higher counts are taken as one less than this
  int Speck_Line_Min = 3;          // from this many on, specks may be a broken line instead,
  int Speck_Spread = 3;            // unless they spread over more than this in both directions

  bool Text_By_Auto_Orientation = true;  // recognise text with the orientation networks before looking for lines
  int Num_Text_Comp = 400;
  int Thr_100_Min_Comp_Dim = 10;  // the smallest text component at each resolution
  int Thr_200_Min_Comp_Dim = 12;
  int Thr_300_Min_Comp_Dim = 14;
  int Thr_400_Min_Comp_Dim = 16;
  // Shape limits that the host may set for the text components; the text test takes the orientation settings' own.
  double Thr_Aspect_Ratio_Allow = 0.2;
  double Thr_Aspect_Ratio_Kill = 0.05;
  int Angle_Dev_45 = 25;  // degrees

  bool DotMatrixCheck = false;
  int Image_Faint_DM_Thr = 10;  // pieces of lines above which a page is dot-matrix print
  DotMatrixSettings dot_matrix;
};

struct ColorChannelSettings {
  bool analyze = false;
  Span allowed_contrast;
};

// The defaults are those of the middle position of the contrast slider.
struct BinarizeSettings {
  bool Desharpen = false;             // for deskewing
  bool Enhance_Binarization = false;  // threshold a reduced image, then redo its edges at full size
  int Thicken_Original_Edges = 0;     // the host's, kept as given; no threshold depends on them
  int Thicken_Enhanced_Edges = 0;
  bool Avoid_Scanner_Bkg = false;
  bool IntelligentBrightness = true;  // these two are already worked into the next two
  bool IntelligentContrast = true;
  int EdgeThreshold = kAutomaticThreshold;
  int BrightnessThreshold = kAutomaticThreshold;  // away from edges, levels below it are black
  bool IgnorePictures = false;
  bool IgnorePicturesForced = false;
  bool AnalyzeColor = false;
  bool DitherDetection = false;

  GrayWeights gray_weights = kBalancedWeights;
  bool Darken_Oversaturated = true;
  int Oversaturation_Coe = 250;  // percent of the five levels below it above which the white level is clipped
  bool Smooth_Image = true;
  bool Protect_Small_Text = true;  // from that smoothing
  int AlphaStrength = 128;         // the local contrast factor with fixed thresholds,
  int Edge_Aggr = 168;             // and otherwise
  int Step_In = 25;                // 200ths of an inch along the page's edges that are not measured
  int Step = 3;                    // pixels between samples

  // The contrast threshold is a linear function of the deciles of the differences between neighbours.
  std::array<double, 9> Auto_Contrast_Coe = {30.5109, -60.2465, 44.5747, -8.9226, 1.7945};
  double Auto_Contrast_Const = 19.2954;
  int Bkg_Suppression_Coe = 120;  // percent
  Span allowed_contrast{13, 100};
  std::array<ColorChannelSettings, 3> channels = {
      {{false, {70, 200}}, {true, {13, 100}}, {true, {30, 120}}}};  // as Bgr
  int Enhanced_Run_Contrast_Delta = 20;
  bool Do_Adv_Clarity = true;
  SpeckSettings specks;

  int Min_Auto_Brightness = 25;
  int Max_Auto_Brightness = 200;
  int Penalty_Flat = 7;
  int Penalty_Bright = 4;
  int Penalty_Dark = 2;

  bool Kill_Small_Diagonals = true;
  int Min_Comp_Size = 0;
  int Min_Slant_Length = 0;
  double Min_Aspect_Ratio = 0;
  bool Sand1x1 = true;
  bool Fill1x1nh = true;
};

// What a caller decides instead of the store.
struct BinarizeOverrides {
  int cleanup_slider = 0;  // from 1 to 5
  int contrast_slider = 0;
  std::optional<bool> ignore_pictures;
  std::optional<bool> analyze_color;
  std::optional<bool> dither_detection;
};

namespace CBinarize {

// Also on for the modules that need a bitonal image of a page that is delivered otherwise.
bool GetYRMEnableFromAttributeStore(const AttributeStore& store);
// For the current face.
Result<BinarizeSettings> YRM_LoadSettings(const AttributeStore& store, const BinarizeOverrides& overrides = {});

}  // namespace CBinarize
}  // namespace yelm
