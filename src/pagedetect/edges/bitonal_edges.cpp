/*
 * Looks along rows, then columns, of a one-bit image for the first long enough run of pixels that
 * differ from the backing, coming in from both ends. The rows must go first, because the extent
 * they find decides which columns are scanned. Positions are kept per scan line and then turned
 * into labelled points of the boundary. A rectangle is chosen from these points and used to clean
 * them, and a last fit to the cleaned points gives the corners.
 */
#include "pagedetect/edges/bitonal_edges.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "imaging/bitonal/bit_fields.h"
#include "pagedetect/edges/edge_collection.h"
#include "pagedetect/edges/edge_scanner.h"
#include "pagedetect/side_frame.h"
#include "pagedetect/sides/rectangle_choice.h"
#include "pagegeom/outline/rotated_rect.h"

namespace yelm {
namespace {

// Two bytes are in view at a time. A run of 9 that starts at place 7, the last of the first byte,
// ends at place 15, the last in view; a tenth pixel would be out of sight. Columns use the full
// length.
constexpr int kLongestRowRun = 9;  // a run that starts in one byte must end in the next
constexpr int kExtentGrid = 16;

// An edge is where the first run of enough pixels of the page's colour begins.
class BitonalSearch {
 public:
  BitonalSearch(ImageView image, const PageDetectSettings& settings, bool white_backing, ByteSpan streaks)
      : image_(image),
        margins_(settings.offsets),
        streaks_(streaks),
        backing_(white_backing ? kWhite : kBlack),
        run_length_(settings.scan.bw_skip.On(white_backing)) {}

  Span FindLeftRightBitonal(int y) const { return {FindLeftEdge(y), FindRightEdge(y)}; }

  // The bottom is searched just where a top was found. Its depth counts upwards from the last row,
  // so depth 0 in an image 100 pixels high is row 99.
  Span FindTopBottomBitonal(int x) const {
    const int top = FindDepthInColumn(Side::kTop, x);
    const int bottom = top >= 0 ? FindDepthInColumn(Side::kBottom, x) : kLineWithoutEdge;
    return {top, bottom >= 0 ? image_.height() - 1 - bottom : kLineWithoutEdge};
  }

 private:
  bool IsPage(int x, int y) const { return ((image_.row(y)[x >> 3] ^ backing_) & PixelBit(x)) != 0; }

  // Sixteen pixels from a byte on, set where they have the page's colour.
  unsigned PageBitsOfPair(const uint8_t* row, int index) const {
    // Bits beyond the image's width in the last byte are cleared after the colour comparison, as
    // they could otherwise pass for page.
    const unsigned spare = index + 2 == image_.row_bytes() ? SpareBits(image_.width()) : 0;
    return ((row[index] ^ backing_) << 8 | (row[index + 1] ^ backing_)) & ~spare;
  }

  // Set at the rightmost pixel of every run that is long enough.
  unsigned RunEnds(unsigned page_bits) const {
    // Each shift demands one more page pixel to the left. With a length of 3, 01110000 leaves
    // 00010000.
    unsigned ends = page_bits;
    for (int shift = 1; shift < row_run_length(); ++shift) ends &= page_bits >> shift;
    return ends;
  }
  int row_run_length() const { return std::min(run_length_, kLongestRowRun); }

  // A hit in a streak column needs more black around it than the streak alone would bring.
  bool IsOnlyStreak(int x, unsigned page_bits, int bound) const {
    // Page bits are black on a white backing and white on a black one, hence the complement. With
    // a bound of 12, up to 6 black pixels are put down to the streak.
    const int black = backing_ == kWhite ? std::popcount(page_bits) : 16 - std::popcount(page_bits);
    return streaks_[x] != 0 && 2 * black <= bound;
  }

  int FindLeftEdge(int y) const {
    const uint8_t* row = image_.row(y);
    const int last = image_.row_bytes() - 1;
    for (int index = 0; index < last; ++index) {
      if (row[index] == backing_) continue;
      const unsigned bits = PageBitsOfPair(row, index);
      // Shifting the ends back by the length less one turns them into starts. With a length of 3
      // and page at places 5 to 9, the ends at 7, 8 and 9 become starts at 5, 6 and 7, and 5
      // leading zeros are counted. A start at 8 or more belongs to the next byte and is left to
      // the next turn.
      const int place = std::countl_zero(static_cast<uint16_t>(RunEnds(bits) << (row_run_length() - 1)));
      const int edge = 8 * index + place;
      if (place >= 8 || IsOnlyStreak(edge, bits, 16 - place)) continue;
      // Near the margin, a page pixel further out that was no full run still draws the edge
      // outwards, to the pixel just inside it.
      for (int x = edge - 1; x >= 0 && edge - 1 <= margins_.left; --x) {
        if (IsPage(x, y)) return x + 1;
      }
      return edge;
    }
    return kLineWithoutEdge;
  }

  int FindRightEdge(int y) const {
    const uint8_t* row = image_.row(y);
    const int width = image_.width();
    for (int index = image_.row_bytes() - 1; index >= 1; --index) {
      if (row[index] == backing_) continue;
      const unsigned bits = PageBitsOfPair(row, index - 1);
      // The byte under test is now the low half of the pair, so its lowest set bit is the
      // rightmost run end. An empty half counts 8 zeros and gives place -1.
      const int place = 7 - std::countr_zero(static_cast<uint8_t>(RunEnds(bits)));
      const int edge = 8 * index + place;
      if (place < 0 || IsOnlyStreak(edge, bits, place + 8)) continue;
      for (int x = edge + 1; x < width && width - 1 - edge <= margins_.right; ++x) {
        if (IsPage(x, y)) return x;
      }
      return edge;
    }
    return kLineWithoutEdge;
  }

  // In rows from the top or the bottom. A run cannot hide between rows that are its own length apart.
  int FindDepthInColumn(Side side, int x) const {
    const bool from_top = side == Side::kTop;
    const auto is_page = [&](int depth) { return IsPage(x, from_top ? depth : image_.height() - 1 - depth); };
    const int deepest = image_.height() - run_length_ - (from_top ? 1 : 0);
    // With a length of 4 the probes are at 3, 7 and 11. Page from 5 to 10 is hit at 7, traced back
    // to 5 and confirmed once the walk reaches 9. The length must be at least 1.
    for (int depth = run_length_ - 1; depth <= deepest; depth += run_length_) {
      if (!is_page(depth)) continue;
      int edge = depth;
      while (depth - edge + 1 < run_length_ && is_page(edge - 1)) --edge;
      while (depth < edge + run_length_ && is_page(depth)) ++depth;
      // The walk broke off on a backing pixel, so any later run starts beyond it, and a step of
      // one length cannot jump over that run.
      if (depth < edge + run_length_) continue;
      const bool in_margin = edge - (from_top ? 1 : 0) <= margins_[side];
      for (int outer = edge - 1; in_margin && outer >= 0; --outer) {
        if (is_page(outer)) return outer + 1;
      }
      return edge;
    }
    return kLineWithoutEdge;
  }

  ImageView image_;
  PerSide<int> margins_;
  ByteSpan streaks_;
  uint8_t backing_;
  int run_length_;
};

// Answers the extent of the page along the lines, rounded to the grid.
Span ScanLines(const BitonalSearch& search, Side near_side, Span lines, int step, Size image, LineEdges& edges) {
  Span extent = {INT_MAX, -1};
  for (int line = lines.first; line <= lines.last; line += step) {
    const Span found = IsVertical(near_side) ? search.FindLeftRightBitonal(line) : search.FindTopBottomBitonal(line);
    edges[near_side][line] = found.first;
    edges[Opposite(near_side)][line] = found.last;
    if (found.first >= 0) extent = {std::min(extent.first, found.first), std::max(extent.last, found.last)};
  }
  // Reached when no line with a near edge had a far one too. The column scan then looks at column
  // 0 alone.
  if (extent.last < 0) return {0, 0};
  const int last = std::min(extent.last + kExtentGrid / 2, LengthAcross(near_side, image) - 1);
  return {std::max(extent.first - kExtentGrid / 2, 0) / kExtentGrid * kExtentGrid, last / kExtentGrid * kExtentGrid};
}

void CollectBitonalEdges(ImageView image, const PageDetectSettings& settings, bool white_backing,
                         PageBoundary& boundary) {
  const int step = ScanStepForImage(settings.scan.step.On(white_backing), image.size(), settings.scan);
  boundary.step_x = step;
  boundary.step_y = step;
  const BitonalSearch search(image, settings, white_backing, boundary.streak_columns.both);
  LineEdges edges = UnsearchedLines(image.size());
  const Span all_rows = image.bounds().rows();
  const Span columns = ScanLines(search, Side::kLeft, all_rows, step, image.size(), edges);
  const Span rows = ScanLines(search, Side::kTop, columns, step, image.size(), edges);
  CollectLeftRightEdgePoints({image.size(), all_rows, step, columns, settings.scan.max_edge_jump_mult}, edges,
                             boundary);
  CollectTopBottomEdgePoints({image.size(), columns, step, rows, settings.scan.max_edge_jump_mult}, edges, boundary);
}

}  // namespace

void FindPageEdgesBitonal(ImageView image, const PageDetectSettings& settings, int background, RotatedRect& rect,
                          CornerSetPair& page, PageBoundary& boundary) {
  const bool white_backing = background != 0;
  rect.ShiftX = 0;
  rect.ShiftY = 0;
  rect.RotWidth = image.width();
  rect.RotHeight = image.height();
  CollectBitonalEdges(image, settings, white_backing, boundary);

  RectangleChoice best;
  ChooseBestRectangle(settings.fit, boundary, best);
  ReportChosenRectangle(best, settings.fit, boundary, rect, page);
  CleanSidePoints(best.fit, rect.Angle, page.second, image.size(), settings, white_backing, boundary);
  page.second = FitRotatedRectToSides(settings.skew.passthrough_angle, image.size(), boundary, nullptr, rect);
}

}  // namespace yelm
