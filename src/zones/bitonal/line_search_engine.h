#pragma once

#include "zones/bitonal/zone_page.h"

namespace yelm {

// Searches around each zone's box for its lines and their groups, draws them into the output image, and appends an
// unread line for each label. Only a colour page yields any. kInvalidParameter: a zone off the page or of more than
// 700 rows, or grey output from a grey page.
Status ExtractZonesByLineSearch(const ZonePage& page, const ZoneExtractSettings& settings, TextLineList& list);

}  // namespace yelm
