#pragma once

#include "core/containers.h"

namespace yelm {

// A field template for texts like these. With a fixed length above 0 it has a group for each position, if those fit
// into a template, and knows which digits a date can have; otherwise it only names the kinds of character.
String LearnFieldTemplate(std::span<const std::string_view> texts, int fixed_length);

}  // namespace yelm
