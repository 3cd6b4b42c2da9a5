#pragma once

#include <string_view>

#include "core/containers.h"
#include "core/status.h"

namespace yelm {

enum class OutlinePart { kCornerList, kSideList };

// Appends the page's corners or side equations, as the first that follow in a report, to `list` as numbers separated
// by commas. After kLabelNotFound the corners or sides before the missing one have been appended.
Status CopyOutlineFromReport(std::string_view report, bool is_json, OutlinePart part, String& list);

}  // namespace yelm
