// A small scan on which every module finds work, and the tokens and settings that put the modules to it.
#pragma once

#include <string>
#include <vector>

#include "core/image.h"

namespace yelm::test {

// In colour, skewed on a dark backing: text, a table, red print, a picture, a barcode and two punch holes.
Image MakeBusySheet(int dpi = 200);

// Operations strings that between them run every module.
const std::vector<std::string>& OperationsOfEveryModule();

struct DocumentedSetting {
  std::string key;
  std::string tokens;  // with which the key is read
};

// The numeric settings of docs/settings.md.
const std::vector<DocumentedSetting>& DocumentedSettings();

}  // namespace yelm::test
