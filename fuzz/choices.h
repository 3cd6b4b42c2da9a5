#pragma once

#include "core/containers.h"
#include "core/geometry.h"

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

// A box inside an image of this size. Each edge moves in by up to 256 / `spread` of what lies beyond it.
inline Rect ChooseBox(Choices& choose, Size size, int spread = 256) {
  const int left = choose.Byte() * size.width / spread;
  const int top = choose.Byte() * size.height / spread;
  return {left, top, size.width - 1 - choose.Byte() * (size.width - left) / spread,
          size.height - 1 - choose.Byte() * (size.height - top) / spread};
}

}  // namespace yelm
