// An edge line is one start or stop pattern, followed from scan line to scan line.
#pragma once

#include <optional>

#include "barcode/engine/lines/line_sums.h"
#include "barcode/engine/lines/row_model.h"
#include "barcode/engine/lines/sampling.h"

namespace yelm::engine {

inline constexpr int kStartThreshold = 128;

enum class SymbolEnd { kStart, kStop };
inline constexpr SymbolEnd kSymbolEnds[] = {SymbolEnd::kStart, SymbolEnd::kStop};

enum class Pass {
  kFirst,  // at the start threshold
  kOtherThresholds,
  kMixedThresholds,  // scans nothing, but pairs lines of different thresholds: for unevenly lit symbols
};

// What all detections of one line have in common.
struct EdgeKind {
  Heading heading = Heading::kRight;
  SymbolEnd end = SymbolEnd::kStart;
  int value = 0;     // of the pattern, in its decoder's numbering
  int elements = 0;  // bars and spaces
  int threshold = 0;

  // 1 when the symbol lies at greater depths than this edge, else -1.
  int inward() const { return end == SymbolEnd::kStart ? SignOf(heading) : -SignOf(heading); }
  bool operator==(const EdgeKind&) const = default;
};

// A pattern on one scan line.
struct Detection {
  int position = 0;
  Span depths;
};

struct OKU_EdgeLine {
  EdgeKind kind;
  double distance_factor = 0;  // the symbol's length in widths of this pattern; 0 when it varies

  Vector<Detection> detections;
  int64_t width_sum = 0;
  int fixed_width = 0;  // of a line without detections
  double fixed_top_width = 0;
  LineSums outer_edge;
  int64_t score_sum = 0;
  int score_count = 0;

  bool fitted = false;
  StraightLine fit;  // the depth of the outer edge
  std::array<Point, 2> ends{};
  std::optional<OKU_RowModel> row_model;

  bool ever_paired = false;
  bool used = false;  // by an accepted symbol

  Point PointOn(double position) const { return PointAt(kind.heading, position, fit.At(position)); }
  // The positions between the two ends.
  Span Extent() const;
};

// A stand-in for an edge that was not found, as wide as `other`.
OKU_EdgeLine OKU_InitEdgeLineFrom(const OKU_EdgeLine& other, Point first_end, Point last_end);
void OKU_EdgeLineAddDetection(OKU_EdgeLine& line, const Detection& detection);
bool OKU_EdgeLineCanExtend(const OKU_EdgeLine& line, const Detection& detection);
// Drops outliers and sets the ends. False when too little is left.
bool OKU_FitEdgeLine(OKU_EdgeLine& line);

int OKU_EdgeLineWidth(const OKU_EdgeLine& line);
// Near the top of the symbol as it is read.
double OKU_EdgeLineTopWidth(const OKU_EdgeLine& line);
double OKU_EdgeLineMeanScore(const OKU_EdgeLine& line);

// May correct the column counts of their row models.
bool OKU_CanPairEdgeLines(OKU_EdgeLine& start, OKU_EdgeLine& stop, Pass pass);
bool OKU_AreSameEdgeLine(const OKU_EdgeLine& a, const OKU_EdgeLine& b);

}  // namespace yelm::engine
