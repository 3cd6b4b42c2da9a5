#pragma once

#include "zones/zone_settings.h"

namespace yelm {

// Reads the embossed or printed number of a payment card in each zone's outer box, and appends a line for it, with
// text or without. Stretches the page's colours around the zones. kBadSize: a page of another shape.
Status ExtractCardNumberZones(const AttributeStore& store, MutableImageView page, const ZoneExtractSettings& settings,
                              TextLineList& list);

}  // namespace yelm
