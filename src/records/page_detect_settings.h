// What tunes page detection for one face of a sheet. "Units" are 200ths of an inch.
#pragma once

#include <array>
#include <climits>
#include <cstdint>

#include "core/arithmetic.h"
#include "core/attribute_store.h"
#include "core/progress.h"
#include "core/settings_reader.h"
#include "imaging/geometry/tetragon_sides.h"

namespace yelm {

// Whatever the resolution, the result is small enough to add to a coordinate.
constexpr int UnitsToPixels(int units, int dpi) {
  return std::clamp(MulDiv(units, dpi, 200), -kLargestSetting, kLargestSetting);
}

constexpr PerSide<int> MarginsInPixels(const PerSide<int>& units, Resolution resolution) {
  return {UnitsToPixels(units.left, resolution.x), UnitsToPixels(units.right, resolution.x),
          UnitsToPixels(units.top, resolution.y), UnitsToPixels(units.bottom, resolution.y)};
}

// A value that differs between dark and light scanner backings.
template <typename T>
struct PerBacking {
  T black{};
  T white{};

  constexpr const T& On(bool white_backing) const { return white_backing ? white : black; }
};

// What is known beforehand about the colour of the backing.
struct BackgroundThresholds {
  static constexpr uint8_t kUndecided = 128;

  uint8_t white = kUndecided;  // above: a light backing; below: a dark one
  Bgr dark = {0, 0, 0};        // its lowest levels
  Bgr bright = {255, 255, 255};

  bool operator==(const BackgroundThresholds&) const = default;
};

// Orders each channel's limits and moves them to the side of the threshold that the backing is on.
void NormaliseBackgroundThresholds(BackgroundThresholds& thresholds);

// Learning the backing from the corners of the image.
struct BackgroundModelSettings {
  BackgroundThresholds original;
  BackgroundThresholds diff_image = {0, {}, {}};  // loaded only for WorkImage::kEdgeMap
  int stats_bkg_corner_samples = 32;
  uint8_t max_bkg_gray_diff = 24;
  int min_corner_perc = 80;
  int max_corner_sigma1 = 55;
  int max_corner_sigma2 = 65;
  int max_median_diff = 12;
  int max_sigma_diff = 10;
  int min_bkg_votes = 125;
  int min_bkg_vote_diff = 125;
};

struct Prorating {
  bool enabled = false;
  int min = 0;
  int max = 0;
};

// Telling the backing from the page.
struct WindowTestSettings {
  PerBacking<int> gray_stats_error_sum_thr = {96, 56};
  PerBacking<int> color_stats_error_sum_thr = {96, 60};
  Prorating prorate_brightness = {false, 78, 177};
  Prorating prorate_variability = {false, 12, 64};
  uint8_t bright_window = 250;
};

struct EdgeScanSettings {
  PerBacking<int> step = {16, 4};  // pixels between the scan lines of a large page
  int large_page_perimeter = 4500;
  int medium_page_perimeter = 3000;
  PerBacking<int> bw_skip = {7, 2};  // pixels in a row that make a bitonal edge
  bool Local_Bkg_Search = false;
  bool double_bkg_check = false;
  bool choose_bkg_check = false;
  int double_bkg_check_variability_thr = 10;
  int dist_bkg_check = 16;  // units
  int step_bkg_check = 4;   // pixels
  int max_edge_jump_mult = 10;
  bool remove_mid_top_bottom_edges = false;
  int corner_mask_rad = 0;  // units
};

struct StreakSettings {
  bool look_for_streaks = true;
  int num_lines_check_streaks = 10;
  int thr_streak_gray_edge = 16;
  int thr_streak_color_edge = 16;
  int thr_streak_conf_percent = 10;
  int perc_packed_height_for_streak = 10;
  int max_streak_width = 13;
};

// From edge points to the page rectangle.
struct SideFitSettings {
  int min_page_rect_support = 20;
  int page_rect_conf = 0;
  int min_num_lms_edges = 75;
  double lms_outside_margin = 2.0;
  double lms_tube_width = 10.0;
  PerBacking<int> min_num_edge_neighbors = {10, 2};
  PerBacking<bool> preserve_page_corners = {false, true};
  bool Remove_Small_Tabs = false;
};

// Which way the brightness goes where a side's shadow ends.
enum class ShadowEnd { kOff, kBrighter, kDarker, kAnyChange };

struct ShadowSettings {
  bool Remove_Shadows = false;
  PerSide<ShadowEnd> sides;
  int Shadow_Diff = 16;
  int Shadow_Step = 2;   // pixels
  int Shadow_Dist = 50;  // units
  int Shadow_Min_Edge_Perc = 25;
  int Shadow_Min_Side_Count = 5;
};

// Angles are degrees.
struct SkewSettings {
  bool auto_deskew_edges = true;
  bool auto_deskew_content = false;
  double host_rotation_angle = 0;
  double passthrough_angle = 0.01;
  int min_ok_skew_confidence = -1;
  double max_alt_to_page_angle_diff = 15.0;
  int thr_alt_edge = 48;
  int min_ok_alt_angle_confidence = -1;
};

struct CropTrustSettings {
  PerSide<int> min_ok_crop_confidence = {-1, -1, -1, -1};
  int min_ok_crop_sides = 2;
  int thr_crop_crop = 18;  // units; pixels in the engine's working copy
  bool overscan = true;
  double overscan_angle_thr = 1.0;
};

// The uniform bands with which some scanners pad an image.
struct FillerSettings {
  PerSide<int> correct = {0, 0, 0, 1};  // above 0: look for a band at that side
  int filler_variability = 3;
  bool keep_filler_if_no_crop = false;
};

struct DuplexSettings {
  bool reconcile_angles = true;
  bool reconcile_crop = true;
  bool trust_front_side = true;
  bool trust_back_side = true;
  double max_side_angle_diff = 0.25;
  int conf_low = 40;
  int min_perc_angle_conf_diff = 80;
  int thr_lms_crop = 30;
  int dx = 0;  // units by which the back is shifted against the mirrored front
  int dy = 0;
};

struct RectificationSettings {
  bool do_rectangularization_detection = false;
  bool do_rectangularization = false;
  bool try_parabolic_fit = false;
  bool rectangularize_projective = true;
  bool rectangularize_curvature = true;
  bool abort_if_page_reject = false;
  double rectangularization_angle_thr = 0.25;
  double side_angle_diff_thr = 35.0;
  bool Fill_Color_Scanner_Bkg = false;  // on by default once pages are rectified
  Bgr Fill_Color = {0, 0, 0};
};

// Lengths are millimetres, and 0 when unknown.
struct CameraSettings {
  int Device_Type = 0;
  int Phone_Camera_Margin = 35;  // pixels
  bool estimate_pitch_roll_focal_dist = false;
  double Focal_Length = 0;
  double Sensor_Width = 0;
  double Sensor_Height = 0;
  double Camera_Pitch = 0;
  double Camera_Roll = 0;
};

// Lengths are inches.
struct DocumentSizeSettings {
  bool estimate_dpi = false;
  double document_smaller_dim = 0;
  double document_larger_dim = 0;
  int document_size = 0;  // 0 unknown, 1 small, 2 medium, 3 large
  double small_document_larger_dim = 3.5;
  double medium_document_larger_dim = 7.0;
  double large_document_larger_dim = 11.0;
};

struct PageScalingSettings {
  bool do_scale_to_dpi = false;
  int scaled_cg_image_dpi = 300;
  int scaled_bw_image_dpi = 300;
  int scaling_target_dpi = 300;  // chosen by the module after loading
  bool use_org_dpi_for_barcodes = true;
  bool scale_image_down = false;
  int scale_down_factor = 120;  // 60ths
  bool determine_scaling_factor = false;
  int minimum_dpi = 0;
};

struct PageToneSettings {
  bool convert_to_gray = false;
  int Wei_Blue_To_Gray = 4;
  int Wei_Green_To_Gray = 7;
  int Wei_Red_To_Gray = 5;
  bool correct_illumination = false;
  int percent_correct_illumination = 75;
  bool stretch_brightness = false;
};

struct QualityCheckSettings {
  bool do_blur_check = false;
  bool do_illumination_check = false;
  int Blur_Illum_Step_In_Dist = 50;
  int Blur_Count_Perc_Threshold = 33;
  int Oversaturation_Count_Perc_Threshold = 33;
  int Undersaturation_Count_Perc_Threshold = 49;
  int Blur_Illum_Blank_Cuttoff = 50;
  int Blur_Illum_Edge_Threshold = 64;
  int Blur_Illum_Margin = 32;
  int Blur_Illum_Step_X = 3;
  int Blur_Illum_Step_Y = 3;
  int Blur_Illum_Jitter_Perc = 35;
  double Blur_Threshold = 25.0;
  double Oversaturated_Perc_Threshold = 10.0;
  int Undersaturated_Threshold = 18;
};

// An outline that the caller supplies.
struct ExternalGeometrySettings {
  static constexpr double kNotGiven = INT_MIN;  // a coordinate of `corners`

  bool use_external_page_corners = false;
  bool use_external_tetragon_sides = false;
  Tetragon corners{};
  TetragonSides sides;

  bool is_given() const { return use_external_page_corners || use_external_tetragon_sides; }
};

struct TextSnippetSettings {
  bool recognize_text_snippet = false;
  int text_Snippet_Margin_Min = 50;
  int text_Snippet_Margin_Max = 300;
  Rect box = {-1, -1, -1, -1};
};

// What the cheque reader is given.
struct ChequeSearchSettings {
  int check_luv_thr_front = 255;
  int check_luv_thr_back = 250;
  int check_min_num_micr = 5;
  int check_max_num_micr = 256;
  double check_micr_height_to_bot_offset_ratio = 6.0;
  double check_max_projective_check_height = 5.5;
  int check_falloff_percent = 65;
  int check_large_bump_thr = 70;
  int check_alt_angle_peak_thr = 5;
  double check_alt_angle_diff = 1.0;
  int check_peak_sensitivity_thr = 5;
  double check_max_angle_diff_top = 7.5;
  double check_max_angle_diff_bot = 2.0;
  double check_max_angle_diff_lr = 15.0;
  std::array<uint8_t, 7> check_micr_thr = {128, 192, 64, 160, 96, 224, 32};
  PerSide<double> check_max_margin = {0.4, 0.4, 0.45, 0.3};
};

struct ChequeModeSettings {
  bool process_check_front = false;
  bool process_check_back = false;
  bool FindMICRLine = false;
  bool DoRecognitionMICR = false;
  ChequeSearchSettings search;

  bool finds_outline() const { return process_check_front || process_check_back; }
  bool reads_micr() const { return FindMICRLine || DoRecognitionMICR; }
};

// Scanner profiles carry these; no stage of the detection acts on them.
struct InertPageSettings {
  double shear_angle = 0.01;
  int max_side_height_diff = 20;
  int max_side_width_diff = 20;
  int fit_to_page = 5;
  double fit_to_page_x_margin = 0.25;
  double fit_to_page_y_margin = 0.25;
  double penalty_off_width = 50.0;
  double penalty_below_bot = 10.0;
  double penalty_above_top = 10.0;
  double penalty_extra = 5.0;
  int Dump_Edge_Images = 0;
};

// The image in which edges are looked for.
enum class WorkImage { kOriginal, kEdgeMap, kBitonal };

// Cheap to copy: a stage that adjusts values for those it calls does so in a copy.
struct PageDetectSettings {
  Progress* progress = nullptr;  // shared by both faces; may be null
  YelmResolutionLimits resolution = {.lowest_dpi = 25, .highest_dpi = INT_MAX, .default_dpi = 200, .enforce = 1};
  bool do_preview = false;
  bool auto_deskew = false;
  bool auto_crop = false;
  bool page_already_deskewed_and_cropped = false;
  PerSide<int> offsets = {2, 2, 2, 2};  // margins left unsearched: units; pixels in the engine's working copy
  WorkImage use_image = WorkImage::kOriginal;
  int page_detect_contrast_thr = 100;

  BackgroundModelSettings background;
  WindowTestSettings window;
  EdgeScanSettings scan;
  StreakSettings streaks;
  SideFitSettings fit;
  ShadowSettings shadows;
  SkewSettings skew;
  CropTrustSettings crop;
  FillerSettings filler;
  DuplexSettings duplex;
  RectificationSettings rectify;
  CameraSettings camera;
  DocumentSizeSettings document;
  PageScalingSettings scaling;
  PageToneSettings tone;
  QualityCheckSettings quality;
  ExternalGeometrySettings external;
  TextSnippetSettings snippet;
  ChequeModeSettings cheque;
  InertPageSettings inert;

  // The thresholds that describe the work image.
  const BackgroundThresholds& work_thresholds() const {
    return use_image == WorkImage::kEdgeMap ? background.diff_image : background.original;
  }
  // Reports one step done; kAborted when the caller has asked to stop.
  Status AdvanceProgress() const { return progress != nullptr ? progress->Advance() : kOk; }
};

// Offsets by which a profile describes the back against the front. Detection does not apply them.
struct PageDetectDeltaSettings {
  uint8_t bright_window = 0;
  uint8_t max_bkg_gray_diff = 0;
  int max_median_diff = 0;
  int max_sigma_diff = 0;
  int thr_streak_gray_edge = 0;
  int thr_streak_color_edge = 0;
  PerBacking<int> min_num_edge_neighbors;
  PerBacking<int> gray_stats_error_sum_thr;
  PerBacking<int> color_stats_error_sum_thr;
};

// What the scanner has already done to the page.
struct HostPageDetectionState {
  bool deskewed = false;
  bool suppress = false;  // nothing is left to detect
};
HostPageDetectionState GetHostPageDetectionState(const AttributeStore& store, Bag bag);

namespace CSkwDet {

// For an image of 1, 8 or 24 bits. Consumes "polar_rotate_angle", and clears the two MICR switches for the front of a
// cheque, whose code line is then read during detection.
Result<PageDetectSettings> YRM_LoadSettings(AttributeStore& store, Face face, int bits, Progress* progress = nullptr,
                                            Bag bag = Bag::kCommon);
PageDetectDeltaSettings YRM_LoadDeltaSettings(const AttributeStore& store, Bag bag, int bits);
// The caller's hooks, with the step counts that the module chain has left in the store.
Progress LoadProgress(const AttributeStore& store);

}  // namespace CSkwDet

enum class DetectionProfile { kScanner, kCamera };

// For running the engine without a store.
PageDetectSettings SetDefaultPageDetectSettings(DetectionProfile profile, int bits);

}  // namespace yelm
