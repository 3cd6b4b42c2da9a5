/*
 * Gathers the patterns found on single scan lines into edge lines, pairs start lines with stop
 * lines, and sorts the readings between them into candidates. During a scan a detection joins an
 * open track or begins a new one; afterwards the lines are validated and then paired. Dropping a
 * line from a list or closing its track does not destroy it, because the decoder owns it.
 */
#include "barcode/engine/symbologies/decoder.h"

namespace yelm::engine {
namespace {

Detection DetectionOf(const ScannedLine& line, const FoundPattern& pattern) {
  const int before = line.runs.Sum(pattern.first_element);
  const int width = line.runs.From(pattern.first_element).Sum(pattern.elements);
  // Against the axis the runs count back from the last pixel. From depth 99, with 10 pixels before
  // and a width of 20, the first is 70 and the span 70 to 89.
  const int first = SignOf(line.heading) > 0 ? line.first_depth + before : line.first_depth + 1 - before - width;
  return {line.position, {first, first + width - 1}};
}

bool Resembles(const OKU_Candidate& candidate, const SymbolValues& values) {
  int agreements = 0;
  for (const auto& [reading, count] : candidate.readings.entries()) {
    // The readings of a candidate must all have one length.
    if (reading.size() != values.size()) return false;
    for (int i = 0; i < Count(values); ++i) agreements += reading[i] == values[i] ? 1 : 0;
    if (agreements >= Count(values) / 2) return true;
  }
  return false;
}

}  // namespace

OKU_EdgeLine* OKU_SymbologyDecoder::Keep(OKU_EdgeLine line) {
  // The list may grow and move its pointers, but each line stays where it was allocated, so the
  // address remains good.
  return kept_.emplace_back(MakeUnique<OKU_EdgeLine>(std::move(line))).get();
}

OKU_EdgeLine& OKU_SymbologyDecoder::OKU_AddDetection(const ScannedLine& line, const FoundPattern& pattern) {
  // All of these must agree for a detection to join a track, so one line never mixes thresholds or
  // pattern values.
  const EdgeKind kind{line.heading, pattern.end, pattern.value, pattern.elements, line.threshold};
  const Detection detection = DetectionOf(line, pattern);
  const int width = detection.depths.length();
  Lines& tracks = open_tracks_[static_cast<int>(pattern.end)];
  const auto found = std::find_if(tracks.rbegin(), tracks.rend(), [&](const OKU_EdgeLine* track) {
    // A pattern 30 wide can join tracks from 21 to 44 wide.
    return track->kind == kind && Span{2 * width / 3 + 1, 3 * width / 2 - 1}.Contains(OKU_EdgeLineWidth(*track)) &&
           OKU_EdgeLineCanExtend(*track, detection);
  });
  OKU_EdgeLine* track = found != tracks.rend() ? *found : nullptr;
  if (track == nullptr) {
    track = Keep({kind, pattern.end == SymbolEnd::kStart ? StartLengthRatio() : StopLengthRatio()});
    tracks.push_back(track);
    lines(line.heading, pattern.end).push_back(track);
  }
  OKU_EdgeLineAddDetection(*track, detection);
  return *track;
}

void OKU_SymbologyDecoder::OKU_CloseTracks(int position) {
  for (Lines& tracks : open_tracks_) {
    std::erase_if(tracks, [&](const OKU_EdgeLine* track) {
      // A track is closed once the scan is as far past its last detection as the track is wide. It
      // remains in `lines` for pairing.
      return std::abs(position - track->detections.back().position) >= OKU_EdgeLineWidth(*track);
    });
  }
}

void OKU_SymbologyDecoder::CloseAllTracks() {
  for (Lines& tracks : open_tracks_) tracks.clear();
}

void OKU_SymbologyDecoder::OKU_ValidateEdgeLines(Heading heading) {
  for (const SymbolEnd end : kSymbolEnds) {
    std::erase_if(lines(heading, end), [](OKU_EdgeLine* line) { return !OKU_FitEdgeLine(*line); });
  }
}

Vector<EdgePair> OKU_SymbologyDecoder::OKU_PairEdgeLines(Heading heading, Pass pass) {
  Vector<EdgePair> pairs;
  for (OKU_EdgeLine* start : lines(heading, SymbolEnd::kStart)) {
    if (start->used) continue;
    for (OKU_EdgeLine* stop : lines(heading, SymbolEnd::kStop)) {
      if (!OKU_CanPairEdgeLines(*start, *stop, pass)) continue;
      // Set even if the stop is already used: a start that has had a partner is not to be paired
      // with itself below.
      start->ever_paired = true;
      if (!stop->used) pairs.push_back({start, stop});
    }
    // Row indicators tell where a symbol ends, so it can be read without its stop pattern.
    if (start->row_model && !std::exchange(start->ever_paired, true)) pairs.push_back({start, start});
  }
  return pairs;
}

OKU_Candidate& OKU_SymbologyDecoder::OKU_AddVote(const SymbolValues& values, EdgePair edges) {
  // Pairs are read one after the other, so the candidates of this one are the last.
  auto found = candidates_.rbegin();
  while (found != candidates_.rend() && found->edges == edges && !Resembles(*found, values)) ++found;
  // Ending on a candidate with other edges means that none of this pair's resembled the reading.
  const bool is_new = found == candidates_.rend() || found->edges != edges;
  OKU_Candidate& candidate = is_new ? candidates_.emplace_back(OKU_Candidate{symbology_, edges}) : *found;
  candidate.readings.OKU_CountKey(values);
  ++candidate.votes;
  return candidate;
}

}  // namespace yelm::engine
