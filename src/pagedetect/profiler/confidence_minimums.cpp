/*
 * Works out from matching front and back scans whether the two faces may be reconciled, and from a
 * detection run on each target how low the confidence minimums must go. The duplex analysis
 * gathers corner shifts and tilt differences per colour mode and leaves its decision in the
 * profiler state. The confidence step then runs the detection, lowers the minimums of each class's
 * chosen settings and copies the duplex decision into them. AnalyseDuplexPairs therefore has to
 * run first, or the copied record is whatever the state held before.
 */
#include "pagedetect/profiler/confidence_minimums.h"

#include <algorithm>
#include <cmath>

#include "pagedetect/face_detection.h"
#include "pagedetect/profiler/debug_images.h"
#include "pagedetect/profiler/profiler_files.h"

namespace yelm {
namespace {

constexpr int kConfidenceCornerMask = 150;  // units

// The shifts of one colour mode's corner pairs, in 200ths of an inch.
struct ShiftAccumulator {
  double largest_angle_diff = 0;
  int pairs = 0;
  PixelPoint sum{0, 0};
  // The extreme starting values make the first shift both the least and the most.
  PixelPoint least{INT_MAX, INT_MAX};
  PixelPoint most{-INT_MAX, -INT_MAX};

  void Add(PixelPoint shift) {
    ++pairs;
    sum = {sum.x + shift.x, sum.y + shift.y};
    least = {std::min(least.x, shift.x), std::min(least.y, shift.y)};
    most = {std::max(most.x, shift.x), std::max(most.y, shift.y)};
  }
};

// In pixels: where the back's corner lies against the front's, mirrored about the sheet's mean width.
PixelPoint ComputeDuplexShift(int mean_width, Point front, Point back) {
  return {mean_width - TruncToInt(front.x + back.x), TruncToInt(back.y - front.y)};
}

bool RunsPastTopAndBottom(const ProfilerTarget& t) {
  const Tetragon& c = t.corners;
  // A corner at y equal to the height is already outside, since the last row is height - 1.
  return c.top_left.y < 0 && c.top_right.y < 0 && c.bottom_left.y >= t.size.height && c.bottom_right.y >= t.size.height;
}

void AccumulatePair(const ProfilerTarget& t, const ProfilerTarget& p, const PageDetectSettings& defaults,
                    ShiftAccumulator& mode, DuplexReconcileRecord& record) {
  // Angles and widths are judged for each pair of scans, even when none of its corners can be
  // compared.
  UpdateDuplexAngleDiff(t.corners, p.corners, mode.largest_angle_diff);
  const int mean_width = (t.size.width + p.size.width) / 2;
  // The limit is in 200ths of an inch: 10 at 300 dpi allows 15 pixels. One pair beyond it rules
  // out crop reconciling for the whole colour mode, as nothing here sets the flag again.
  if (std::abs(t.size.width - p.size.width) > defaults.inert.max_side_width_diff * t.dpi / 200) {
    record.reconcile_crop = false;
  }
  const Tetragon& a = t.corners;
  const Tetragon& b = p.corners;
  const int h = t.size.height;
  const struct {
    // True when both corners lie within the scan's height; a corner cut off at the top or bottom
    // would give a false shift. Left corners pair with right ones because the back shows the sheet
    // mirrored.
    bool inside;
    Point of_t;
    Point of_p;
  } pairs[] = {{a.top_left.y >= 0 && b.top_right.y >= 0, a.top_left, b.top_right},
               {a.top_right.y >= 0 && b.top_left.y >= 0, a.top_right, b.top_left},
               {a.bottom_left.y < h && b.bottom_right.y < h, a.bottom_left, b.bottom_right},
               {a.bottom_right.y < h && b.bottom_left.y < h, a.bottom_right, b.bottom_left}};
  for (const auto& pair : pairs) {
    if (!pair.inside) continue;
    // Either face may come first in the target list, so the two are put in order here to give the
    // shift a consistent sign.
    const Point front = t.is_front ? pair.of_t : pair.of_p;
    const Point back = t.is_front ? pair.of_p : pair.of_t;
    // With a mean width of 1000, a front corner at x = 100 and a back corner at 905 give a shift
    // of 1000 - 1005 = -5 pixels, stored as -3 units at 300 dpi.
    const PixelPoint shift = ComputeDuplexShift(mean_width, front, back);
    mode.Add({shift.x * 200 / t.dpi, shift.y * 200 / t.dpi});
  }
}

bool ArePartners(const ProfilerTarget& t, const ProfilerTarget& p, const String& partner_name) {
  return p.is_front != t.is_front && p.dpi == t.dpi && p.is_color == t.is_color && p.in_use && p.name == partner_name;
}

void DecideReconciling(const PageDetectSettings& defaults, const ShiftAccumulator& mode,
                       DuplexReconcileRecord& record) {
  // Without a pair the record keeps its defaults. The extremes are then still at their starting
  // values, and subtracting them would overflow.
  if (mode.pairs == 0) return;
  if (mode.largest_angle_diff > defaults.duplex.max_side_angle_diff)
    record.reconcile_angles = record.reconcile_crop = false;
  // A mean shift is useful just when the shifts agree, so a horizontal scatter above half the
  // permitted width difference rules it out.
  if (mode.most.x - mode.least.x > defaults.inert.max_side_width_diff / 2) record.reconcile_crop = false;
  if (record.reconcile_angles && record.reconcile_crop) {
    // Integer division drops the fraction: shifts of -3, -4, -4 and -6 sum to -17 and give -4.
    record.dx = mode.sum.x / mode.pairs;
    record.dy = mode.sum.y / mode.pairs;
  }
}

// What one target's detection with its class's chosen settings gives.
Status ConfirmTarget(const char* debug_list, const ProfilerTarget& target, PageDetectSettings settings,
                     ConfidenceMinimums& minimums, const ProfilerLog& log) {
  YELM_ASSIGN(const ProfilerImage scan, ReadProfilerImage(target.name));
  // The settings were passed by value, so this mask and the target's corners do not reach the
  // table.
  settings.scan.corner_mask_rad = kConfidenceCornerMask;
  settings.external.corners = target.corners;
  Image copy = CopyImageRecord(scan.image);  // detection cuts the filler bands from the image it is given
  SheetFace face{settings, copy};
  YELM_ASSIGN(const DetectedPage detected, DetectPageInImage(face));
  log.Sayf("Target %s\n", target.name.c_str());
  ReportConfidences(log, face.results.deskew);
  // Drawn on the scan as it was read, not on the copy that the detection has worked on.
  YELM_TRY(SaveProfilerOverlay(debug_list, NameWithSuffix(target.name, "_target_edges.bmp"),
                               {face.settings, scan.image, detected.boundary, detected.page}));
  minimums.Lower(face.results.deskew);
  return kOk;
}

}  // namespace

// The tilt is the change in x per change in y, so an upright side gives 0. A left side from (110,
// 0) to (100, 1000) gives atan(-0.01), about -0.57 degrees. The two ends of a side must differ in
// y.
SideAngles SideAnglesOf(const Tetragon& c) {
  return {std::atan((c.top_left.x - c.bottom_left.x) / (c.top_left.y - c.bottom_left.y)) * kDegreesPerRadian,
          std::atan((c.top_right.x - c.bottom_right.x) / (c.top_right.y - c.bottom_right.y)) * kDegreesPerRadian};
}

void UpdateDuplexAngleDiff(const Tetragon& first, const Tetragon& second, double& largest) {
  const SideAngles a = SideAnglesOf(first);
  const SideAngles b = SideAnglesOf(second);
  // Mirroring swaps left with right and reverses the sign, so matching sides add up to about zero:
  // -0.57 and 0.60 disagree by 0.03 degrees.
  largest = std::max({largest, std::abs(a.left + b.right), std::abs(a.right + b.left)});
}

void AnalyseDuplexPairs(ProfilerState& state) {
  state.duplex = {};
  std::array<ShiftAccumulator, 2> modes;
  const Vector<ProfilerTarget>& targets = state.targets;
  for (int i = 0; i < Count(targets); ++i) {
    const ProfilerTarget& t = targets[i];
    if (!t.in_use || RunsPastTopAndBottom(t)) continue;
    const std::optional<String> partner = PartnerName(t.name);
    if (!partner) continue;
    // Looking just at later targets visits each pair once, whichever face is listed first.
    for (int j = i + 1; j < Count(targets); ++j) {
      if (!ArePartners(t, targets[j], *partner)) continue;
      AccumulatePair(t, targets[j], state.defaults, modes[t.is_color], state.duplex[t.is_color]);
    }
  }
  for (int mode = 0; mode < 2; ++mode) DecideReconciling(state.defaults, modes[mode], state.duplex[mode]);
}

Status ComputeConfidenceMinimums(const char* debug_list, ProfilerState& state, const ProfilerLog& log) {
  std::array<ConfidenceMinimums, kProfilerClasses> minimums{};
  log.Say("\nConfidences on targets:\n\n");
  for (const ProfilerTarget& target : state.targets) {
    const int k = target.profiler_class();
    // The minimums are gathered here and written to the table after the loop, so each target is
    // detected with settings that this function has not changed yet.
    YELM_TRY(ConfirmTarget(debug_list, target, state.table[SlotOf(k, state.chosen_levels[k])], minimums[k], log));
  }
  const PageDetectSettings& defaults = state.defaults;
  for (int k = 0; k < kProfilerClasses; ++k) {
    PageDetectSettings& chosen = state.table[SlotOf(k, state.chosen_levels[k])];
    // The default is the upper bound: with a default of 80, a target that reached 60 gives 60, and
    // one that reached 90 gives 80. The other levels of the class are left alone.
    chosen.skew.min_ok_skew_confidence = std::min(minimums[k].skew, defaults.skew.min_ok_skew_confidence);
    for (const Side side : kSides) {
      chosen.crop.min_ok_crop_confidence[side] =
          std::min(minimums[k].crop[side], defaults.crop.min_ok_crop_confidence[side]);
    }
  }
  ReportMinimums(log, minimums);
  for (int k = 0; k < kProfilerClasses; ++k) {
    DuplexSettings& duplex = state.table[SlotOf(k, state.chosen_levels[k])].duplex;
    // Front and back classes of one colour mode share a record, so both faces get the same
    // decision and shift.
    const DuplexReconcileRecord& record = state.duplex[IsColorClass(k) ? 1 : 0];
    duplex.reconcile_angles = record.reconcile_angles;
    duplex.reconcile_crop = record.reconcile_crop;
    duplex.dx = record.dx;
    duplex.dy = record.dy;
  }
  return kOk;
}

}  // namespace yelm
