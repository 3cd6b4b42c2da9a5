/*
 * Turns derived settings into property lines, leaving out each value that equals its default.
 * WriteProfile walks the four classes, takes for each the table entry of its chosen level and
 * hands it to WriteProfileProperties, which builds one LineWriter and passes it through the groups
 * of keys. Each key comes with a getter that is applied to both the derived and the default
 * settings, so the two are compared in the same form. All lines go into one shared buffer, so the
 * order of the calls is the order of the text.
 */
#include "pagedetect/profiler/profile_text.h"

#include <functional>

#include "core/text.h"

namespace yelm {
namespace {

using Getter = std::function<int(const PageDetectSettings&)>;

// Keeps a reference to the block, so it must not outlive it. The buffer is held by value, yet
// appends through this copy reach the caller's text, which is why the methods can be const.
struct LineWriter {
  const ProfileBlock& block;
  MessageBuffer text;

  void operator()(const char* key, const Getter& get) const {
    // With 12 derived and 8 as default, "overscan" of a front colour block gives the name
    // CSkewDetect.front.color.overscan, the value 12 and the comment "DEFAULT   8". With 8 and 8
    // nothing is written.
    const int derived = get(block.derived);
    const int fallback = get(block.defaults);
    if (derived == fallback) return;
    text.AppendIfFits(Format("  <Property Name=\"CSkewDetect.%s.%s.%s\" Value=\"%d\" Comment=\"DEFAULT %3d\" />\n",
                             SideWord(block.is_front), ModeWord(block.is_color), key, derived, fallback));
  }
  // The duplex keys belong to the sheet, not to a side.
  void Sheet(const char* key, const Getter& get) const {
    const int derived = get(block.derived);
    const int fallback = get(block.defaults);
    if (derived == fallback) return;
    text.AppendIfFits(Format("  <Property Name=\"CSkewDetect.%s.%s\" Value=\"%d\" Comment=\"DEFAULT %3d\" />\n",
                             ModeWord(block.is_color), key, derived, fallback));
  }
};

// A side with filler bands is written as 1, whatever its value.
int AsSwitch(int correct) { return correct > 0 ? 1 : correct; }

// The member pointer picks the group of thresholds, so the same code serves the original and the
// edge map; the prefix keeps their keys apart. kWords is indexed by channel, so its order has to
// follow the values of kBlue, kGreen and kRed.
void WriteChannelKeys(const LineWriter& line, const char* prefix, bool color,
                      BackgroundThresholds BackgroundModelSettings::*group) {
  constexpr std::array<int, 3> kOrder = {kBlue, kGreen, kRed};
  constexpr std::array<const char*, 3> kWords = {"blue", "green", "red"};
  for (const int c : kOrder) {
    // A grey block has one pair of keys, read from the blue entry. This relies on blue being first
    // in kOrder: with another channel there, the loop would end before writing anything.
    if (!color && c != kBlue) break;
    const char* word = color ? kWords[c] : "gray";
    // The formatted key is a temporary that lives until the end of the statement, which is enough
    // because the writer uses it at once.
    line(Format("%sdark_%s_bkg_threshold", prefix, word).c_str(),
         [=](const PageDetectSettings& s) { return int{(s.background.*group).dark[c]}; });
    line(Format("%sbright_%s_bkg_threshold", prefix, word).c_str(),
         [=](const PageDetectSettings& s) { return int{(s.background.*group).bright[c]}; });
  }
}

void WriteGeometryKeys(const LineWriter& line) {
  // The right side's key is "correct_width" and the bottom's is "correct_height"; the entries
  // stand in the order left, right, top, bottom, as in the two tables below.
  constexpr PerSide<const char*> kCorrect = {"correct_left", "correct_width", "correct_top", "correct_height"};
  constexpr PerSide<const char*> kCrop = {"min_ok_crop_confidence_left", "min_ok_crop_confidence_right",
                                          "min_ok_crop_confidence_top", "min_ok_crop_confidence_bottom"};
  constexpr PerSide<const char*> kOffsets = {"offsets.left", "offsets.right", "offsets.top", "offsets.bottom"};
  constexpr Side kTopFirst[] = {Side::kTop, Side::kBottom, Side::kLeft, Side::kRight};
  line("use_image", [](const PageDetectSettings& s) { return static_cast<int>(s.use_image); });
  line("overscan", [](const PageDetectSettings& s) { return int{s.crop.overscan}; });
  line("filler_variability", [](const PageDetectSettings& s) { return s.filler.filler_variability; });
  for (const Side side : kSides) {
    // Both values pass through AsSwitch before they are compared: 3 against a default of 1 writes
    // nothing, 3 against 0 writes 1, and a negative value is written as it is.
    line(kCorrect[side], [=](const PageDetectSettings& s) { return AsSwitch(s.filler.correct[side]); });
  }
  line("min_ok_skew_confidence", [](const PageDetectSettings& s) { return s.skew.min_ok_skew_confidence; });
  // Confidences and offsets are written top first, unlike the filler keys above, which follow
  // kSides.
  for (const Side side : kTopFirst) {
    line(kCrop[side], [=](const PageDetectSettings& s) { return s.crop.min_ok_crop_confidence[side]; });
  }
  for (const Side side : kTopFirst) line(kOffsets[side], [=](const PageDetectSettings& s) { return s.offsets[side]; });
}

void WriteBackingKeys(const LineWriter& line) {
  using S = const PageDetectSettings&;
  line("max_bkg_gray_diff", [](S s) { return int{s.background.max_bkg_gray_diff}; });
  line("thr_streak_color_edge", [](S s) { return s.streaks.thr_streak_color_edge; });
  line("thr_streak_gray_edge", [](S s) { return s.streaks.thr_streak_gray_edge; });
  line("max_streak_width", [](S s) { return s.streaks.max_streak_width; });
  line("max_corner_sigma1", [](S s) { return s.background.max_corner_sigma1; });
  line("max_corner_sigma2", [](S s) { return s.background.max_corner_sigma2; });
  line("max_median_diff", [](S s) { return s.background.max_median_diff; });
  line("max_sigma_diff", [](S s) { return s.background.max_sigma_diff; });
  line("color_stats_error_sum_thr_white_bkg", [](S s) { return s.window.color_stats_error_sum_thr.white; });
  line("color_stats_error_sum_thr_black_bkg", [](S s) { return s.window.color_stats_error_sum_thr.black; });
  line("gray_stats_error_sum_thr_white_bkg", [](S s) { return s.window.gray_stats_error_sum_thr.white; });
  line("page_detect_contrast_thr", [](S s) { return s.page_detect_contrast_thr; });
  line("gray_stats_error_sum_thr_black_bkg", [](S s) { return s.window.gray_stats_error_sum_thr.black; });
  line("Remove_Shadows", [](S s) { return int{s.shadows.Remove_Shadows}; });
  line("bright_window", [](S s) { return int{s.window.bright_window}; });
}

}  // namespace

void WriteProfileProperties(const ProfileBlock& block, MessageBuffer text) {
  const LineWriter line{block, text};
  WriteGeometryKeys(line);
  line("white_bkg_threshold", [](const PageDetectSettings& s) { return int{s.background.original.white}; });
  WriteChannelKeys(line, "org_", block.is_color, &BackgroundModelSettings::original);
  // These thresholds are written only when the derived settings work on the edge map; otherwise a
  // difference in them does not show in the profile.
  if (block.derived.use_image == WorkImage::kEdgeMap) {
    line("white_bkg_threshold_diff_image",
         [](const PageDetectSettings& s) { return int{s.background.diff_image.white}; });
    WriteChannelKeys(line, "", block.is_color, &BackgroundModelSettings::diff_image);
  }
  WriteBackingKeys(line);
  // The sheet's keys are written with the back block alone, so they appear at most once per colour
  // mode, with the values of the back's settings.
  if (block.is_front) return;
  line.Sheet("reconcile_angles", [](const PageDetectSettings& s) { return int{s.duplex.reconcile_angles}; });
  line.Sheet("reconcile_crop", [](const PageDetectSettings& s) { return int{s.duplex.reconcile_crop}; });
  line.Sheet("dx", [](const PageDetectSettings& s) { return s.duplex.dx; });
  line.Sheet("dy", [](const PageDetectSettings& s) { return s.duplex.dy; });
}

String WriteProfile(const ProfilerState& state, int capacity) {
  // Allocated at full capacity for the buffer to write into, and cut to the length really used at
  // the end.
  String text(capacity, '\0');
  const MessageBuffer buffer(std::span(text.data(), text.size()));
  buffer.Clear();
  buffer.AppendIfFits("<TARNEL>\n");
  // The slot is three times the class plus the level: front colour, class 3, at chosen level 1
  // reads table entry 10. The chosen levels must therefore be set before this runs.
  for (const int k : kReportOrder) {
    const ProfileBlock block{IsFrontClass(k), IsColorClass(k), state.defaults,
                             state.table[SlotOf(k, state.chosen_levels[k])]};
    WriteProfileProperties(block, buffer);
  }
  buffer.AppendIfFits("</TARNEL>\n");
  text.resize(buffer.text().size());
  return text;
}

}  // namespace yelm
