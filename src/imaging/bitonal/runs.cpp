/*
 * Finds runs by loading up to 64 pixels into a word in which the wanted shade is 1, so that
 * counting leading zeros gives the next column of interest. The row search uses these words
 * directly, while FindRunEdges marks every change of shade in them and BuildRunsInRect gathers the
 * edges into ShadeRuns, row by row. Columns, and rows that are not bitonal, are stepped through
 * pixel by pixel.
 */
#include "imaging/bitonal/runs.h"

#include <bit>
#include <cstring>

namespace yelm {
namespace {

constexpr int kWordPixels = 64;

// Up to 64 pixels from column `x`, a multiple of 8, with the leftmost in the highest bit. Those of the wanted shade
// are set, and those from `end` on are clear.
uint64_t LoadShadeWord(const uint8_t* row, int x, int end, Shade shade) {
  // Black pixels are 0 bits, so dark words are inverted to make them 1.
  const uint64_t flip = shade == Shade::kDark ? ~uint64_t{0} : 0;
  const uint8_t* bytes = row + x / 8;
  uint64_t word = 0;
  if (end - x >= kWordPixels) {
    std::memcpy(&word, bytes, sizeof(word));
    return (std::endian::native == std::endian::little ? __builtin_bswap64(word) : word) ^ flip;
  }
  // Near the end only the bytes that hold wanted columns are read. With 10 columns left that is
  // two bytes, and the mask below then keeps the top 10 bits.
  for (int i = 0; 8 * i < end - x; ++i) word |= uint64_t{bytes[i]} << (56 - 8 * i);
  return (word ^ flip) & ~(~uint64_t{0} >> (end - x));
}

// Writes the columns at which runs of the shade begin and end (one past their last pixel), in turn, and counts them.
int FindRunEdges(const uint8_t* row, Span columns, int width, Shade shade, int* edges) {
  const int end = columns.last + 1;
  int count = 0;
  uint64_t wanted = ~uint64_t{0} >> (columns.first & 7);
  uint64_t pixel_before = 0;
  for (int x = columns.first & ~7; x < end; x += kWordPixels) {
    const uint64_t word = LoadShadeWord(row, x, end, shade) & wanted;
    // A bit is set where a pixel differs from its left neighbour. The pixels 0110 shifted by one
    // are 0011, which leaves 0101: a run begins at offset 1 and ends before offset 3.
    for (uint64_t changes = word ^ (word >> 1 | pixel_before); changes != 0;) {
      const int offset = std::countl_zero(changes);
      edges[count++] = x + offset;
      changes ^= uint64_t{1} << (kWordPixels - 1 - offset);
    }
    // Carries the last pixel over as the left neighbour of the next word's first, so a run across
    // the boundary is not split.
    pixel_before = word << (kWordPixels - 1);
    wanted = ~uint64_t{0};
  }
  // If the last word was full, a run that reaches its end has shown no closing edge. In a shorter
  // word the cleared bits after `end` have already given one.
  if (count % 2 != 0) edges[count++] = end;
  // A run can't begin at `end`, so an edge there closes a run that touches the right side, and it
  // is followed to its real end.
  if (count > 0 && edges[count - 1] == end) edges[count - 1] = FindShadeInRow(row, end, width, Opposite(shade));
  return count;
}

int FindShadeInColumn(ImageView image, int x, int y, Shade shade) {
  while (y < image.height() && ShadeAt(image.row(y), x) != shade) ++y;
  return y;
}

}  // namespace

Result<ShadeRuns> BuildRunsInRect(ImageView image, Rect area, Shade shade) {
  if (!image.is_bitonal()) return kInvalidParameter;
  // Comes before any coordinate is narrowed to the 16 bits of a Run.
  if (std::max(image.width(), image.height()) > kMaxImageSide) return kBadSize;
  area = area.ClippedTo(image.bounds());
  if (area.empty()) return kDegenerate;

  ShadeRuns found{.image_size = image.size(), .row_starts = Vector<int>(image.height() + 1)};
  // Alternating pixels need the most room: 101 in an area three wide has the edges 0, 1, 2 and 3.
  Vector<int> edges(area.width() + 1);
  for (int y = area.top; y <= area.bottom; ++y) {
    const int count = FindRunEdges(image.row(y), area.columns(), image.width(), shade, edges.data()) / 2;
    found.row_starts[y + 1] = found.row_starts[y] + count;
    found.runs.resize(found.row_starts[y + 1]);
    // Taken anew for each row, because the resize may have moved the runs.
    Run* runs = found.runs.data() + found.row_starts[y];
    for (int i = 0; i < count; ++i) {
      runs[i] = {static_cast<int16_t>(y), static_cast<int16_t>(edges[2 * i]),
                 static_cast<int16_t>(edges[2 * i + 1] - 1)};
    }
  }
  // Rows below the area start at the total count, so InRow gives an empty span for them.
  std::fill(found.row_starts.begin() + area.bottom + 1, found.row_starts.end(), Count(found.runs));
  return found;
}

Result<ShadeRuns> BuildRuns(ImageView image, Shade shade) { return BuildRunsInRect(image, image.bounds(), shade); }

Result<RunList> BuildRunListInRect(ImageView image, const Rect& area) {
  RunList list;
  YELM_ASSIGN(list.black, BuildRunsInRect(image, area, Shade::kDark));
  YELM_ASSIGN(list.white, BuildRunsInRect(image, area, Shade::kLight));
  return list;
}

Result<RunList> BuildRunList(ImageView image) { return BuildRunListInRect(image, image.bounds()); }

int FindShadeInRow(const uint8_t* bitonal_row, int x, int end, Shade shade) {
  // The search starts at a byte boundary, so the columns before `x` are masked out of the first
  // word: for x = 10 it starts at 8 and drops two pixels.
  uint64_t wanted = ~uint64_t{0} >> (x & 7);
  for (x &= ~7; x < end; x += kWordPixels) {
    const uint64_t word = LoadShadeWord(bitonal_row, x, end, shade) & wanted;
    if (word != 0) return x + std::countl_zero(word);
    wanted = ~uint64_t{0};
  }
  return end;
}

int FindNextBlackInRow(ImageView image, int x, int y) {
  return FindShadeInRow(image.row(y), x, image.width(), Shade::kDark);
}
int FindNextWhiteInRow(ImageView image, int x, int y) {
  return FindShadeInRow(image.row(y), x, image.width(), Shade::kLight);
}
int FindNextBlackInColumn(ImageView image, int x, int y) { return FindShadeInColumn(image, x, y, Shade::kDark); }
int FindNextWhiteInColumn(ImageView image, int x, int y) { return FindShadeInColumn(image, x, y, Shade::kLight); }

RunLength GetRunLengthAt(ImageView image, int y, int x, int limit) {
  if (x >= image.width()) return {};
  const Shade shade = ShadeAt(image.row(y), x);
  const int end = FindShadeInRow(image.row(y), x, std::min(image.width(), limit), Opposite(shade));
  return {end - x, shade == Shade::kLight};
}

RunLength GetRunLengthAtThreshold(ImageView image, int y, int x, int limit, uint8_t threshold) {
  if (image.is_bitonal() || x >= image.width()) return GetRunLengthAt(image, y, x, limit);
  const int step = image.channels();
  const uint8_t* samples = image.row(y) + (image.is_color() ? kGreen : 0);
  const bool white = samples[x * step] >= threshold;
  const int end = std::min(image.width(), limit);
  // The pixel at `x` is counted without a look at the limit, so here the length is at least 1.
  int next = x + 1;
  while (next < end && (samples[next * step] >= threshold) == white) ++next;
  return {next - x, white};
}

RowRunLengths CollectRowRunLengths(ImageView image, int y, int x, int end) {
  // After the clamping each run found in the loop has at least one pixel, so `x` always advances.
  // The runs alternate, so `first_is_white` is enough to interleave the two lists again.
  x = std::max(x, 0);
  end = std::min(end, image.width());
  RowRunLengths lengths{.first_is_white = x < end && !IsBlack(image.row(y), x)};
  while (x < end) {
    const RunLength run = GetRunLengthAt(image, y, x, end);
    (run.white ? lengths.white : lengths.black).push_back(run.length);
    x += run.length;
  }
  return lengths;
}

UnsetEntryList CreateUnsetEntryList(int count, int first_label, int last_label) {
  if (count <= 0) return {};
  return {first_label, last_label, Vector<UnsetEntryList::Entry>(count)};
}

}  // namespace yelm
