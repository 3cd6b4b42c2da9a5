// Finds the straight line with the most E-13B digits of one size.
#pragma once

#include "readers/line/line_candidates.h"
#include "readers/line_reader_params.h"

namespace yelm {

struct FoundMicrLine {
  CodeLine line;
  LineMembers members;        // none when no line was found
  CandidateBoxes candidates;  // all that were known when it was found
  double tolerance = 0;
  decltype(LineReaderParams::CandidateThresholds) thresholds{};  // the most successful first
};

// Of the request, only the given line with its thresholds and SearchBothDirections count.
Result<FoundMicrLine> LocateMicrLine(ImageView page, const LineReaderParams& params, const ChequeResult& request);

}  // namespace yelm
