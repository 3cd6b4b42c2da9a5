// The engine's inner loop: finds the first bars on a row and measures the elements behind each.
#pragma once

#include "barcode/linear/identification.h"
#include "barcode/linear/slant.h"

namespace yelm::linear {

struct LineAttempt {
  int row = 0;
  int start_column = 0;  // where a symbol is expected, or the strip's left edge
  int subset = 0;        // of the symbologies
  int round = 0;         // later rounds sample more carefully
  int retry = 0;         // how far through the offsets of the round; 0 on a line of the regular scan
};

// The first candidate that is identified decides a row.
struct LineOutcome : DecodedWidths {
  int identified = 0;  // its symbology flag, or 0
  int column = 0;      // of its first bar
  bool reversed = false;
};

class RunExtractor {
 public:
  explicit RunExtractor(const LinearScanContext& scan) : scan_(scan) {}

  // Along a row of the strip, or down a column of the page for a column scan.
  LineOutcome ExtractRuns(const LineAttempt& attempt) {
    return scan_.axis == Axis::kHorizontal ? ExtractRowRuns(attempt) : ExtractColumnRuns(attempt);
  }

 private:
  struct Candidate;
  static constexpr int kMaxRuns = 2396;

  LineOutcome ExtractRowRuns(const LineAttempt& attempt);
  // The attempt's row is the page's column, and its start column the page row where a symbol is expected.
  LineOutcome ExtractColumnRuns(const LineAttempt& attempt);
  SlantRequest SlantRequestOf(const LineAttempt& attempt) const;
  Candidate MeasureCandidate(const LineAttempt& attempt, PixelPoint first_bar, const CrossingLine& line);
  Candidate MeasureRuns(const LineAttempt& attempt, auto& walker);
  LineOutcome Decode(const Candidate& candidate, PixelPoint first_bar) const;

  const LinearScanContext& scan_;
  Slope slope_;
  std::array<int16_t, kMaxRuns> widths_{};
};

}  // namespace yelm::linear
