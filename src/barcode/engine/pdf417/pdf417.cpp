/*
 * Finds PDF417 start and stop patterns in scanned lines and decodes what lies between them.
 * Detections gather into edge lines. Row analysis then drops those without row indicators beside
 * them and joins broken ones, which leaves the survivors with the row model that reading depends
 * on. A start is read together with its stop, or alone with a predicted right side, and the
 * corrected data is cast as a vote.
 */
#include "barcode/engine/pdf417/pdf417.h"

#include "barcode/engine/pdf417/compaction.h"
#include "barcode/engine/pdf417/grid.h"
#include "barcode/engine/pdf417/row_indicators.h"

namespace yelm::engine {
namespace {

constexpr int kBarModules = 11;  // of the start pattern, and of the stop pattern too
constexpr int kQuietZonesPerPattern = 8;

// Needs a line with a row model. A stop pattern has 18 modules to a codeword's 17, so one 36
// pixels wide gives codewords of 34.
GridSide SideOf(const OKU_EdgeLine& line) {
  const int modules = line.kind.end == SymbolEnd::kStart ? kCodewordModules : kStopModules;
  return {*line.row_model, OKU_EdgeLineTopWidth(line) * kCodewordModules / modules};
}

// Where the right indicators would be in a symbol of even width.
OKU_RowModel PredictRightSide(OKU_RowModel model) {
  // Covers the data columns and the left indicator. Rows run at right angles to the column, so on
  // a slanted symbol they meet the right side at another position, and the intercept makes up for
  // it: a column slope of 0.1, a row slope of 0.2 and 101 pixels give 2 rows.
  const double distance = SignOf(model.heading) * (model.columns + 1.0) * model.codeword_width;
  model.row_number.intercept +=
      model.column.slope / (Square(model.column.slope) + 1) * model.row_number.slope * distance;
  model.column.intercept += distance;
  // Zero leaves the erasure limit to the left side's level.
  model.level = 0;
  return model;
}

OKU_EdgeLine Joined(const OKU_EdgeLine& first, const OKU_EdgeLine& second) {
  OKU_EdgeLine joined{first.kind};
  for (const OKU_EdgeLine* part : {&first, &second}) {
    for (const Detection& detection : part->detections) OKU_EdgeLineAddDetection(joined, detection);
  }
  return joined;
}

// The score of its edge lines is the number of pixels by which a pattern's bars exceed their share.
class Pdf417Decoder : public OKU_SymbologyDecoder {
 public:
  Pdf417Decoder() : OKU_SymbologyDecoder(kPdf417) {}

  int ScanLine(const ScannedLine& line) override {
    int narrowest = kNoPattern;
    for (int bar = line.first_bar(); bar + kCodewordElements <= line.runs.size(); bar += 2) {
      const Runs runs = line.runs.From(bar);
      const int before = line.runs[bar - 1];
      const int width = runs.Sum(kCodewordElements);
      const auto add = [&](SymbolEnd end, int elements, int modules) {
        OKU_EdgeLine& edge = OKU_AddDetection(line, {end, bar, elements, 0});
        // A start pattern 34 pixels wide should have 22 dark ones, so 26 give an excess of 4.
        edge.score_sum += runs.Sum(elements, 2) - kBarModules * runs.Sum(elements) / modules;
        ++edge.score_count;
        narrowest = std::min(narrowest, width);
      };
      // The light before a start must exceed an eighth of its width, about two modules, unless it
      // begins the line and may be cut off. The element after it must be narrow, as the indicator
      // follows without a gap.
      if ((bar == 1 || width < kQuietZonesPerPattern * before) && runs[kCodewordElements] < width / 2 &&
          IsPdf417Start(runs)) {
        add(SymbolEnd::kStart, kCodewordElements, kCodewordModules);
      }
      const bool quiet_after =
          runs.size() == kStopElements + 1 || runs.Sum(kStopElements) < kQuietZonesPerPattern * runs[kStopElements];
      if (before < width / 2 && quiet_after && IsPdf417Stop(runs)) add(SymbolEnd::kStop, kStopElements, kStopModules);
    }
    return narrowest;
  }

  void OKU_AnalyseRows(const OKU_GrayView& view, Heading heading) override {
    for (const SymbolEnd end : kSymbolEnds) {
      Lines& edges = lines(heading, end);
      // Joining and SideOf dereference the row model, so lines that got none have to go first.
      std::erase_if(edges, [&](OKU_EdgeLine* edge) { return !OKU_ReadRowIndicators(view, patterns_, *edge); });
      JoinBrokenEdges(view, edges);
    }
  }

  void ReadBetween(const OKU_GrayView& view, EdgePair edges) override {
    if (edges.stop == edges.start) return ReadWithoutStop(view, *edges.start);
    const double bar_excess = (OKU_EdgeLineMeanScore(*edges.start) + OKU_EdgeLineMeanScore(*edges.stop)) / 2;
    // InkSpreadOf would turn even half a pixel into a spread of 1, so smaller excesses are cut off
    // here.
    const int spread = bar_excess < 1 ? 0 : InkSpreadOf(bar_excess);
    if (const auto data = ReadData(view, SideOf(*edges.start), SideOf(*edges.stop), spread)) OKU_AddVote(*data, edges);
  }

  std::optional<String> DecodeText(const SymbolValues& values) const override { return OKU_DecodeCodewords(values); }
  bool AllowsTextFallback() const override { return false; }

 private:
  // A bar's share, rounded up.
  static int InkSpreadOf(double bar_excess) { return std::max(TruncToInt(bar_excess / 4) + 1, 0); }

  // Damage splits an edge, but the indicators beside its parts tell the same.
  void JoinBrokenEdges(const OKU_GrayView& view, Lines& edges) {
    // Joined parts become null and are erased at the end, which keeps the iterators valid. The
    // joined line takes the place of its first part at once and can absorb further ones. If it
    // fails to fit or to show indicators, both parts stay.
    for (auto first = edges.begin(); first != edges.end(); ++first) {
      for (auto second = first + 1; second != edges.end() && *first != nullptr; ++second) {
        if (*second == nullptr || !OKU_SameRowModel(*(*first)->row_model, *(*second)->row_model)) continue;
        OKU_EdgeLine joined = Joined(**first, **second);
        if (!OKU_FitEdgeLine(joined) || !OKU_ReadRowIndicators(view, patterns_, joined)) continue;
        *first = Keep(std::move(joined));
        *second = nullptr;
      }
    }
    std::erase(edges, nullptr);
  }

  std::optional<SymbolValues> ReadData(const OKU_GrayView& view, const GridSide& left, const GridSide& right,
                                       int most_spread) const {
    // The first spread that gives data wins, so a spread of 2 may cost three readings of the whole
    // grid.
    for (int spread = most_spread; spread >= 0; --spread) {
      if (auto data = OKU_ReadCodewordGrid(view, patterns_, left, right, spread)) return data;
    }
    return std::nullopt;
  }

  void ReadWithoutStop(const OKU_GrayView& view, OKU_EdgeLine& start) {
    const GridSide left = SideOf(start);
    const GridSide right{PredictRightSide(left.model), left.top_codeword_width};
    if (const auto data = ReadData(view, left, right, InkSpreadOf(OKU_EdgeLineMeanScore(start)))) {
      // A vote takes a pair of edges, so a stop is made up where the right side was predicted.
      OKU_AddVote(*data, {&start, Keep(OKU_InitEdgeLineFrom(start, right.model.Top(), right.model.Bottom()))});
    }
  }

  CodewordPatterns patterns_;
};

}  // namespace

Decoder OKU_InitPdf417Decoder() { return MakeUnique<Pdf417Decoder>(); }

}  // namespace yelm::engine
