/*
 * Makes the starting values of the page detection settings and keeps background thresholds
 * consistent. SetDefaultPageDetectSettings adjusts the record's own defaults to the bit depth and
 * then to the profile, while NormaliseBackgroundThresholds is a separate step for a set of
 * thresholds.
 */
#include <algorithm>
#include <utility>

#include "records/page_detect_settings.h"

namespace yelm {
namespace {

void ApplyCameraProfile(PageDetectSettings& settings) {
  settings.filler.correct = {};
  settings.offsets = {};
  settings.rectify.do_rectangularization_detection = true;
  settings.rectify.try_parabolic_fit = true;
  settings.scan.Local_Bkg_Search = true;
  settings.scan.double_bkg_check = true;
  settings.scan.choose_bkg_check = true;
  settings.scan.dist_bkg_check = 32;
  settings.window.color_stats_error_sum_thr = {.black = 36, .white = 18};
  settings.fit.min_num_edge_neighbors.black = 2;
  settings.fit.preserve_page_corners.black = true;
  settings.tone.correct_illumination = true;
  settings.shadows.Remove_Shadows = true;
  settings.shadows.Shadow_Dist = 100;
  settings.shadows.Shadow_Step = 3;
  settings.document.estimate_dpi = true;
}

}  // namespace

void NormaliseBackgroundThresholds(BackgroundThresholds& thresholds) {
  constexpr uint8_t kUndecided = BackgroundThresholds::kUndecided;
  auto& [white, dark, bright] = thresholds;
  // The std::clamp below needs a lower limit that is not above the upper one.
  for (const int channel : {kBlue, kGreen, kRed}) {
    if (dark[channel] > bright[channel]) std::swap(dark[channel], bright[channel]);
  }
  // A green range wholly above the undecided level yields its dark end, one wholly below yields
  // its bright end, and one that spans it leaves white undecided.
  if (white == kUndecided) white = std::clamp(kUndecided, dark[kGreen], bright[kGreen]);
  if (white == kUndecided) {
    thresholds = {};
    return;
  }
  // Pulls the limits to white's side: with white at 200 and above the undecided level, a limit of
  // 180 rises to 200 and one of 220 stays.
  for (Bgr* limits : {&dark, &bright}) {
    for (uint8_t& limit : *limits) limit = white > kUndecided ? std::max(limit, white) : std::min(limit, white);
  }
}

PageDetectSettings SetDefaultPageDetectSettings(DetectionProfile profile, int bits) {
  PageDetectSettings settings;
  if (bits != 8 && bits != 24) settings.background.original = {0, {}, {}};
  if (bits == 1) settings.use_image = WorkImage::kBitonal;
  if (profile == DetectionProfile::kCamera) {
    ApplyCameraProfile(settings);
  } else {
    settings.resolution.lowest_dpi = 50;
    settings.resolution.enforce = 0;
  }
  return settings;
}

}  // namespace yelm
