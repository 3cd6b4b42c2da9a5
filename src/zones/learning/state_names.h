#pragma once

#include <string_view>

namespace yelm {

// By the postal code, in either case, of a state of the USA or of its capital district; else "Unknown".
std::string_view StateNameFromCode(std::string_view code);

}  // namespace yelm
