/*
 * Turns the votes gathered by a decoder into symbols with a text, a place and no duplicates.
 * Readings of the same pair of edges are merged into one text, or the candidate is dropped. The
 * corners and the box then come from the edge lines, and they must be set before the functions
 * that look for overlaps. Rivals are settled in one shared routine that differs by what makes two
 * candidates rivals and which of them wins.
 */
#include "barcode/engine/search/candidates.h"

#include "imaging/geometry/measures.h"

namespace yelm::engine {
namespace {

// Among many wrong readings one will pass the check, but hardly more often than this.
constexpr int kChanceVotes = 10;

// Votes on each place separately, so the result may be one that no line gave: 5 7 1 twice, 5 8 2
// once and 4 7 2 twice make 5 7 2. Needs at least one reading, and none shorter than the first.
SymbolValues MajorityOf(const Tally<SymbolValues>& readings) {
  SymbolValues majority(readings.entries().front().key.size());
  for (int i = 0; i < Count(majority); ++i) {
    Tally<int> values;
    for (const auto& [reading, count] : readings.entries()) values.OKU_CountKey(reading[i], count);
    majority[i] = values.OKU_MostFrequentKey().value_or(0);
  }
  return majority;
}

// Takes the readings out of the candidate, so it can be decided once. The majority comes first.
// Where the decoder allows it, the most frequent reading that gives a text is the fallback, and it
// needs at least 11 votes.
bool OKU_DecideCandidate(OKU_Candidate& candidate, const OKU_SymbologyDecoder& decoder) {
  const Tally<SymbolValues> readings = std::exchange(candidate.readings, {});
  const SymbolValues majority = MajorityOf(readings);
  if (std::optional<String> text = decoder.DecodeText(majority)) {
    candidate.text = std::move(*text);
    candidate.check_position = decoder.CheckPosition(majority);
    return true;
  }
  if (!decoder.AllowsTextFallback()) return false;
  int best_count = kChanceVotes;
  for (const auto& [reading, count] : readings.entries()) {
    // Comparing counts first saves decoding readings that could not win.
    if (count <= best_count) continue;
    if (std::optional<String> text = decoder.DecodeText(reading)) {
      candidate.text = std::move(*text);
      best_count = count;
    }
  }
  return best_count > kChanceVotes;
}

Size ExtentOf(const Rect& box) { return {box.right - box.left, box.bottom - box.top}; }

// Widened before multiplying, as the product may exceed an int.
int64_t AreaOf(const Rect& box) { return int64_t{ExtentOf(box).width} * ExtentOf(box).height; }

// The outer box may fall short by a tenth of its size: one of 200 by 50 is given margins of 20 and
// 5.
bool NearlyContains(const Rect& outer, const Rect& inner) {
  return outer.Grown(ExtentOf(outer).width / 10, ExtentOf(outer).height / 10).Contains(inner);
}

bool OKU_SameSymbol(const OKU_Candidate& a, const OKU_Candidate& b) {
  if (!TestRectanglesOverlap(a.box, b.box)) return false;
  if (a.edges.start == b.edges.start || a.edges.stop == b.edges.stop) return true;
  const bool starts = OKU_AreSameEdgeLine(*a.edges.start, *b.edges.start);
  const bool stops = OKU_AreSameEdgeLine(*a.edges.stop, *b.edges.stop);
  // A symbol found in the opposite direction has its start where the other has its stop.
  const bool start_on_stop = OKU_AreSameEdgeLine(*a.edges.start, *b.edges.stop);
  const bool stop_on_start = OKU_AreSameEdgeLine(*a.edges.stop, *b.edges.start);
  if ((starts && stops) || (start_on_stop && stop_on_start)) return true;
  // One matching edge could also belong to a neighbour, so one box must then nearly contain the
  // other.
  return (starts || stops || start_on_stop || stop_on_start) &&
         (NearlyContains(a.box, b.box) || NearlyContains(b.box, a.box));
}

// Of every two rivals only one stays. Both functions get the earlier one first.
void RemoveRivals(Candidates& candidates, auto are_rivals, auto earlier_wins) {
  // Losers are marked with zero votes and erased at the end. They neither compete nor remove
  // others afterwards, so the order of the candidates can decide who stays.
  for (auto earlier = candidates.begin(); earlier != candidates.end(); ++earlier) {
    for (auto later = earlier + 1; later != candidates.end() && earlier->votes > 0; ++later) {
      if (later->votes > 0 && are_rivals(*earlier, *later))
        (earlier_wins(*earlier, *later) ? later : earlier)->votes = 0;
    }
  }
  std::erase_if(candidates, [](const OKU_Candidate& candidate) { return candidate.votes == 0; });
}

}  // namespace

Candidates OKU_VoteCandidates(OKU_SymbologyDecoder& decoder) {
  Candidates accepted;
  for (OKU_Candidate& candidate : decoder.TakeCandidates()) {
    if (OKU_DecideCandidate(candidate, decoder)) accepted.push_back(std::move(candidate));
  }
  // On equal votes the earlier candidate stays here, while the two functions below prefer the
  // later one.
  RemoveRivals(
      accepted, [](const auto& a, const auto& b) { return a.edges == b.edges; },
      [](const auto& a, const auto& b) { return a.votes >= b.votes; });
  return accepted;
}

void OKU_CandidateGeometry(OKU_Candidate& candidate) {
  const Heading heading = candidate.edges.start->kind.heading;
  const std::array<Point, 2> start = candidate.edges.start->ends;
  std::array<Point, 2> stop = candidate.edges.stop->ends;
  // If the edges run in opposite directions, the outline would cross itself. The corners go along
  // one side and back along the other.
  if (PositionOf(heading, start[0] - start[1]) * PositionOf(heading, stop[0] - stop[1]) < 0)
    std::swap(stop[0], stop[1]);
  candidate.corners = {ToPixel(start[0]), ToPixel(stop[0]), ToPixel(stop[1]), ToPixel(start[1])};
  PointBox bounds;
  for (const PixelPoint corner : candidate.corners) AddPointToBox(bounds, corner.x, corner.y);
  candidate.box = bounds.box;
}

void OKU_RemoveOverlappingCandidates(Candidates& candidates) {
  RemoveRivals(candidates, OKU_SameSymbol, [](const auto& a, const auto& b) { return a.votes > b.votes; });
}

void OKU_RemoveDuplicateResults(Candidates& symbols) {
  RemoveRivals(
      symbols, [](const auto& a, const auto& b) { return a.text == b.text && OKU_SameSymbol(a, b); },
      [](const auto& a, const auto& b) {
        // The area counts when votes are equal, so the larger box stays.
        return std::pair(a.votes, AreaOf(a.box)) > std::pair(b.votes, AreaOf(b.box));
      });
}

bool OKU_HitOverlapsDecoded(const OKU_EdgeLine& line, const Candidates& decoded) {
  for (const OKU_Candidate& symbol : decoded) {
    // A box without area, such as that of a symbol whose corners lie on one upright or level line,
    // covers no hits.
    if (AreaOf(symbol.box) == 0) continue;
    // Detections hold the scan position first, so for column scans the box is turned to match.
    const Rect box = ScansRows(line.kind.heading) ? symbol.box : symbol.box.Transposed();
    for (const auto& [position, depths] : line.detections) {
      if ((box.rows().Contains(position) || box.rows().Contains(position + 1)) &&
          (box.columns().Contains(depths.first) || box.columns().Contains(depths.last + 1))) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace yelm::engine
