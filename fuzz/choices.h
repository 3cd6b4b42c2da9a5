#pragma once

#include "core/containers.h"

namespace yelm {

// Reads a fuzzer's input as a series of decisions. Gives zeros once it is used up.
class Choices {
 public:
  explicit Choices(ByteSpan bytes) : bytes_(bytes) {}

  int Byte() { return next_ < bytes_.size() ? bytes_[next_++] : 0; }
  auto Among(const auto& options) { return options[Byte() % Count(options)]; }

 private:
  ByteSpan bytes_;
  size_t next_ = 0;
};

}  // namespace yelm
