#include "barcode/engine/symbologies/linear_decoder.h"

namespace yelm::engine {
namespace {

// A fitted edge may run through the quiet zone.
PixelPoint MoveOntoBar(const OKU_GrayView& view, const EdgeKind& edge, PixelPoint at) {
  const PixelPoint step = ToPixel(PointAt(edge.heading, 0, edge.inward()));
  while (view.Level(at) >= edge.threshold && view.Contains({at.x + step.x, at.y + step.y})) {
    at = {at.x + step.x, at.y + step.y};
  }
  return at;
}

// Joins the neighbours of every run of one pixel that follows a longer one.
void MergeThinRuns(Vector<int>& runs) {
  int kept = 0;
  for (int i = 0, previous = 0; i < Count(runs); previous = runs[i++]) {
    if (runs[i] == 1 && previous > 1 && i + 1 < Count(runs)) {
      runs[kept - 1] += 1 + runs[++i];
    } else {
      runs[kept++] = runs[i];
    }
  }
  runs.resize(kept);
}

}  // namespace

void LinearDecoder::ReadBetween(const OKU_GrayView& view, EdgePair edges) {
  const Span start = edges.start->Extent();
  const Span stop = edges.stop->Extent();
  // Along the scan lines, then from end to end, which follows a skewed symbol.
  OKU_ResampleBetweenLines(view, edges, start.ClippedTo(stop), 0);
  const Span from_first_end{start.first, start.first + std::min(start.length(), stop.length()) - 1};
  OKU_ResampleBetweenLines(view, edges, from_first_end, stop.first - start.first);
}

void LinearDecoder::OKU_ResampleBetweenLines(const OKU_GrayView& view, EdgePair edges, Span start_positions,
                                             int stop_shift) {
  const EdgeKind& start = edges.start->kind;
  const EdgeKind& stop = edges.stop->kind;
  for (int position = start_positions.first; position <= start_positions.last; ++position) {
    const PixelPoint from = ToPixel(edges.start->PointOn(position));
    const PixelPoint to = ToPixel(edges.stop->PointOn(position + stop_shift));
    if (!view.Contains(from) || !view.Contains(to)) continue;
    const SampledSegment segment{MoveOntoBar(view, start, from), MoveOntoBar(view, stop, to), start.threshold,
                                 stop.threshold};
    if (SampleWholeSymbol(view, segment)) AddLine(runs_, edges);
  }
  for (LineSum& sum : std::exchange(line_sums_, {})) {
    if (const std::optional<SymbolValues> values = ReadLineSum(sum.runs, edges))
      OKU_AddVote(*values, edges).votes = sum.lines;
  }
}

// Takes ever more noise out of the line until it has as many runs as a symbol.
bool LinearDecoder::SampleWholeSymbol(const OKU_GrayView& view, const SampledSegment& segment) {
  OKU_SampleLine(view, segment, Specks::kAbsorb, runs_);
  if (SymbolCount(Count(runs_))) return true;
  MergeThinRuns(runs_);
  if (SymbolCount(Count(runs_))) return true;
  OKU_SampleLineEroded(view, segment, runs_);
  return SymbolCount(Count(runs_)).has_value();
}

void LinearDecoder::AddToLineSums(Runs runs) {
  const auto found = std::ranges::find(line_sums_, runs.size(), [](const LineSum& sum) { return Count(sum.runs); });
  LineSum& sum = found != line_sums_.end() ? *found : line_sums_.emplace_back(LineSum{Vector<int>(runs.size())});
  for (int i = 0; i < runs.size(); ++i) sum.runs[i] += runs[i];
  ++sum.lines;
}

}  // namespace yelm::engine
