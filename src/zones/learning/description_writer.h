// A zone description as operations strings for the page call.
#pragma once

#include "zones/learning/zone_description.h"

namespace yelm {

// Whether a word would be a token of the operations string between two underscores.
using TokenNameTest = bool (*)(std::string_view word);

// Whether the page call would take the zones as they are meant. kInvalidParameter: none, or too many; kBadText: a label
// that is too long, or holds a comma, a control character or a token.
Status CheckZonesAreWritable(const ZoneDescription& description, TokenNameTest spells_token_name);

// Finds a card's lines of text, for whoever wants to label them or to anchor the zones.
String FindTextOperations();
String WriteZoneDescription(const ZoneDescription& description);

}  // namespace yelm
