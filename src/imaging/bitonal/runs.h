// Bitonal rows cut into runs of equal pixels.
#pragma once

#include <cstdint>
#include <span>

#include "core/containers.h"
#include "core/image.h"

namespace yelm {

enum class Shade { kDark, kLight };  // black and white

constexpr Shade Opposite(Shade shade) { return shade == Shade::kDark ? Shade::kLight : Shade::kDark; }
constexpr Shade ShadeAt(const uint8_t* bitonal_row, int x) {
  return IsBlack(bitonal_row, x) ? Shade::kDark : Shade::kLight;
}

// Both ends are included.
struct Run {
  int16_t row = 0;
  int16_t first = 0;
  int16_t last = 0;

  constexpr int length() const { return last - first + 1; }
  constexpr Span columns() const { return {first, last}; }
  bool operator==(const Run&) const = default;
};

// The runs of one shade, row after row and from left to right.
struct ShadeRuns {
  Size image_size;
  Vector<Run> runs;
  Vector<int> row_starts;  // for each row of the image, and one more that ends the last

  std::span<const Run> InRow(int y) const { return {runs.data() + row_starts[y], runs.data() + row_starts[y + 1]}; }
};

struct RunList {
  ShadeRuns black;
  ShadeRuns white;

  const ShadeRuns& operator[](Shade shade) const { return shade == Shade::kDark ? black : white; }
};

// These fail for an image that is not bitonal or has a side above kMaxImageSide. Most callers want one shade only, or
// go straight to FindComponents.
Result<ShadeRuns> BuildRuns(ImageView image, Shade shade);
Result<RunList> BuildRunList(ImageView image);
// Runs are cut at the left edge of `area`, but one that crosses its right edge keeps its real end. kDegenerate when
// nothing of the area is inside the image.
Result<ShadeRuns> BuildRunsInRect(ImageView image, Rect area, Shade shade);
Result<RunList> BuildRunListInRect(ImageView image, const Rect& area);

// The first column from `x` up to `end`, which is not included, with the given shade; `end` when there is none.
int FindShadeInRow(const uint8_t* bitonal_row, int x, int end, Shade shade);
// Calls `visit` with the Span of each black run, from left to right.
template <typename Visit>
void ForEachBlackRun(const uint8_t* row, int width, Visit visit) {
  int x = FindShadeInRow(row, 0, width, Shade::kDark);
  while (x < width) {
    const int end = FindShadeInRow(row, x, width, Shade::kLight);
    visit(Span{x, end - 1});
    x = FindShadeInRow(row, end, width, Shade::kDark);
  }
}

// The width or height of the image when there is none.
int FindNextBlackInRow(ImageView image, int x, int y);
int FindNextWhiteInRow(ImageView image, int x, int y);
int FindNextBlackInColumn(ImageView image, int x, int y);
int FindNextWhiteInColumn(ImageView image, int x, int y);

struct RunLength {
  int length = 0;
  bool white = false;
};
// The run that starts at `x` and ends before `limit` at the latest. Its length is 0 beyond the row, and limit - x
// beyond the limit.
RunLength GetRunLengthAt(ImageView image, int y, int x, int limit);
// For any format: a grey or green value is white from `threshold` up.
RunLength GetRunLengthAtThreshold(ImageView image, int y, int x, int limit, uint8_t threshold);

struct RowRunLengths {
  bool first_is_white = false;
  Vector<int> black;
  Vector<int> white;
};
// From column `x` up to `end`, which is not included.
RowRunLengths CollectRowRunLengths(ImageView image, int y, int x, int end);

// A list whose entries say that nothing has been measured yet.
struct UnsetEntryList {
  struct Entry {
    int value = 0;
    int16_t busy_rows = -1;
    int16_t busy_columns = -1;
    double degrees = -9999;
    double moment_ratio = -1;
  };
  int first_label = 0;
  int last_label = 0;
  Vector<Entry> entries;
};
UnsetEntryList CreateUnsetEntryList(int count, int first_label, int last_label);

}  // namespace yelm
