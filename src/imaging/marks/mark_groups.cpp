/*
 * Gathers connected pixels into groups and measures, filters and removes them. The scans go row by
 * row and flood from each unclaimed pixel they meet; the flood repaints the group, so no group is
 * found twice. Grey marks survive as kGrouped and can be walked again from a group's seed. Bitonal
 * grouping whitens what it finds, so a caller that still needs the image must pass a copy, as
 * RemoveGroupsBySize does.
 */
#include "imaging/marks/mark_groups.h"

#include <cstdio>
#include <cstring>

#include "core/arithmetic.h"

namespace yelm {
namespace {

constexpr int kLabelLimit = 0xFFFE;

bool HasValidReach(Window window) {
  constexpr Span kReaches{1, 99};
  return kReaches.Contains(window.columnReach) && kReaches.Contains(window.rowReach);
}

// `pixels` must not be empty. Its first entry is the seed, because Flood puts it there.
MarkGroup Describe(const Vector<PixelPoint>& pixels, int label, bool with_orientation) {
  PointBox points;
  for (const PixelPoint pixel : pixels) AddPointToBox(points, pixel.x, pixel.y);
  MarkGroup group{.box = points.box, .label = label, .pixelCount = points.count, .seed = pixels[0]};
  if (with_orientation) {
    const PrincipalAxis axis = ComputePrincipalAxis(pixels);
    group.angle = axis.degrees;
    group.ratio = axis.moment_ratio;
  }
  return group;
}

bool IsLargeEnough(const MarkGroup& group, const GroupingOptions& options) {
  return group.pixelCount >= options.min_pixels &&
         (group.box.width() >= options.min_width || group.box.height() >= options.min_height);
}

// `values` is either empty or holds one number for each pixel, row after row without padding.
Vector<MarkGroup> GroupMarks(MutableImageView marks, std::span<const double> values, const GroupingOptions& options) {
  Vector<MarkGroup> groups;
  Vector<PixelPoint> pixels;
  int label = options.first_label;
  for (int y = 0; y < marks.height(); ++y) {
    const uint8_t* row = marks.row(y);
    // The search resumes at the seed itself, which the flood has meanwhile changed to kGrouped, so
    // it moves on.
    while (const auto* seed =
               static_cast<const uint8_t*>(std::memchr(row, kMarked, marks.row(y) + marks.width() - row))) {
      row = seed;
      FloodMarks(marks, {static_cast<int>(seed - marks.row(y)), y}, options.window, kMarked, kGrouped, pixels);
      MarkGroup group = Describe(pixels, label, options.with_orientation);
      if (options.window.shape == Window::Shape::kRectangle) {
        // RewalkMarkGroup needs the same reach to find the same pixels again.
        group.rowReach = options.window.rowReach;
        group.columnReach = options.window.columnReach;
      }
      if (!values.empty()) {
        for (const PixelPoint pixel : pixels) group.valueSum += values[pixel.y * marks.width() + pixel.x];
      }
      // A group that is too small gets no label and is not listed, but its pixels stay kGrouped.
      if (label < kLabelLimit && IsLargeEnough(group, options)) {
        groups.push_back(group);
        ++label;
      }
      // `max_label` is the last label given out here: 1 to 3 allows three groups. Marks not yet
      // reached then stay kMarked.
      if (label > options.max_label) return groups;
    }
  }
  return groups;
}

// A black pixel followed by white, or by the image's edge, ends a run. Each row and column thus
// counts its separate black runs, two for a row through the legs of an H.
void CountCrossings(const Vector<PixelPoint>& pixels, ImageView image, MarkGroup& group) {
  ComponentCrossings crossings{Vector<int>(group.box.height()), Vector<int>(group.box.width())};
  const auto white = [&](int x, int y) { return !image.bounds().Contains(x, y) || !IsBlack(image.row(y), x); };
  for (const auto [x, y] : pixels) {
    crossings.rows[y - group.box.top] += white(x + 1, y);
    crossings.columns[x - group.box.left] += white(x, y + 1);
  }
  group.busyRows = crossings.busy_rows();
  group.busyColumns = crossings.busy_columns();
}

}  // namespace

Result<Vector<MarkGroup>> GroupMarkedPixels(MutableImageView marks, const GroupingOptions& options) {
  if (!HasValidReach(options.window)) return kInvalidParameter;
  return GroupMarks(marks, {}, options);
}

Result<Vector<MarkGroup>> GroupMarkedPixelsWithValues(MutableImageView marks, std::span<const double> values,
                                                      GroupingOptions options) {
  if (!HasValidReach(options.window)) return kDegenerate;
  options.window.shape = Window::Shape::kRectangle;
  // Here the caller's limit counts from the first label: 50 with a first label of 100 allows
  // labels up to 150. The sum is taken in 64 bits so that it cannot overflow before it is limited.
  options.max_label = SaturateToInt(int64_t{options.max_label} + options.first_label);
  return GroupMarks(marks, values, options);
}

// Walks from the stored seed with the two mark values exchanged, so that visited pixels can be
// told apart. A count that differs from the recorded one is only reported, and the pixels reached
// are still returned.
Vector<PixelPoint> RewalkMarkGroup(MutableImageView marks, const MarkGroup& group, Window::Shape shape) {
  const Window window =
      shape == Window::Shape::kRectangle ? Window{shape, group.columnReach, group.rowReach} : Window{shape};
  Vector<PixelPoint> pixels;
  FloodMarks(marks, group.seed, window, kGrouped, kMarked, pixels);
  if (Count(pixels) != group.pixelCount) {
    std::printf("ERROR num_pixels %d != last_pos %d\n", group.pixelCount, Count(pixels) - 1);
  }
  // Restored, or a later grouping would take these pixels for new marks.
  for (const PixelPoint pixel : pixels) marks.row(pixel.y)[pixel.x] = kGrouped;
  return pixels;
}

// Keeps only what a block of 3 by 3 nonzero pixels can cover, so strokes one or two pixels thin
// vanish. Whatever survives becomes kMarked, whatever its value was. The tests read a copy,
// because the image is cleared first and written during the scan.
void OpenMarkImage(MutableImageView marks) {
  const Image source = CopyImageRecord(marks);
  FillImageRecord(marks, 0);
  for (int y = 1; y < marks.height() - 1; ++y) {
    for (int x = 1; x < marks.width() - 1; ++x) {
      const auto full = [&](int row) { return std::memchr(source.row(row) + x - 1, 0, 3) == nullptr; };
      if (!full(y) || !full(y - 1) || !full(y + 1)) continue;
      for (int row = y - 1; row <= y + 1; ++row) std::fill_n(marks.row(row) + x - 1, 3, kMarked);
    }
  }
}

bool AcceptMarkGroup(const MarkGroup& group, Size image, const GlyphTest& test) {
  // Measures how far the angle is from the nearest diagonal: 130 gives 490 % 90 - 45 = -5, so 5
  // degrees. Adding 360 keeps the remainder from turning negative.
  const bool diagonal = std::abs((TruncToInt(group.angle) + 360) % 90 - 45) < test.diagonal_tolerance;
  if (group.ratio < test.min_ratio || (group.ratio < test.thin_ratio && diagonal)) return false;
  const int shorter = std::min(group.box.width(), group.box.height());
  const int longer = std::max(group.box.width(), group.box.height());
  if (shorter < 3 || longer > 3 * shorter || longer > std::max(image.width, image.height) / 4) return false;
  if (group.busyRows > 3 || group.busyColumns > 3) return false;
  // The area is at least 9 here because both sides have passed the test for 3 pixels. The division
  // truncates: in a box of 20 by 30, 449 pixels give 74 and pass, while 450 give 75 and fail.
  const int64_t fill_percent = int64_t{group.pixelCount} * 100 / group.box.area();
  return fill_percent > 10 && fill_percent < 75;
}

BitonalGroups GroupBitonalComponents(MutableImageView image, const BitonalGroupingOptions& options) {
  const GroupingOptions& grouping = options.grouping;
  BitonalGroups groups;
  Vector<PixelPoint> pixels;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = FindNextBlackInRow(image, 0, y); x < image.width(); x = FindNextBlackInRow(image, x, y)) {
      const int label = grouping.first_label + Count(groups.kept);
      // Tested before the flood, so this component and those after it stay black. Unlike in
      // GroupMarks, `max_label` itself is not given out: 1 to 3 allows two groups.
      if (label >= grouping.max_label) return groups;
      FillBitonalFromSeed(image, {x, y}, options.connectivity, pixels);
      MarkGroup group = Describe(pixels, label, grouping.with_orientation);
      // By now the component is white in `image`, so the crossings must be counted in an image
      // that still holds it.
      if (!options.crossings_in.empty()) CountCrossings(pixels, options.crossings_in, group);
      if (IsLargeEnough(group, grouping) && (!options.test || AcceptMarkGroup(group, image.size(), *options.test))) {
        groups.kept.push_back(group);
      } else if (options.first_rejected_label && group.pixelCount > 2) {
        group.label = *options.first_rejected_label + Count(groups.rejected);
        if (group.label < grouping.max_label) groups.rejected.push_back(group);
      }
    }
  }
  return groups;
}

void RemoveGroupsBySize(MutableImageView image, const DirtRule& rule) {
  if (rule.min_size == 0) return;
  // When diagonal neighbours join, no 2 by 2 block can hold pixels of two groups, so a quarter of
  // the pixel count leaves room for about as many groups as can occur. The orientation is needed
  // by the rule's test below.
  const GroupingOptions grouping{.with_orientation = true, .max_label = MulDiv(image.width(), image.height(), 4)};
  // Only the copy is emptied, so the seeds found in it are still black in `image` and can start
  // the fills below.
  const BitonalGroups groups = GroupBitonalComponents(CopyImageRecord(image), {.grouping = grouping});
  Vector<PixelPoint> pixels;
  for (const MarkGroup& group : groups.kept) {
    if (rule.Matches(group.box, {group.angle, group.ratio}))
      FillBitonalFromSeed(image, group.seed, Connectivity::kEight, pixels);
  }
}

}  // namespace yelm
