// Derives the page-detection settings that suit one scanner from scans whose page corners are known, and tries them on
// test scans. No export reaches it: it serves whoever sets a scanner up, through tools/profiler.
#pragma once

#include "core/attribute_store.h"
#include "pagedetect/profiler/profiler_records.h"

namespace yelm {

inline constexpr int kProfileCapacity = 50000;  // characters of the profile text

struct ProfilerRun {
  const char* debug_list = "";  // to which the name of every debug image is added; "" lists none
  const char* parameters_file = "";
  std::array<PerSide<int>, 2> correct{};  // the sides with filler bands: back, then front
  bool debug_images = false;              // overlays of the pages that had to be found without corners
  bool no_reference = false;              // a test scan without a corner file is not searched with robust settings
  int highest_level = 0;                  // 0 the image, 1 also its edge map, 2 also its bitonal form
  const char* input_profile = "";         // a ".pds" settings file that is loaded before anything is read
  bool generate = false;
  bool test = false;
  std::span<const String> targets;
  std::span<String> tests;  // put in the order in which they are detected: each front before its back
  ProfilerLog log;
};

// The status of the last stage that ran. `profile` receives the profile when one is generated.
Status RunPageDetectProfiler(ProfilerRun& run, String& profile);

// Loads a ".pds" file into the common bag. Of a name that is refused, one too short to hold a name and the extension
// answers -1, and one with another extension kCannotOpen.
Status LoadProfile(AttributeStore& store, std::string_view name, const ProfilerLog& log);

// Puts the two faces of a sheet next to each other, the "a" name first. `paired` marks the first of each pair.
void PairTestImages(std::span<String> names, Vector<bool>& paired);

struct TestPass {
  AttributeStore& store;
  const ProfilerRun& run;
  const ProfilerState& state;
  const PageDetectSettings& target_loading;
};
// Detects, reports and deskews every test scan, a pair as one sheet.
Status TestProfile(const TestPass& pass, std::span<String> names, const Vector<bool>& paired);

}  // namespace yelm
