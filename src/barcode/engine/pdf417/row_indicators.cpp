/*
 * Works out a symbol's rows, columns and correction level from the indicator codewords beside a
 * start or stop pattern, and fits lines that tell where its rows lie. The column is sampled at
 * successive positions, so a row is usually read several times, and a vote settles the facts.
 * Readings that contradict the vote are dropped before the lines are fitted. This is done twice,
 * first beside the detected edge and then along the column found there, and the better fit becomes
 * the line's row model.
 */
#include "barcode/engine/pdf417/row_indicators.h"

#include "barcode/engine/symbologies/tally.h"

namespace yelm::engine {
namespace {

constexpr Span kPossibleRows{3, 90};
// An indicator codeword is 30 times the number of row triples before it, plus the number that
// states a fact.
constexpr int kIndicatorBase = 30;
constexpr int kLeastSamples = 4;
constexpr int kOutlierRows = 3;
constexpr double kLeastRowsPerPixel = 1e-5;

// Three rows in turn state these facts, the right indicators starting with the last.
enum Fact { kRowTriples, kLevelAndSpareRows, kLastColumn, kFactCount };
using Facts = std::array<int, kFactCount>;

struct Indicator {
  PixelPoint start;
  int row = 0;  // from 1
  int fact = 0;
  int number = 0;
};

// A value of 1024 is cluster 1, codeword 95: three full triples come before it, so the row is 3 *
// 3 + 1 + 1 = 11, and its number is 5. On the start side it states level and spare rows, on the
// stop side row triples.
Indicator IndicatorOf(int value, SymbolEnd end, PixelPoint start) {
  const int cluster = value / kCodewordValues;
  const int codeword = value % kCodewordValues;
  return {start, codeword / kIndicatorBase * kClusters + cluster + 1,
          (cluster + (end == SymbolEnd::kStart ? 0 : kLastColumn)) % kFactCount, codeword % kIndicatorBase};
}

// None unless each fact has a vote, so rows of three different clusters must have been read.
std::optional<Facts> VoteOnFacts(const Vector<Indicator>& indicators) {
  std::array<Tally<int>, kFactCount> votes;
  for (const Indicator& indicator : indicators) votes[indicator.fact].OKU_CountKey(indicator.number);
  Facts facts{};
  for (int fact = 0; fact < kFactCount; ++fact) {
    const std::optional<int> winner = votes[fact].OKU_MostFrequentKey();
    if (!winner) return std::nullopt;
    facts[fact] = *winner;
  }
  return facts;
}

// A misread number can reach 29 and thus level 9, one above the highest. The symbol must also have
// room for more than its correction codewords.
bool IsPossible(const OKU_RowModel& model) {
  return kPossibleRows.Contains(model.rows) && model.level <= kHighestCorrectionLevel &&
         CorrectionCodewordsOf(model.level) < model.rows * model.columns;
}

// Fits two lines over the scan position: the depth at which indicators start, and the row number.
// The model is filled in before the last test, so it is of no use when this returns false.
bool FitRows(Vector<Indicator> indicators, OKU_RowModel& model) {
  const auto sums_of = [&](auto value_of) {
    LineSums sums;
    for (const Indicator& indicator : indicators)
      sums.Add(PositionOf(model.heading, indicator.start), value_of(indicator));
    return sums;
  };
  const auto row_of = [](const Indicator& indicator) { return indicator.row; };
  const std::optional<StraightLine> column =
      sums_of([&](const Indicator& indicator) { return DepthOf(model.heading, indicator.start); }).Fit();
  LineSums rows = sums_of(row_of);
  const std::optional<StraightLine> rough = rows.Fit();
  if (Count(indicators) < kLeastSamples || !column || !rough) return false;

  // Drops readings three or more rows off the rough line: where it gives 12.4, row 14 stays and
  // row 15 goes. If too few are left, the rough sums are used after all.
  std::erase_if(indicators, [&](const Indicator& indicator) {
    return std::abs(std::round(rough->At(PositionOf(model.heading, indicator.start))) - indicator.row) >= kOutlierRows;
  });
  if (Count(indicators) >= kLeastSamples) rows = sums_of(row_of);
  model.column = *column;
  model.row_number = rows.Fit().value_or(StraightLine());
  model.quality = rows.SquaredCorrelation();
  // Row numbers that hardly change along the column cannot tell where a row lies.
  return std::abs(model.row_number.slope) >= kLeastRowsPerPixel;
}

class IndicatorReader {
 public:
  IndicatorReader(const OKU_GrayView& view, const CodewordPatterns& patterns, const OKU_EdgeLine& line)
      : view_(view), patterns_(patterns), line_(line), kind_(line.kind), width_(OKU_EdgeLineWidth(line)) {}

  std::optional<OKU_RowModel> ReadBesideEdge() {
    const StraightLine& edge = line_.fit;
    // Beside a stop pattern the indicator comes before this boundary, so codewords are taken to
    // end there rather than to begin.
    const StraightLine inner_edge{edge.slope, edge.intercept + kind_.inward() * codeword_width()};
    return OKU_SampleRowIndicatorColumn(line_.Extent(), inner_edge, kind_.end == SymbolEnd::kStop);
  }

  // Reaches the rows that the edge line does not.
  std::optional<OKU_RowModel> ReadAlong(const OKU_RowModel& model) {
    // Row numbers may fall as positions grow, so top and bottom are put in order before the
    // clipping. The model's column runs through the starts of the codewords for both kinds of
    // pattern, hence no reading backwards from it.
    const int top = ToCoordinate(PositionOf(kind_.heading, model.Top()));
    const int bottom = ToCoordinate(PositionOf(kind_.heading, model.Bottom()));
    const Span in_image{0, PositionOf(kind_.heading, PixelPoint{view_.width(), view_.height()})};
    return OKU_SampleRowIndicatorColumn(Span{std::min(top, bottom), std::max(top, bottom)}.ClippedTo(in_image),
                                        model.column, false);
  }

 private:
  int codeword_width() const {
    return kind_.end == SymbolEnd::kStart ? width_ : width_ * kCodewordModules / kStopModules;
  }

  std::optional<int> ReadValue(const SampledSegment& codeword) {
    OKU_SampleLine(view_, codeword, Specks::kKeep, runs_);
    if (Span{kCodewordElements, kCodewordElements + 2}.Contains(Count(runs_))) {
      const double bar_excess = OKU_EdgeLineMeanScore(line_);  // of four bars
      // An excess of 5 pixels gives 2, so spreads 0, 1 and 2 are tried in turn. The row is still
      // unknown here, so a codeword of whatever cluster is accepted.
      const int most_spread = bar_excess > 0 ? TruncToInt(bar_excess / 4) + 1 : 0;
      for (int spread = 0; spread <= most_spread; ++spread) {
        if (const std::optional<int> value = patterns_.OKU_MatchPdf417Codeword(runs_, kAnyCluster, spread))
          return value;
      }
    }
    return patterns_.OKU_SamplePdf417Modules(view_, codeword, kAnyCluster);
  }

  Vector<Indicator> ReadIndicators(Span positions, const StraightLine& boundary, bool end_at_boundary) {
    // Leads at right angles from the boundary to a parallel one that lies a pattern's width
    // further in depth. With slope 0.5 and width 50 the factor is 40, which gives 20 back in
    // position and 40 in depth.
    const Point across =
        PointAt(kind_.heading, -boundary.slope, 1) * (SignOf(kind_.heading) * width_ / (1 + Square(boundary.slope)));
    Vector<Indicator> indicators;
    for (int position = positions.first; position < positions.last; ++position) {
      const Point start =
          PointAt(kind_.heading, position, boundary.At(position)) - (end_at_boundary ? across : Point{});
      const SampledSegment predicted{NearestPixel(start), NearestPixel(start + across), kind_.threshold,
                                     kind_.threshold};
      const std::optional<SampledSegment> located = OKU_LocateCodeword(view_, kind_.heading, predicted, runs_);
      if (const std::optional<int> value = located ? ReadValue(*located) : std::nullopt) {
        // Keeps the located start, not the predicted one, so that the fitted column follows the
        // print.
        indicators.push_back(IndicatorOf(*value, kind_.end, located->from));
      }
    }
    return indicators;
  }

  std::optional<OKU_RowModel> OKU_SampleRowIndicatorColumn(Span positions, const StraightLine& boundary,
                                                           bool end_at_boundary) {
    Vector<Indicator> indicators = ReadIndicators(positions, boundary, end_at_boundary);
    const std::optional<Facts> facts = VoteOnFacts(indicators);
    if (!facts) return std::nullopt;
    // Row triples of 6 and a level number of 5 mean 6 * 3 + 2 + 1 = 21 rows and level 1.
    OKU_RowModel model{.heading = kind_.heading,
                       .threshold = kind_.threshold,
                       .rows = (*facts)[kRowTriples] * 3 + (*facts)[kLevelAndSpareRows] % 3 + 1,
                       .columns = (*facts)[kLastColumn] + 1,
                       .level = (*facts)[kLevelAndSpareRows] / 3,
                       .codeword_width = codeword_width()};
    // What is left agrees with the winning facts, so misread codewords seldom bend the fitted
    // lines.
    std::erase_if(indicators, [&](const Indicator& indicator) {
      return indicator.row > model.rows || indicator.number != (*facts)[indicator.fact];
    });
    return IsPossible(model) && FitRows(std::move(indicators), model) ? std::optional(model) : std::nullopt;
  }

  const OKU_GrayView& view_;
  const CodewordPatterns& patterns_;
  const OKU_EdgeLine& line_;
  const EdgeKind& kind_;
  int width_;
  Vector<int> runs_;
};

}  // namespace

bool OKU_ReadRowIndicators(const OKU_GrayView& view, const CodewordPatterns& patterns, OKU_EdgeLine& line) {
  IndicatorReader reader(view, patterns, line);
  const std::optional<OKU_RowModel> first = reader.ReadBesideEdge();
  const std::optional<OKU_RowModel> second = first ? reader.ReadAlong(*first) : std::nullopt;
  if (!second) return false;
  // The second pass may cover more rows and wins ties. A line that fails either pass keeps the row
  // model it had.
  line.row_model = second->quality >= first->quality ? second : first;
  return true;
}

}  // namespace yelm::engine
