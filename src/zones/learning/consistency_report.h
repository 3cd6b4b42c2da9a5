#pragma once

#include "zones/learning/zone_description.h"

namespace yelm {

// Replaces the buffer's text by a line for each zone that is not what its label suggests, and for each field of a
// sample that is labelled twice or lies off its zone. Those are most often slips in the labelling.
Status ReportZoneConsistency(const ZoneDescription& description, std::span<const Sample> samples,
                             std::span<char> report);

}  // namespace yelm
