/*
 * Finds the symbols of an image in up to three passes over the wanted headings: at the start
 * threshold or one fitted to the image, at others that the histogram suggests, and then without a
 * new scan. In each, the decoders' edge lines are validated, paired and read, and the votes become
 * symbols. Edge lines stay with the decoders from pass to pass, while symbols join `decoded` only
 * after a whole pass.
 */
#include "barcode/engine/search/search.h"

#include "barcode/engine/lines/end_refinement.h"

namespace yelm::engine {
namespace {

void CollectEdgeLines(OKU_ScanContext& context, Heading heading, Pass pass) {
  OKU_Histogram& histogram = context.histogram;
  if (pass == Pass::kFirst) {
    const int threshold = OKU_TwoLevelThreshold(histogram, kStartThreshold);
    OKU_ScanLines(context, heading, threshold);
    // One heading's scan is enough to fill the histogram; the headings after it begin with the
    // threshold fitted to the image.
    if (histogram.computed) return;
    OKU_ComputeHistogram(histogram);
    const int better = OKU_TwoLevelThreshold(histogram, threshold);
    if (better != threshold) OKU_ScanLines(context, heading, better);
  } else if (pass == Pass::kOtherThresholds) {
    for (const int threshold : OKU_ListHistogramThresholds(histogram)) OKU_ScanLines(context, heading, threshold);
  }
}

Candidates ReadSymbols(const OKU_ScanContext& context, OKU_SymbologyDecoder& decoder, Heading heading, Pass pass) {
  // No scan precedes this pass, so lines of symbols decoded since must be dropped here; blanking
  // the pixels no longer helps.
  if (pass == Pass::kMixedThresholds) {
    for (const SymbolEnd end : kSymbolEnds) {
      std::erase_if(decoder.lines(heading, end),
                    [&](const OKU_EdgeLine* line) { return OKU_HitOverlapsDecoded(*line, context.decoded); });
    }
  }
  decoder.OKU_ValidateEdgeLines(heading);
  decoder.OKU_AnalyseRows(context.view, heading);
  for (const EdgePair edges : decoder.OKU_PairEdgeLines(heading, pass)) decoder.ReadBetween(context.view, edges);

  Candidates symbols = OKU_VoteCandidates(decoder);
  for (OKU_Candidate& symbol : symbols) {
    OKU_RefineEdgeLineEnds(*symbol.edges.start, context.view);
    OKU_RefineEdgeLineEnds(*symbol.edges.stop, context.view);
    OKU_CandidateGeometry(symbol);
  }
  OKU_RemoveOverlappingCandidates(symbols);
  return symbols;
}

void OKU_ScanOrientation(OKU_ScanContext& context, Heading heading, Pass pass, int budget, Candidates& found) {
  CollectEdgeLines(context, heading, pass);
  for (const Decoder& decoder : context.decoders) {
    for (OKU_Candidate& symbol : ReadSymbols(context, *decoder, heading, pass)) {
      found.push_back(std::move(symbol));
      // Equality is enough, since the caller starts no heading once the budget is used up.
      if (Count(found) == budget) return;
    }
  }
}

Candidates OKU_RunScanPass(OKU_ScanContext& context, const Vector<Heading>& headings, Pass pass, int budget) {
  Candidates found;
  for (const Heading heading : headings) {
    if (Count(found) < budget) OKU_ScanOrientation(context, heading, pass, budget, found);
  }
  return found;
}

}  // namespace

Candidates OKU_RecognizeSymbols(OKU_ScanContext& context, const OKU_SearchOptions& options) {
  if (context.decoders.empty()) return {};
  Candidates& decoded = context.decoded;
  for (const Pass pass : {Pass::kFirst, Pass::kOtherThresholds, Pass::kMixedThresholds}) {
    // The costly passes are not made once half of the wanted symbols are there.
    const int budget = options.result_limit - Count(decoded);
    // With a limit of 10, four symbols leave a budget of 6 and allow another pass; five leave 5
    // and end the search. A limit of 0 ends it before the first pass.
    if (Count(decoded) >= budget || context.histogram.has_two_levels()) break;
    std::ranges::move(OKU_RunScanPass(context, options.headings, pass, budget), std::back_inserter(decoded));
  }
  OKU_RemoveDuplicateResults(decoded);
  // `decoded` is a reference, so without the move it would be copied. The context gives up its
  // list.
  return std::move(decoded);
}

}  // namespace yelm::engine
