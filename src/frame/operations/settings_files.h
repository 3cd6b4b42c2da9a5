#pragma once

#include <span>
#include <string_view>

#include "core/attribute_store.h"
#include "frame/operations/setting_lines.h"

namespace yelm {

// Stores the settings of the file's main section and of those of the named variants, in the file's order.
Status LoadSettingsFile(AttributeStore& store, Bag bag, SettingsSyntax syntax, const char* path,
                        std::span<const std::string_view> variants = {});

// The tokens that a file holds, joined.
Result<String> LoadTokenFile(SettingsSyntax syntax, const char* path);

}  // namespace yelm
