/*
 * Finds steps between light and dark that pass through a single in-between sample, and overwrites
 * the two pixels on their dark side with the colour just beyond them. Each row is classified in
 * one pass, along the row or down its columns, into a byte per pixel. The thin kinds become black
 * marks in two bitonal images, one for falls and one for rises, which are then joined into edges
 * and despeckled. Pixels change only after both directions have been searched. The share
 * measurement runs the same classifier along single rows and changes nothing.
 */
#include "imaging/filters/thin_edges.h"

#include <cstring>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "imaging/bitonal/despeckle.h"
#include "imaging/color/conversions.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

// A step is judged by seven samples, of which the examined pixel is the third and the one on the slope the fourth.
constexpr int kTemplateLength = 7;
constexpr int kExamined = 2;
constexpr int kStepLength = 2;  // from the examined pixel to the first one beyond the slope
constexpr int kRepairReach = 2;
constexpr int kSpeckSize = 2;

// What is found at a pixel; a thin step has two of the bits.
constexpr uint8_t kSteep = 1;
constexpr uint8_t kFalling = 2;
constexpr uint8_t kRising = 4;

using Template = std::array<const uint8_t*, kTemplateLength>;

Rect ExaminedArea(ImageView image) { return {3, 3, image.width() - 6, image.height() - 6}; }

// Beyond this no difference of levels tells one limit from another.
int16_t Narrowed(int limit) { return static_cast<int16_t>(std::clamp(limit, -256, 256)); }

// Writes 0 where there is no steep step, 1 for a steep one, and 3 or 5 for a thin fall or rise. 7
// cannot occur, since the slope test cannot hold for both signs. With the default limits the
// samples 200, 200, 200, 120, 40, 40, 40 have lag 0, halo 0, slope 80 and height 160, which gives
// 3.
YELM_VECTORISED void ClassifySteps(Template samples, ThinStepLimits limits, uint8_t* __restrict found, int count) {
  const int16_t step = Narrowed(limits.step), overshoot = Narrowed(limits.overshoot), margin = Narrowed(limits.margin);
  for (int i = 0; i < count; ++i) {
    // `sign` 1 tests for a fall and -1 for a rise. The tests are combined without branches, so that they vectorise.
    const auto is_thin = [&](int sign) {
      const auto drop = [&](int from, int to) {
        return static_cast<int16_t>(sign * (samples[from][i] - samples[to][i]));
      };
      // A side fails only when both of its inner samples fall short of its outer one by the margin
      // or more, so a single deviating sample is forgiven. For the halo below, one sample is
      // enough.
      const int16_t lag = std::max(std::min(drop(0, 1), drop(0, 2)), std::min(drop(4, 6), drop(5, 6)));
      const int16_t halo = std::max(std::max(drop(1, 0), drop(2, 0)), std::max(drop(6, 4), drop(6, 5)));
      const int16_t slope = std::min(std::min(drop(0, 3), drop(2, 3)), std::min(drop(3, 4), drop(3, 5)));
      const int16_t height = drop(0, 6);
      return (lag < margin) & (halo < overshoot) & (slope > 0) & (height > step);
    };
    // Compares the samples right beside the slope, whereas the height is taken between the
    // outermost two, so a pixel may pass one test and fail the other.
    const auto change = static_cast<int16_t>(samples[kExamined][i] - samples[kExamined + kStepLength][i]);
    const bool steep = (change > step) | (static_cast<int16_t>(-change) > step);
    const auto kind = static_cast<uint8_t>(kSteep | is_thin(1) * kFalling | is_thin(-1) * kRising);
    found[i] = steep ? kind : 0;
  }
}

Template TemplateAlongRow(const uint8_t* examined) {
  Template samples;
  for (int k = 0; k < kTemplateLength; ++k) samples[k] = examined + k - kExamined;
  return samples;
}

// The pointers go to seven different rows. Advancing them together moves the classifier along a
// row while it compares down the columns.
Template TemplateDownColumn(ImageView gray, int x, int y) {
  Template samples;
  for (int k = 0; k < kTemplateLength; ++k) samples[k] = gray.pixel(x, y + k - kExamined);
  return samples;
}

// Marks are black, and lie on the first dark pixel beside the slope.
struct StepMarks {
  PixelPoint direction;
  Image falling;
  Image rising;
};

// Gaps of one or two pixels.
void CloseGapsInRows(MutableImageView marks) {
  // Keeps x + 3 inside the row.
  const int end = marks.width() - 3;
  for (int y = 0; y < marks.height() && end > 0; ++y) {
    uint8_t* row = marks.row(y);
    for (int x = FindShadeInRow(row, 0, end, Shade::kDark); x < end;
         x = FindShadeInRow(row, x + 1, end, Shade::kDark)) {
      // Marks at 5 and 8 fill 6 and 7, but marks at 5 and 9 leave a gap of three, which stays
      // open.
      if (IsBlack(row, x + 1) || !(IsBlack(row, x + 2) || IsBlack(row, x + 3))) continue;
      SetBlack(row, x + 1);
      SetBlack(row, x + 2);
    }
  }
}

// An edge runs across the axis along which its steps were found.
Status JoinIntoEdges(Image& marks, Axis axis) {
  // Steps found along rows form edges that run down the columns, so the marks are turned for the
  // row loop. A quarter turn with a flip is its own inverse, which is why the same call turns them
  // back.
  if (axis == Axis::kHorizontal) marks = RotateQuarterAndFlip(marks);
  CloseGapsInRows(marks);
  if (axis == Axis::kHorizontal) marks = RotateQuarterAndFlip(marks);
  return DespeckleBitonal(marks, kSpeckSize, Connectivity::kEight);
}

Result<StepMarks> FindThinSteps(ImageView gray, Axis axis, const ThinStepLimits& limits) {
  const bool along_rows = axis == Axis::kHorizontal;
  const Image blank(gray.size(), PixelFormat::kBitonal, gray.resolution(), kWhite);
  StepMarks marks{along_rows ? PixelPoint{1, 0} : PixelPoint{0, 1}, CopyImageRecord(blank), CopyImageRecord(blank)};
  const Rect area = ExaminedArea(gray);
  Bytes found(area.width());
  for (int y = area.top; y <= area.bottom; ++y) {
    ClassifySteps(along_rows ? TemplateAlongRow(gray.pixel(area.left, y)) : TemplateDownColumn(gray, area.left, y),
                  limits, found.data(), Count(found));
    const auto mark_all = [&](uint8_t kind, MutableImageView target, int distance) {
      const std::string_view kinds(reinterpret_cast<const char*>(found.data()), found.size());
      // An exact match of the byte finds them all, because a thin kind has the steep bit and just
      // one direction bit.
      for (size_t i = 0; (i = kinds.find(static_cast<char>(kSteep | kind), i)) != kinds.npos; ++i) {
        // With area.left at 3 and i at 10, a fall along a row is marked at 3 + 10 + 2 = 15 and a
        // rise at 13.
        SetBlack(target.row(y + distance * marks.direction.y),
                 area.left + static_cast<int>(i) + distance * marks.direction.x);
      }
    };
    mark_all(kFalling, marks.falling, kStepLength);
    mark_all(kRising, marks.rising, 0);
  }
  YELM_TRY(JoinIntoEdges(marks.falling, axis));
  YELM_TRY(JoinIntoEdges(marks.rising, axis));
  return marks;
}

// A marked pixel and the next take the colour of the one after them, towards the dark side, unless the opposite step
// lies that close: then the dark side is a thin stroke, which must stay.
struct RepairRule {
  ImageView marks;
  ImageView opposite;
  PixelPoint darkwards;

  bool Apply(MutableImageView image, int x, int y) const {
    const auto [dx, dy] = darkwards;
    if (!IsBlack(marks.row(y), x)) return false;
    if (IsBlack(opposite.row(y + dy), x + dx) || IsBlack(opposite.row(y + 2 * dy), x + 2 * dx)) return false;
    // For a mark at 15 and darkwards {1, 0}, pixels 15 and 16 take the colour of 17, which is
    // itself not written here.
    for (int k = 0; k < kRepairReach; ++k) {
      std::memcpy(image.pixel(x + k * dx, y + k * dy), image.pixel(x + kRepairReach * dx, y + kRepairReach * dy),
                  image.channels());
    }
    return true;
  }
};

void Repair(MutableImageView image, const StepMarks& across, const StepMarks& down) {
  // The order matters: the first rule that applies to a pixel ends its turn, so rises go before
  // falls and, within each, across before down.
  const RepairRule rules[] = {{across.rising, across.falling, {-1, 0}},
                              {down.rising, down.falling, {0, -1}},
                              {across.falling, across.rising, across.direction},
                              {down.falling, down.rising, down.direction}};
  // The rules read up to two pixels away in either direction, and this margin keeps them inside
  // the image.
  const Rect area = image.bounds().Grown(-kRepairReach, -kRepairReach);
  Bytes any_mark(across.rising.row_bytes());
  for (int y = area.top; y <= area.bottom; ++y) {
    std::ranges::fill(any_mark, kWhite);
    for (const RepairRule& rule : rules) {
      // Black is a zero bit, so the AND leaves a column black if at least one of the four rows has
      // a mark there, and the rules are tried only at those columns.
      std::transform(any_mark.begin(), any_mark.end(), rule.marks.row(y), any_mark.begin(), std::bit_and<>());
    }
    ForEachBlackRun(any_mark.data(), area.right + 1, [&](Span run) {
      for (int x = std::max(run.first, area.left); x <= run.last; ++x) {
        for (const RepairRule& rule : rules) {
          if (rule.Apply(image, x, y)) break;
        }
      }
    });
  }
}

}  // namespace

Status RemoveThinEdgeArtifacts(ImageView analysed, MutableImageView repaired, const ThinStepLimits& limits) {
  if (analysed.size() != repaired.size() || analysed.empty() || analysed.is_bitonal() || repaired.is_bitonal()) {
    return kInvalidParameter;
  }
  if (ExaminedArea(analysed).empty()) return kOk;
  Image converted;
  // If just one of the two images is grey, it is the one searched. Only when neither is does a
  // conversion take place, and `converted` then has to outlive the view of it.
  ImageView gray = analysed.is_gray() ? analysed : repaired;
  if (!gray.is_gray()) {
    YELM_ASSIGN(converted, ConvertImageToGray(analysed, kLuminanceWeights));
    gray = converted;
  }
  // Both searches must finish before the repair, which may write to the very pixels they read.
  YELM_ASSIGN(const StepMarks across, FindThinSteps(gray, Axis::kHorizontal, limits));
  YELM_ASSIGN(const StepMarks down, FindThinSteps(gray, Axis::kVertical, limits));
  Repair(repaired, across, down);
  return kOk;
}

bool MeasureThinStepShare(ImageView image, const ThinStepLimits& limits, int row_step, int percentage) {
  const Span columns = ExaminedArea(image).columns();
  if (image.is_bitonal() || columns.empty()) return false;
  const int channel = image.is_color() ? kGreen : 0;
  Bytes levels(image.width());
  Bytes found(columns.length());
  int64_t steps = 0;
  int64_t thin = 0;
  // The step is at least 1 so that the loop ends, and y has 64 bits so that a huge step cannot
  // overflow it.
  for (int64_t y = 0; y < image.height(); y += std::max(row_step, 1)) {
    const uint8_t* samples = image.row(static_cast<int>(y)) + channel;
    for (int x = 0; x < Count(levels); ++x) levels[x] = samples[x * image.channels()];
    ClassifySteps(TemplateAlongRow(&levels[columns.first]), limits, found.data(), Count(found));
    steps += std::ranges::count_if(found, [](uint8_t kind) { return kind != 0; });
    thin += std::ranges::count_if(found, [](uint8_t kind) { return kind > kSteep; });
  }
  // The division truncates: 1 thin step in 3 counts as 33 percent and misses a percentage of 34.
  // Without steps the answer is false, even for 0.
  return steps > 0 && thin * 100 / steps >= percentage;
}

}  // namespace yelm
