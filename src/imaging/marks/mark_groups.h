// Grouping pixels into objects across small gaps.
#pragma once

#include <climits>
#include <optional>
#include <span>

#include "imaging/marks/flood.h"

namespace yelm {

struct MarkGroup {
  Rect box;
  int label = 0;
  int pixelCount = 0;
  PixelPoint seed;  // its first pixel in reading order
  int rowReach = 1;
  int columnReach = 1;
  int busyRows = -1;  // these keep their defaults unless they were asked for
  int busyColumns = -1;
  double angle = -9999;  // degrees
  double ratio = -1;
  double valueSum = 0;
};

struct GroupingOptions {
  Window window;  // reaches from 1 to 99
  // A group is kept when it is wide enough or high enough, and has enough pixels.
  int min_width = 1;
  int min_height = 1;
  int min_pixels = 1;
  bool with_orientation = false;
  int max_label = INT_MAX;  // grouping stops after the group with this label
  int first_label = 0;
};

// The groups of kMarked pixels, in the order of their seeds. Every pixel reached becomes kGrouped, kept or not.
Result<Vector<MarkGroup>> GroupMarkedPixels(MutableImageView marks, const GroupingOptions& options);
// Also sums `values`, one for each pixel, row by row. Here `max_label` counts from 0 whatever the first label.
Result<Vector<MarkGroup>> GroupMarkedPixelsWithValues(MutableImageView marks, std::span<const double> values,
                                                      GroupingOptions options);
// The pixels of a group that has been formed. The cross is that of the four direct neighbours.
Vector<PixelPoint> RewalkMarkGroup(MutableImageView marks, const MarkGroup& group, Window::Shape shape);
// A 3 x 3 opening of the pixels that are not 0, which come out as kMarked.
void OpenMarkImage(MutableImageView marks);

// Tells letters from dirt, strokes and halftones.
struct GlyphTest {
  double thin_ratio = 0;  // below this a group must not lie diagonally
  double min_ratio = 0;
  double diagonal_tolerance = 0;  // degrees
};
bool AcceptMarkGroup(const MarkGroup& group, Size image, const GlyphTest& test);

struct BitonalGroupingOptions {
  Connectivity connectivity = Connectivity::kEight;
  GroupingOptions grouping;  // its window is not used, and labels stay below `max_label`
  std::optional<GlyphTest> test;
  ImageView crossings_in;                   // an untouched copy of the image, if crossings are to be counted
  std::optional<int> first_rejected_label;  // if the rejected groups of three pixels and more are wanted
};
struct BitonalGroups {
  Vector<MarkGroup> kept;
  Vector<MarkGroup> rejected;
};
// Whitens the image as it goes.
BitonalGroups GroupBitonalComponents(MutableImageView image, const BitonalGroupingOptions& options);
// RemoveComponentsBySize by floods instead of runs.
void RemoveGroupsBySize(MutableImageView image, const DirtRule& rule);

}  // namespace yelm
