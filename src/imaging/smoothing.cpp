#include "imaging/smoothing.h"

namespace yelm {
namespace {

template <typename T>
Vector<T> MovingAverage(std::span<const T> values, int half_width) {
  const int count = Count(values);
  Vector<int64_t> sum_before(count + 1);
  for (int i = 0; i < count; ++i) sum_before[i + 1] = sum_before[i] + values[i];
  Vector<T> smoothed(count);
  for (int i = 0; i < count; ++i) {
    const int reach = std::clamp(half_width, 0, std::min(i, count - 1 - i));
    smoothed[i] = static_cast<T>((sum_before[i + reach + 1] - sum_before[i - reach] + reach) / (2 * reach + 1));
  }
  return smoothed;
}

template <typename T>
Vector<T> MovingMedian(std::span<const T> values, int half_width) {
  const int count = Count(values);
  Vector<T> smoothed(values.begin(), values.end());
  if (half_width < 1 || half_width >= count / 2) return smoothed;
  Vector<T> window;
  for (int i = 0; i < count; ++i) {
    const auto centre = values.begin() + std::clamp(i, half_width, count - 1 - half_width);
    window.assign(centre - half_width, centre + half_width + 1);
    std::ranges::nth_element(window, window.begin() + half_width);
    smoothed[i] = window[half_width];
  }
  return smoothed;
}

}  // namespace

Bytes SmoothBytesMovingAverage(ByteSpan values, int half_width) { return MovingAverage(values, half_width); }

Vector<int> SmoothIntsMovingAverage(std::span<const int> values, int half_width) {
  return MovingAverage(values, half_width);
}

Bytes SmoothBytesMovingMedian(ByteSpan values, int half_width) { return MovingMedian(values, half_width); }

Vector<int> SmoothIntsMovingMedian(std::span<const int> values, int half_width) {
  return MovingMedian(values, half_width);
}

}  // namespace yelm
