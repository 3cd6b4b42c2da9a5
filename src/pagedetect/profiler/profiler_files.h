// The files that the profiler reads: its parameters, the scans and the corner files beside them.
#pragma once

#include <optional>

#include "pagedetect/profiler/profiler_records.h"

namespace yelm {

// Names every parameter that differs from its default.
ProfilerParameters ReadProfilerParameters(const char* path, const ProfilerLog& log);

struct ProfilerImage {
  Image image;
  bool is_front = true;
  bool is_color = false;
};
// The profiler's answer to a scan that is neither grey nor colour.
inline constexpr Status kProfilerBadDepth = kInvalidParameter;
// kProfilerBadDepth: neither grey nor colour; `bits` then tells what it was.
Result<ProfilerImage> ReadProfilerImage(const String& name, int* bits = nullptr);

// A digit and a "b" before the extension mark a back side.
bool IsBackSideName(std::string_view name);
// The other face's name: "a" and "b" before the extension trade places, in lower case.
std::optional<String> PartnerName(std::string_view name);
// The name without its extension and dot, taken as the last four characters, followed by `suffix`.
String NameWithSuffix(std::string_view name, std::string_view suffix);

// Corners from the name's ".crn" file, or nothing when it cannot be opened. kDegenerate: fewer than eight numbers, or
// corners that do not enclose a page inside the image.
Result<std::optional<Tetragon>> ReadCornerFile(const String& image_name, Size image);
// Two pixels outwards at every corner.
Tetragon WidenCorners(Tetragon corners);

// The mean length of the top and bottom sides.
void ComputeTargetPageWidth(ProfilerTarget& target);

struct TargetLoading {
  const PageDetectSettings& settings;          // for finding the page of a target without a corner file
  const std::array<PerSide<int>, 2>& correct;  // the sides with filler bands: back, then front
  bool debug_images = false;
  const char* debug_list = "";
};
// Fills the targets with those that have known corners and enough backing beside them. Stops at kMostTargets.
Status LoadProfilerTargets(std::span<const String> names, const TargetLoading& loading, ProfilerState& state,
                           const ProfilerLog& log);

}  // namespace yelm
