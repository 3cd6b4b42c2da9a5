#pragma once

#include <string_view>

#include "core/status.h"
#include "records/text_lines.h"

namespace yelm {

// Appends the lines of the first "Text Lines" member of a JSON report, which must be laid out as the report writer
// does it. Gives the length of the text up to that member's end, or 0 when there is none; kBadText when it is
// malformed.
Result<size_t> ParseTextLinesJson(std::string_view json, TextLineList& list);

}  // namespace yelm
