/*
 * Generates page detection profiles from target images and tests them on others.
 * RunPageDetectProfiler prepares the parameters, the defaults and the input profile, then
 * generates, tests or does both. One ProfilerState runs through all of it: each step of Generate
 * works on what the earlier ones left there, and TestProfile receives it afterwards together with
 * the store.
 */
#include "frame/profiler/page_detect_profiler.h"

#include <algorithm>

#include "core/text.h"
#include "frame/operations/settings_files.h"
#include "pagedetect/profiler/background_settings.h"
#include "pagedetect/profiler/confidence_minimums.h"
#include "pagedetect/profiler/profile_text.h"
#include "pagedetect/profiler/profiler_files.h"
#include "pagedetect/profiler/threshold_search.h"

namespace yelm {
namespace {

constexpr std::string_view kProfileExtension = ".pds";
// The profiler's own answer to a name with no room for a file name before the extension.
constexpr Status kProfileNameTooShort = kOutOfMemory;

// Robust settings for finding a page whose corners are not known: a wide margin, and tolerant of shadows.
PageDetectSettings TargetLoadingSettings(const ProfilerParameters& p, const PageDetectSettings& defaults) {
  constexpr int kTolerantErrorSum = 128;
  PageDetectSettings s = defaults;
  s.filler.filler_variability = p.MAX_FILLER_VARIABILITY;
  s.offsets = {p.TARGET_PAGE_OFFSET_LR, p.TARGET_PAGE_OFFSET_LR, p.TARGET_PAGE_OFFSET_TB, p.TARGET_PAGE_OFFSET_TB};
  s.filler.keep_filler_if_no_crop = false;
  s.scan.remove_mid_top_bottom_edges = true;
  s.shadows.Remove_Shadows = true;
  s.scan.step.white = 1;
  s.window.gray_stats_error_sum_thr = {kTolerantErrorSum, kTolerantErrorSum};
  s.window.color_stats_error_sum_thr = {kTolerantErrorSum, kTolerantErrorSum};
  s.window.bright_window = 255;
  s.background.max_bkg_gray_diff = 48;
  return s;
}

Result<PageDetectSettings> DefaultSettings(AttributeStore& store) {
  YELM_ASSIGN(PageDetectSettings defaults, CSkwDet::YRM_LoadSettings(store, Face::kFront, 8));
  // Set over whatever the store gave, so profiling starts with deskew and crop on.
  defaults.auto_deskew = defaults.auto_crop = true;
  defaults.fit.preserve_page_corners = {false, false};
  return defaults;
}

Status Generate(ProfilerRun& run, const PageDetectSettings& target_loading, ProfilerState& state, String& profile) {
  YELM_TRY(LoadProfilerTargets(run.targets, {target_loading, run.correct, run.debug_images, run.debug_list}, state,
                               run.log));
  // Having no targets is not a failure: `profile` stays untouched, and the caller must look at the
  // targets itself to notice.
  if (state.targets.empty()) return kOk;
  InitCandidateSettings(state);
  YELM_TRY(DeriveBackgroundSettings({run.highest_level, run.correct}, state, run.log));
  AnalyseDuplexPairs(state);
  // The highest level is included, so a value of 3 makes four searches, 0 to 3.
  for (int level = 0; level <= run.highest_level; ++level) YELM_TRY(SearchPageDetectionLevel(level, state, run.log));
  ChooseProfileLevels(run.highest_level, state, run.log);
  YELM_TRY(ComputeConfidenceMinimums(run.debug_list, state, run.log));
  profile = WriteProfile(state, kProfileCapacity);
  return kOk;
}

}  // namespace

// The end moves back until a dot stands four characters before it: "job.pds" with a carriage
// return and line feed shrinks from 9 characters to 7.
Status LoadProfile(AttributeStore& store, std::string_view name, const ProfilerLog& log) {
  const auto refuse = [&] {
    log.Say(Format("ERROR: Invalid filename for the profile.pds %.*s\n", static_cast<int>(name.size()), name.data()));
  };
  // What follows the extension, such as a line end, is left out; the caller's text stays as it is.
  size_t end = name.size();
  while (end >= kProfileExtension.size() && name[end - kProfileExtension.size()] != '.') --end;
  // Catches a name without a usable dot, and also a bare ".pds", where the end stops at 4.
  if (end <= kProfileExtension.size()) {
    refuse();
    return kProfileNameTooShort;
  }
  // A true answer means equal, and case does not count, so ".PDS" passes too.
  if (!CompareTextNoCaseN(name.substr(end - kProfileExtension.size()), kProfileExtension, kProfileExtension.size())) {
    refuse();
    return Status{ReturnError(kCannotOpen.code())};
  }
  return LoadSettingsFile(store, Bag::kCommon, SettingsSyntax::kXml, String(name.substr(0, end)).c_str());
}

Status RunPageDetectProfiler(ProfilerRun& run, String& profile) {
  ProfilerState state;
  state.parameters = ReadProfilerParameters(run.parameters_file, run.log);
  AttributeStore store;
  // Taken before LoadProfile fills the same store, so the defaults hold nothing from the input
  // profile.
  YELM_ASSIGN(state.defaults, DefaultSettings(store));
  const PageDetectSettings target_loading = TargetLoadingSettings(state.parameters, state.defaults);
  YELM_TRY(LoadProfile(store, run.input_profile, run.log));
  // A run that only tests skips Generate and relies on this call for its candidates.
  InitCandidateSettings(state);
  Status status = kOk;
  if (run.generate) {
    status = Generate(run, target_loading, state, profile);
    if (!status.ok() || state.targets.empty()) return status;
  }
  if (run.test) {
    Vector<bool> paired;
    // Reorders the names, so it must run before TestProfile; `paired` follows the new order.
    PairTestImages(run.tests, paired);
    status = TestProfile({store, run, state, target_loading}, run.tests, paired);
  }
  return status;
}

// Puts each pair side by side, "a" name first, and searches only forward, since earlier places are
// settled. Only the first name of a pair is flagged.
void PairTestImages(std::span<String> names, Vector<bool>& paired) {
  paired.assign(names.size(), false);
  const int count = Count(names);
  for (int i = 0; i < count - 1;) {
    const std::optional<String> partner = PartnerName(names[i]);
    const auto later = partner ? std::find(names.begin() + i + 1, names.end(), *partner) : names.end();
    if (later == names.end()) {
      ++i;
      continue;
    }
    const int j = static_cast<int>(later - names.begin());
    // Relies on a name with a partner having a dot and a character before it.
    const bool is_b_name = ToLower(names[i][names[i].rfind('.') - 1]) == 'b';
    if (!is_b_name) {
      std::swap(names[i + 1], names[j]);
    } else if (j == i + 1) {
      // Neighbours need only a swap; the moves below would assign a string to itself.
      std::swap(names[i], names[i + 1]);
    } else {
      // The "a" name comes first, the "b" name after it, and what stood there goes where the "a" name was.
      String a = std::move(names[j]);
      // With i = 0 and j = 2, "1b.tif", "x.tif", "1a.tif" becomes "1a.tif", "1b.tif", "x.tif".
      names[j] = std::move(names[i + 1]);
      names[i + 1] = std::move(names[i]);
      names[i] = std::move(a);
    }
    paired[i] = true;
    i += 2;
  }
}

}  // namespace yelm
