/*
 * Reads the profiler's parameters, scans and corner files, and fills the state with the targets
 * that can be used. For each name, LoadTarget reads the scan, takes the corners from the corner
 * file or else from a detection, checks the backing beside the page and appends the target. An
 * unreadable scan or a senseless corner file ends the whole load with an error, while a target
 * without corners or backing is skipped with a warning. The state's parameters must be set before
 * loading, since the backing check uses them.
 */
#include "pagedetect/profiler/profiler_files.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "core/platform.h"
#include "core/text.h"
#include "imagefiles/image_file.h"
#include "pagedetect/face_detection.h"
#include "pagedetect/profiler/debug_images.h"

namespace yelm {
namespace {

// Ties a name in the file to its field. Reading and reporting share the one table, so a parameter
// without an entry here could be neither set from the file nor named in the report.
struct ParameterKey {
  const char* key;
  int ProfilerParameters::*field;
};

// In the order in which differences are reported.
constexpr ParameterKey kParameterKeys[] = {
    {"SAMPLING_STEP", &ProfilerParameters::SAMPLING_STEP},
    {"GOOD_CROP_CONF", &ProfilerParameters::GOOD_CROP_CONF},
    {"WEI_STUCK", &ProfilerParameters::WEI_STUCK},
    {"WEI_CROP_IN", &ProfilerParameters::WEI_CROP_IN},
    {"MAX_BKG_VAR", &ProfilerParameters::MAX_BKG_VAR},
    {"MAX_FILLER_VARIABILITY", &ProfilerParameters::MAX_FILLER_VARIABILITY},
    {"MAX_SENSITIVITY_DIFF", &ProfilerParameters::MAX_SENSITIVITY_DIFF},
    {"MIN_THR_OFFSET_DIFF", &ProfilerParameters::MIN_THR_OFFSET_DIFF},
    {"TARGET_PAGE_OFFSET_TB", &ProfilerParameters::TARGET_PAGE_OFFSET_TB},
    {"TARGET_PAGE_OFFSET_LR", &ProfilerParameters::TARGET_PAGE_OFFSET_LR},
    {"MAX_OFFSET", &ProfilerParameters::MAX_OFFSET},
    {"MAX_WIDTH_DIFF", &ProfilerParameters::MAX_WIDTH_DIFF},
    {"SENSITIVITY_COE_BLACK_TO_WHITE", &ProfilerParameters::SENSITIVITY_COE_BLACK_TO_WHITE},
    {"COE_ERROR_SUM_THR", &ProfilerParameters::COE_ERROR_SUM_THR},
    {"COE_BKG_GRAY_DIFF", &ProfilerParameters::COE_BKG_GRAY_DIFF},
    {"COE_BKG_VAR", &ProfilerParameters::COE_BKG_VAR},
    {"COE_MAX_CORNER_DIFF", &ProfilerParameters::COE_MAX_CORNER_DIFF},
    {"COE_THR_STREAK_EDGE", &ProfilerParameters::COE_THR_STREAK_EDGE},
    {"PAGE_DETECT_CONTRAST_THR_MARGIN", &ProfilerParameters::PAGE_DETECT_CONTRAST_THR_MARGIN},
    {"STATS_ERROR_SUM_THR_BLACK_MARGIN", &ProfilerParameters::STATS_ERROR_SUM_THR_BLACK_MARGIN},
    {"STATS_ERROR_SUM_THR_WHITE_MARGIN", &ProfilerParameters::STATS_ERROR_SUM_THR_WHITE_MARGIN},
    {"CORNER_DIFF_MARGIN", &ProfilerParameters::CORNER_DIFF_MARGIN},
    {"BKG_GRAY_DIFF_MARGIN", &ProfilerParameters::BKG_GRAY_DIFF_MARGIN},
};

constexpr size_t kShortestParameterLine = 5;  // with its line end
constexpr int kCornerNumbers = 8;

// Takes the next word off the front of `text`, which is shortened for the following call. From
// "WEI_STUCK 80" it returns "WEI_STUCK" and leaves " 80"; when only white space is left the word
// is empty.
std::string_view NextWord(std::string_view& text) {
  size_t start = 0;
  while (start < text.size() && IsSpace(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !IsSpace(text[end])) ++end;
  const std::string_view word = text.substr(start, end - start);
  text.remove_prefix(end);
  return word;
}

void ReadParameterLine(std::string_view line, ProfilerParameters& parameters) {
  // The length is tested first, so front() never meets an empty line. A comment needs its "#" in
  // the first column.
  if (line.size() < kShortestParameterLine || line.front() == '#') return;
  const std::string_view name = NextWord(line);
  const std::string_view value = NextWord(line);
  for (const ParameterKey& key : kParameterKeys) {
    // Names that match no key are ignored, and when a name occurs on several lines the last one
    // holds.
    if (name == key.key) parameters.*key.field = LeadingInt(value);
  }
}

void ReportParameters(const ProfilerParameters& parameters, const ProfilerLog& log) {
  const ProfilerParameters defaults;
  if (parameters == defaults) return log.Say("\nUSING DEFAULT PROFILER PARAMETERS\n\n");
  log.Say("\nUSING NON-DEFAULT PROFILER PARAMETERS:\n");
  for (const ParameterKey& key : kParameterKeys) {
    if (parameters.*key.field == defaults.*key.field) continue;
    // The longest key has 32 characters, so a column of 34 keeps the numbers aligned.
    log.Sayf("%-34s%6d (DEFAULT value = %6d)\n", key.key, parameters.*key.field, defaults.*key.field);
  }
  log.Say("\n");
}

// Besides the bounds, this demands that left lies strictly before right and top before bottom, so
// swapped or coinciding corners fail. In an image 1700 wide, x may run from 0 to 1699.
bool IsInside(const Tetragon& c, Size image) {
  const auto below = [](double a, double b, int limit) { return 0 <= a && a < b && b < limit; };
  return below(c.top_left.x, c.top_right.x, image.width) && below(c.bottom_left.x, c.bottom_right.x, image.width) &&
         below(c.top_left.y, c.bottom_left.y, image.height) && below(c.top_right.y, c.bottom_right.y, image.height);
}

bool HasEnoughBacking(const Tetragon& corners, int dpi, Size image, int margin_units) {
  // Twice the margin, turned from 200ths of an inch into pixels: 64 units at 300 dpi give 2 * 300
  // * 64 / 200 = 192. The 2LL makes the product 64 bits wide. Only the left and right are checked,
  // not the top and bottom.
  const int limit = static_cast<int>(2LL * dpi * margin_units / 200);
  return corners.top_left.x > limit && corners.bottom_left.x > limit && corners.top_right.x < image.width - limit &&
         corners.bottom_right.x < image.width - limit;
}

// The corners that the robust settings find, or nothing.
Result<std::optional<Tetragon>> DetectTargetCorners(const String& name, const ProfilerImage& scan,
                                                    const TargetLoading& loading, const PerSide<int>& correct) {
  Image copy = CopyImageRecord(scan.image);  // detection cuts filler bands from the image it is given
  SheetFace face{loading.settings, copy};
  // The face has settings of its own, so this leaves the shared loading.settings as they were for
  // the next target.
  face.settings.filler.correct = correct;
  YELM_ASSIGN(const DetectedPage detected, DetectPageInImage(face));
  PrintToConsole(".");
  // Saved before the test for a found page, so that failed detections can be looked at too. It
  // draws on the scan, not on the copy that detection may have cut, and a failed write ends the
  // loading.
  if (loading.debug_images && *loading.debug_list != 0) {
    YELM_TRY(SaveProfilerOverlay(loading.debug_list, NameWithSuffix(name, "_target_auto_page.bmp"),
                                 {face.settings, scan.image, detected.boundary, detected.page}));
  }
  // No page is an empty result, not an error; LoadTarget turns it into a warning and goes on to
  // the next name.
  if (!detected.page.found) return std::optional<Tetragon>();
  return std::optional<Tetragon>(detected.page.second);
}

void AcceptTarget(const String& name, const ProfilerImage& scan, const Tetragon& corners, ProfilerState& state) {
  ProfilerTarget& target = state.targets.emplace_back();
  target.name = name;
  target.in_use = true;
  target.corners = corners;
  target.is_front = scan.is_front;
  target.is_color = scan.is_color;
  target.dpi = scan.image.x_dpi();
  target.size = scan.image.size();
  // Comes after the corners are set, as the width is computed from them.
  ComputeTargetPageWidth(target);
}

// Whether the target was accepted.
Result<bool> LoadTarget(const String& name, const TargetLoading& loading, ProfilerState& state,
                        const ProfilerLog& log) {
  YELM_ASSIGN(const ProfilerImage scan, ReadProfilerImage(name));
  PrintToConsole(".");
  const PerSide<int>& correct = loading.correct[scan.is_front ? 1 : 0];
  // Three outcomes: an error when the file's content is unusable, empty when there is no readable
  // file, or the corners.
  const Result<std::optional<Tetragon>> from_file = ReadCornerFile(name, scan.image.size());
  if (!from_file.ok()) {
    PrintToConsole(
        Format("\nERROR: corner info loaded from %s does not make sense\n", NameWithSuffix(name, ".crn").c_str()));
    return Status{ReturnError(from_file.status().code())};
  }
  std::optional<Tetragon> corners = *from_file;
  if (corners) {
    // Only corners from a file are widened; detected ones are already the enclosing outline.
    corners = WidenCorners(*corners);
  } else {
    YELM_ASSIGN(corners, DetectTargetCorners(name, scan, loading, correct));
  }
  // Used as a format below, so each text must hold exactly one "%s", for the name.
  const char* complaint = nullptr;
  if (!corners) {
    complaint = "WARNING: no corner info for target %s\n";
  } else if (!HasEnoughBacking(*corners, scan.image.x_dpi(), scan.image.size(),
                               state.parameters.TARGET_PAGE_OFFSET_LR)) {
    complaint = "WARNING: not enough bkg for target %s\n";
  }
  if (complaint != nullptr) {
    log.messages.AppendIfFits(Format(complaint, name.c_str()));
    // Only the console gets the leading line break, which ends the row of progress dots; that is
    // why Say is not used here.
    if (log.print) PrintToConsole("\n" + Format(complaint, name.c_str()));
    return false;
  }
  AcceptTarget(name, scan, *corners, state);
  return true;
}

}  // namespace

ProfilerParameters SetDefaultProfilerParameters() { return {}; }

ProfilerParameters ReadProfilerParameters(const char* path, const ProfilerLog& log) {
  ProfilerParameters parameters = SetDefaultProfilerParameters();
  // A file that cannot be read is no error: the defaults stay and are reported as such.
  if (const Result<Bytes> bytes = ReadWholeFile(path); bytes.ok()) {
    std::string_view text = AsText(*bytes);
    // A last line without its line end is left out.
    for (size_t end = text.find('\n'); end != text.npos; end = text.find('\n')) {
      // The line end is passed along because kShortestParameterLine counts it.
      ReadParameterLine(text.substr(0, end + 1), parameters);
      text.remove_prefix(end + 1);
    }
  }
  // The samples of the backing would never move on.
  if (parameters.SAMPLING_STEP < 1) {
    log.Sayf("SAMPLING_STEP %d refused; %d is used\n", parameters.SAMPLING_STEP, ProfilerParameters().SAMPLING_STEP);
    parameters.SAMPLING_STEP = ProfilerParameters().SAMPLING_STEP;
  }
  // Runs after the step has been checked, so the report shows the values that will really be used.
  ReportParameters(parameters, log);
  return parameters;
}

Result<ProfilerImage> ReadProfilerImage(const String& name, int* bits) {
  std::array<char, 2000> messages{};
  YELM_ASSIGN(LoadedImage loaded, ReadImageFile(name.c_str(), {.messages = MessageBuffer(messages)}));
  // Set before the depth is checked, so that the caller also learns a depth that is refused.
  if (bits != nullptr) *bits = loaded.image.bits();
  if (loaded.image.bits() != 8 && loaded.image.bits() != 24) return Status{ReturnError(kProfilerBadDepth.code())};
  // Taken before the image is moved into the result, after which its depth could no longer be
  // relied on.
  const bool is_color = loaded.image.bits() == 24;
  return ProfilerImage{std::move(loaded.image), !IsBackSideName(name), is_color};
}

bool IsBackSideName(std::string_view name) {
  const size_t dot = name.rfind('.');
  // Two characters are needed before the dot, or the index dot - 2 would wrap around. "0012B.bmp"
  // is a back side; "tab.bmp" is not, as no digit precedes the "b".
  if (dot == name.npos || dot < 2) return false;
  return ToLower(name[dot - 1]) == 'b' && IsDigit(name[dot - 2]);
}

std::optional<String> PartnerName(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == name.npos || dot == 0) return std::nullopt;
  const char letter = ToLower(name[dot - 1]);
  // No digit is asked for here, unlike in IsBackSideName. "0012A.bmp" gives "0012b.bmp", while
  // "0012.bmp" has no partner.
  if (letter != 'a' && letter != 'b') return std::nullopt;
  String partner(name);
  partner[dot - 1] = letter == 'a' ? 'b' : 'a';
  return partner;
}

String NameWithSuffix(std::string_view name, std::string_view suffix) {
  constexpr size_t kExtension = 4;  // a dot and three letters
  // "scan1.bmp" with ".crn" gives "scan1.crn". The min keeps the subtraction from wrapping around,
  // so a name shorter than four characters yields the suffix alone.
  return String(name.substr(0, name.size() - std::min(name.size(), kExtension))).append(suffix);
}

Result<std::optional<Tetragon>> ReadCornerFile(const String& image_name, Size image) {
  const Result<Bytes> bytes = ReadWholeFile(NameWithSuffix(image_name, ".crn").c_str());
  if (!bytes.ok()) return std::optional<Tetragon>();
  std::string_view text = AsText(*bytes);
  std::array<int, kCornerNumbers> numbers{};
  for (int& number : numbers) {
    const std::optional<int> read = ScanInt(text);
    if (!read) return kDegenerate;
    number = *read;
  }
  // The numbers are x and y in turn, for top left, top right, bottom left and bottom right.
  // Whatever follows the eighth is not looked at.
  const auto at = [&](int i) { return Point{double(numbers[2 * i]), double(numbers[2 * i + 1])}; };
  const Tetragon corners{at(0), at(1), at(2), at(3)};
  if (!IsInside(corners, image)) return kDegenerate;
  return std::optional<Tetragon>(corners);
}

// A top left corner at (100, 50) moves to (98, 48); the page grows by four pixels in width and in
// height.
Tetragon WidenCorners(Tetragon c) {
  constexpr double kWidening = 2;  // pixels
  return {c.top_left + Point{-kWidening, -kWidening}, c.top_right + Point{kWidening, -kWidening},
          c.bottom_left + Point{-kWidening, kWidening}, c.bottom_right + Point{kWidening, kWidening}};
}

void ComputeTargetPageWidth(ProfilerTarget& target) {
  const Tetragon& c = target.corners;
  // The two sides are averaged as vectors and the length is taken afterwards, so skew is allowed
  // for: a top of (1200, 48) and a bottom of (1200, 50) average to (1200, 49), which is 1201
  // pixels long.
  const double dx = ((c.top_right.x - c.top_left.x) + (c.bottom_right.x - c.bottom_left.x)) / 2;
  const double dy = ((c.top_right.y - c.top_left.y) + (c.bottom_right.y - c.bottom_left.y)) / 2;
  target.page_width = TruncToInt(std::sqrt(dx * dx + dy * dy));
}

Status LoadProfilerTargets(std::span<const String> names, const TargetLoading& loading, ProfilerState& state,
                           const ProfilerLog& log) {
  PrintToConsole("Looking for target corners: ");
  for (const String& name : names) {
    // An error returns at once; targets accepted before it stay in the state.
    YELM_ASSIGN(const bool accepted, LoadTarget(name, loading, state, log));
    // Testing for equality is enough because the list grows by one at a time, provided that it
    // starts below the limit.
    if (accepted && Count(state.targets) == kMostTargets) {
      log.Sayf("Warning: Max number of targets = %2d, all others unused\n", kMostTargets);
      break;
    }
  }
  PrintToConsole("\n\n");
  // An empty list is logged but still returns kOk, so a caller has to look at the targets
  // themselves.
  if (state.targets.empty()) log.Say("ERROR: No targets with valid corners?\n");
  return kOk;
}

void ProfilerLog::Say(std::string_view text) const {
  messages.AppendIfFits(text);
  if (print) PrintToConsole(text);
}

void ProfilerLog::Sayf(const char* format, ...) const {
  std::va_list arguments;
  va_start(arguments, format);
  // Longer texts are cut to 1023 characters; vsnprintf always ends the line with a zero.
  std::array<char, 1024> line{};
  std::vsnprintf(line.data(), line.size(), format, arguments);
  va_end(arguments);
  Say(line.data());
}

void PrintToConsole(std::string_view text) {
  // Written by length, since a string_view need not end in a zero, and without a format, so a "%"
  // in a name is harmless. The flush makes progress dots appear before their line ends.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

const char* SideWord(bool is_front) { return is_front ? "front" : "back"; }
const char* ModeWord(bool is_color) { return is_color ? "color" : "gray"; }

}  // namespace yelm
