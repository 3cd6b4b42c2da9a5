// Finding and reading single codewords of PDF417.
#pragma once

#include <optional>

#include "barcode/engine/lines/heading.h"
#include "barcode/engine/lines/sampling.h"
#include "barcode/engine/pdf417/error_correction.h"

namespace yelm::engine {

inline constexpr int kCodewordElements = 8;
inline constexpr int kCodewordModules = 17;
inline constexpr int kStopElements = 9;
inline constexpr int kStopModules = 18;

// Three rows in turn use three clusters of patterns. A pattern's value is its cluster times 929 plus its codeword.
inline constexpr int kClusters = 3;
inline constexpr Span kAnyCluster{0, kClusters* kCodewordValues - 1};
constexpr Span ValuesOfCluster(int cluster) { return {cluster * kCodewordValues, (cluster + 1) * kCodewordValues - 1}; }

bool IsPdf417Start(Runs runs);
bool IsPdf417Stop(Runs runs);

class CodewordPatterns {
 public:
  CodewordPatterns();

  // From the first eight runs, after every bar has given `ink_spread` pixels to a space.
  std::optional<int> OKU_MatchPdf417Codeword(Runs runs, Span values, int ink_spread) const;
  // The last resort: looks only at the middles of the modules.
  std::optional<int> OKU_SamplePdf417Modules(const OKU_GrayView& view, const SampledSegment& codeword,
                                             Span values) const;

 private:
  std::optional<int> ValueOfBits(int inner_modules, Span values) const;
  std::optional<int> ValueOfWidths(std::span<const int> modules, Span values) const;

  Vector<int16_t> values_;  // by the 15 inner modules as bits
};

// Moves the ends of a predicted codeword to the first pixel of its first bar and the last one of its last space.
std::optional<SampledSegment> OKU_LocateCodeword(const OKU_GrayView& view, Heading heading,
                                                 const SampledSegment& predicted, Vector<int>& scratch);

}  // namespace yelm::engine
