// Run lengths along any straight line of a grey image.
#pragma once

#include "core/containers.h"
#include "core/image.h"

namespace yelm::engine {

// Borrows the lengths of runs that are dark and light in turn. Beyond its end every run is 0.
class Runs {
 public:
  Runs(const Vector<int>& lengths) : lengths_(lengths) {}

  int size() const { return Count(lengths_); }
  int operator[](int index) const { return index < size() ? lengths_[index] : 0; }
  Runs From(int first) const { return Runs(lengths_.subspan(std::min(first, size()))); }
  // Of every `stride`th run among the first `count`.
  int Sum(int count, int stride = 1) const {
    int sum = 0;
    for (int index = 0; index < std::min(count, size()); index += stride) sum += lengths_[index];
    return sum;
  }
  // The shortest and the longest of the first `count`.
  Span Extremes(int count) const {
    Span extremes{(*this)[0], (*this)[0]};
    for (int i = 1; i < count; ++i)
      extremes = {std::min(extremes.first, (*this)[i]), std::max(extremes.last, (*this)[i])};
    return extremes;
  }

 private:
  explicit Runs(std::span<const int> lengths) : lengths_(lengths) {}

  std::span<const int> lengths_;
};

// A grey image on endless white paper.
class OKU_GrayView : public ImageView {
 public:
  explicit OKU_GrayView(ImageView gray) : ImageView(gray) {}

  bool Contains(PixelPoint at) const { return bounds().Contains(at.x, at.y); }
  bool IsInterior(PixelPoint at) const { return bounds().Grown(-1, -1).Contains(at.x, at.y); }
  int Level(PixelPoint at) const { return Contains(at) ? row(at.y)[at.x] : kWhite; }
};

// Both ends are included. The threshold glides from one end's to the other's.
struct SampledSegment {
  PixelPoint from;
  PixelPoint to;
  int from_threshold = 0;
  int to_threshold = 0;
};

enum class Specks { kKeep, kAbsorb };

// In both, run 0 is dark and may be empty. The path of the first is 4-connected, so it cannot slip through a thin
// slanted bar. The second sees dark only where the pixels on both sides of its path are dark too.
void OKU_SampleLine(const OKU_GrayView& view, const SampledSegment& segment, Specks specks, Vector<int>& runs);
void OKU_SampleLineEroded(const OKU_GrayView& view, const SampledSegment& segment, Vector<int>& runs);

}  // namespace yelm::engine
