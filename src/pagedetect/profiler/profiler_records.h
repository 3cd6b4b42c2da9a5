// What the page-detection profiler knows of its targets and derives from them. The profiler finds, from scans of one
// scanner whose page corners are known, the page-detection settings that suit that scanner's backing.
#pragma once

#include <array>
#include <string_view>

#include "core/containers.h"
#include "imagefiles/message_buffer.h"
#include "records/page_detect_results.h"
#include "records/page_detect_settings.h"

namespace yelm {

// How the derivation is tuned. Lengths are 200ths of an inch, coefficients percentages.
struct ProfilerParameters {
  int SAMPLING_STEP = 1;  // pixels between the samples of the backing
  int GOOD_CROP_CONF = 3;
  int WEI_STUCK = 100;    // penalty of a page found too wide
  int WEI_CROP_IN = 100;  // penalty of a page found too narrow
  int MAX_BKG_VAR = 32;
  int MAX_SENSITIVITY_DIFF = 8;
  int MIN_THR_OFFSET_DIFF = 3;
  int MAX_FILLER_VARIABILITY = 8;
  int TARGET_PAGE_OFFSET_TB = 8;
  int TARGET_PAGE_OFFSET_LR = 64;
  int MAX_OFFSET = 50;
  int MAX_WIDTH_DIFF = 10;
  int SENSITIVITY_COE_BLACK_TO_WHITE = 150;
  int COE_ERROR_SUM_THR = 100;
  int COE_BKG_GRAY_DIFF = 200;
  int COE_BKG_VAR = 120;
  int COE_MAX_CORNER_DIFF = 150;
  int COE_THR_STREAK_EDGE = 200;
  int PAGE_DETECT_CONTRAST_THR_MARGIN = 0;  // kept and reported only
  int STATS_ERROR_SUM_THR_BLACK_MARGIN = 0;
  int STATS_ERROR_SUM_THR_WHITE_MARGIN = 0;
  int CORNER_DIFF_MARGIN = 0;
  int BKG_GRAY_DIFF_MARGIN = 8;

  bool operator==(const ProfilerParameters&) const = default;
};

ProfilerParameters SetDefaultProfilerParameters();

// Where the profiler's texts go: the caller's buffer and, when asked, standard output.
struct ProfilerLog {
  MessageBuffer messages;
  bool print = false;

  void Say(std::string_view text) const;
  void Sayf(const char* format, ...) const __attribute__((format(printf, 2, 3)));
};
// Progress and the errors of the files go to standard output only.
void PrintToConsole(std::string_view text);

// The side of a scan and its colour, as the index of the settings that it is searched with.
inline constexpr int kProfilerClasses = 4;  // back grey, back colour, front grey, front colour
inline constexpr int kProfilerLevels = 3;   // the image, its edge map, its bitonal form
inline constexpr int kSweepSteps = 128;     // of the error-sum threshold, which goes up in steps of 2
inline constexpr int kMostTargets = 500;
inline constexpr int kNoConfidence = 999;  // above every confidence

constexpr int ProfilerClass(bool is_front, bool is_color) { return (is_color ? 1 : 0) + (is_front ? 2 : 0); }
constexpr bool IsFrontClass(int profiler_class) { return profiler_class >= 2; }
constexpr bool IsColorClass(int profiler_class) { return (profiler_class & 1) != 0; }
constexpr int SlotOf(int profiler_class, int level) { return kProfilerLevels * profiler_class + level; }
// Front then back, colour then grey: the order of the profile's blocks and of the reports.
inline constexpr std::array<int, kProfilerClasses> kReportOrder = {3, 2, 1, 0};
inline constexpr std::array<int, kProfilerClasses> kMinimumsOrder = {0, 1, 2, 3};

const char* SideWord(bool is_front);
const char* ModeWord(bool is_color);

using SweepWidths = std::array<int, kSweepSteps>;  // entry j: the page width found at the threshold 2 j

struct ProfilerTarget {
  String name;
  bool in_use = false;
  Tetragon corners{};
  bool is_front = true;
  bool is_color = false;
  int dpi = 0;
  int page_width = 0;  // pixels
  Size size;
  std::array<PageDetectSettings, kProfilerLevels> level_settings;
  std::array<int, 2> warnings{};  // of levels 0 and 1
  std::array<SweepWidths, kProfilerLevels> widths_plain{};
  std::array<SweepWidths, 2> widths_shadow{};

  int profiler_class() const { return ProfilerClass(is_front, is_color); }
};

using CandidateSettingsTable = std::array<PageDetectSettings, kProfilerClasses * kProfilerLevels>;

// Whether the two faces of a sheet may be made to agree, and the back's shift against the mirrored front.
struct DuplexReconcileRecord {
  bool reconcile_angles = true;
  bool reconcile_crop = true;
  int dx = 0;  // 200ths of an inch
  int dy = 0;
};

// The five confidences that a page must reach before its detection is trusted.
struct ConfidenceMinimums {
  int skew = kNoConfidence;
  PerSide<int> crop = {kNoConfidence, kNoConfidence, kNoConfidence, kNoConfidence};

  bool seen() const { return skew < kNoConfidence; }
  void Lower(const RotatedRect& rect);
};
void ReportConfidences(const ProfilerLog& log, const RotatedRect& rect);
void ReportMinimums(const ProfilerLog& log, const std::array<ConfidenceMinimums, kProfilerClasses>& minimums);

// What the generation carries from stage to stage.
struct ProfilerState {
  ProfilerParameters parameters;
  PageDetectSettings defaults;
  PageDetectSettings candidate_base;
  CandidateSettingsTable table;
  std::array<int, kProfilerClasses> chosen_levels{};
  std::array<int, kProfilerClasses * kProfilerLevels> least_penalties;
  std::array<int, 2 * kProfilerClasses> warning_maxima{};  // by class, then level 0 and 1
  std::array<DuplexReconcileRecord, 2> duplex;             // grey, then colour
  Vector<ProfilerTarget> targets;

  ProfilerState() { least_penalties.fill(INT_MAX); }
};

// The candidate base, the defaults with every confidence minimum at -1, and the whole table made of it.
void InitCandidateSettings(ProfilerState& state);

}  // namespace yelm
