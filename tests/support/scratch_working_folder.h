#pragma once

#include <filesystem>

#include "support/environment.h"

namespace yelm::test {

// Relative paths lead into a scratch folder for a while: some settings make the library write dumps and timings.
class ScratchWorkingFolder : public ScratchFolder {
 public:
  ScratchWorkingFolder() { std::filesystem::current_path(path()); }
  ~ScratchWorkingFolder() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_ = std::filesystem::current_path();
};

}  // namespace yelm::test
