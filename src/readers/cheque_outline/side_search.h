// The Hough search for one side of a cheque in a reduced map of its edges.
#pragma once

#include "core/image.h"
#include "readers/cheque_outline/side_candidates.h"
#include "readers/line_reader_params.h"

namespace yelm {

struct DegreeRange {
  double lowest = 0;
  double highest = 0;
};

// The bins of an accumulator: a line with the offset `base` falls into the first.
struct OffsetBins {
  int base = 0;
  int count = 0;
};

struct SideSearchArea {
  Side side = Side::kTop;
  int factor = 1;              // by which the map is reduced
  TetragonSides band;          // in the full image
  std::span<const Span> rows;  // the band in the map; a span's last column is not included
  DegreeRange degrees;
  int max_edge_width = 0;  // bins to either side of a peak
};

// kDegenerate when a line falls outside the accumulator.
Status FindChequeSideLines(const LineReaderParams& params, ImageView edges, const SideSearchArea& area,
                           ChequeSideCandidates& candidates);

// Draws across the whole map, for a line like that side.
void WhitenLine(MutableImageView edges, Side side, double slope, double offset, int half_width);

// Projections of a bitonal map along lines of one slope, with a pixel counting when it has a black one within `margin`
// across the line. The first gives the votes of the search; the second, for steep lines, the summed squares of the
// lengths of unbroken runs.
Result<Vector<int>> VoteSingleSlope(ImageView edges, std::span<const Span> rows, Axis axis, double slope, int margin,
                                    OffsetBins bins);
Vector<int64_t> ProjectRunSquaresVertical(ImageView edges, std::span<const Span> rows, double slope, int margin,
                                          OffsetBins bins);

}  // namespace yelm
