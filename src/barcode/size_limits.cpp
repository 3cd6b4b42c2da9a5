#include "barcode/size_limits.h"

#include <cmath>

namespace yelm {
namespace {

// The default minimum lies below this. It sets the distance between scan lines, and is not meant to reject anything.
constexpr double kLeastBindingHeight = 0.11;  // inches

}  // namespace

void FilterBarcodeBySize(BarcodeRecord& barcode, const BarcodeTypeSettings& limits, int dpi) {
  const auto is_between = [dpi](int pixels, double min_inches, double max_inches) {
    return std::trunc(min_inches * dpi + 0.5) <= pixels && pixels <= std::trunc(max_inches * dpi + 0.5);
  };
  const double min_height = limits.min_height < kLeastBindingHeight ? 0 : limits.min_height;
  if (limits.enabled && is_between(barcode.width, limits.min_width, limits.max_width) &&
      is_between(barcode.height, min_height, limits.max_height) &&
      Span{limits.min_length, limits.max_length}.Contains(Count(barcode.text))) {
    barcode.accepted = true;
  }
}

}  // namespace yelm
