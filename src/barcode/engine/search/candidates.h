// From votes to accepted symbols, each of them once.
#pragma once

#include "barcode/engine/symbologies/decoder.h"

namespace yelm::engine {

using Candidates = Vector<OKU_Candidate>;

// Takes the decoder's candidates, and keeps for each pair of edges the best one that gives a text.
Candidates OKU_VoteCandidates(OKU_SymbologyDecoder& decoder);
// Sets the corners and the box from the ends of the edge lines.
void OKU_CandidateGeometry(OKU_Candidate& candidate);
// Among the symbols of one decoder and heading, whatever their texts.
void OKU_RemoveOverlappingCandidates(Candidates& candidates);
// Among all symbols, those with equal texts.
void OKU_RemoveDuplicateResults(Candidates& symbols);
bool OKU_HitOverlapsDecoded(const OKU_EdgeLine& line, const Candidates& decoded);

}  // namespace yelm::engine
