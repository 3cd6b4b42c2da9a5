#pragma once

#include "zones/bitonal/zone_page.h"

namespace yelm {

// Finds one line of text in each zone's box, lines up the aligned edges of all of them, draws them into the output
// image and appends them unread. Only a colour page yields any. kInvalidParameter: a zone off the page.
Status ExtractZonesByExactBoxes(const ZonePage& page, const ZoneExtractSettings& settings, TextLineList& list);

}  // namespace yelm
