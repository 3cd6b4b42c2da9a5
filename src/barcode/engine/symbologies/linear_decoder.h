#pragma once

#include "barcode/engine/symbologies/decoder.h"

namespace yelm::engine {

// A symbology of one row: every line of pixels between two edges is a reading of its own.
class LinearDecoder : public OKU_SymbologyDecoder {
 public:
  using OKU_SymbologyDecoder::OKU_SymbologyDecoder;

  void ReadBetween(const OKU_GrayView& view, EdgePair edges) final;

 protected:
  // Lines that do not read alone may do so together, because their errors cancel.
  struct LineSum {
    Vector<int> runs;
    int lines = 0;
  };

  // The characters of a symbol with so many bars and spaces, if there is such a symbol.
  virtual std::optional<int> SymbolCount(int elements) const = 0;
  // Gets runs from the first bar to the last, in a number that SymbolCount accepts.
  virtual void AddLine(Runs runs, EdgePair edges) = 0;
  // Gets what AddLine has passed to AddToLineSums, for each number of runs.
  virtual std::optional<SymbolValues> ReadLineSum(Vector<int>& /*runs*/, EdgePair /*edges*/) const {
    return std::nullopt;
  }

  void AddToLineSums(Runs runs);

 private:
  void OKU_ResampleBetweenLines(const OKU_GrayView& view, EdgePair edges, Span start_positions, int stop_shift);
  bool SampleWholeSymbol(const OKU_GrayView& view, const SampledSegment& segment);

  Vector<LineSum> line_sums_;
  Vector<int> runs_;
};

}  // namespace yelm::engine
