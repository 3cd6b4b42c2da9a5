#pragma once

#include "text/recognition/class_masks.h"
#include "text/recognition/segmentation.h"

namespace yelm {

// Reads every segment with one slot of the character table, and doubtful or wide ones also in halves and thirds.
// kDegenerate when the network has no class for the alphabet.
Result<Vector<SplitCandidates>> ClassifySegments(const SegmentedLine& segmented, const TextLineRecord& line,
                                                 const Alphabet& alphabet, const NetworkTable& networks, int slot);

}  // namespace yelm
