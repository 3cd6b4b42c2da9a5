#pragma once

#include "core/image.h"
#include "records/text_lines.h"

namespace yelm {

// Reads a grey zone at twenty thresholds, by the line's network and template, and puts its bitonal image together
// character by character from the thresholds that read best.
Result<Image> ComposeZoneByThresholdVoting(ImageView gray, const TextLineRecord& line);

}  // namespace yelm
