// The boxes that may be characters of a code line, gathered over several thresholds.
#pragma once

#include <optional>

#include "core/containers.h"
#include "core/image.h"
#include "readers/line/code_line.h"

namespace yelm {

struct CandidateBox {
  Rect box;               // in the page
  uint8_t threshold = 0;  // at which it was found, and is looked at again

  // The longer side, between the centres of its end pixels.
  int size() const { return std::max(box.width(), box.height()) - 1; }
  PixelPoint centre() const { return {(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }
};
using CandidateBoxes = Vector<CandidateBox>;

// The whole page, or the surroundings of a line that the caller knows roughly.
class LineSearchRegion {
 public:
  static Result<LineSearchRegion> Of(Size page, std::optional<Segment> known_line);

  // Empty for the whole page.
  std::span<const Span> row_spans() const { return row_spans_; }
  // Such a box may be only a part of something.
  bool IsAtBorder(const Rect& box) const;

 private:
  std::optional<TetragonSides> sides_;
  Vector<Span> row_spans_;
};

// Adds the boxes of one threshold that have a character's size and cover nothing that is known already.
void AccumulateCandidates(std::span<const Rect> boxes, uint8_t threshold, const LineSearchRegion& region,
                          int64_t capacity, CandidateBoxes& known);

// The lower median; 0 for fewer than two values.
int LowerMedianOf(Vector<int> values);
int MedianSizeOf(const CandidateBoxes& candidates);
// A third of the median size: the yardstick for what lies on a line.
inline double LineToleranceOf(const CandidateBoxes& candidates) { return MedianSizeOf(candidates) / 3.0; }

// Of the box's exact centre.
double DistanceFromLine(const CodeLine& line, const Rect& box);

struct LineMembers {
  CandidateBoxes boxes;
  double mean_size = 0;

  int count() const { return Count(boxes); }
  // In the page. Both need a member.
  Rect CentreBounds() const;
  Segment EndCentres(Axis axis) const;
};

// The boxes near the line that are of one size; none when they are fewer than `min_count`.
LineMembers SelectLineCandidates(const CandidateBoxes& candidates, const CodeLine& line, double max_distance,
                                 int min_count);

}  // namespace yelm
