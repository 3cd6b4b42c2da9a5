#pragma once

#include "zones/zone_settings.h"

namespace yelm {

// Reads learned zones, placed by the fields that the caller has found, and appends a line for each. Stretches the
// page's colours around the zones, and draws their text into a bitonal `output`. kBadSize: a page of another shape;
// kBadOperation: a found field whose label no zone has.
Status ExtractZonesByFieldBoxes(const AttributeStore& store, MutableImageView page, const ZoneExtractSettings& settings,
                                TextLineList& list, MutableImageView output);

}  // namespace yelm
