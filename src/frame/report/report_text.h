#pragma once

#include <cmath>
#include <cstring>
#include <span>

#include "core/geometry.h"
#include "core/text.h"

namespace yelm {

// Appends pieces to the text in a caller's buffer, and none after the first that did not fit.
class ReportText {
 public:
  explicit ReportText(std::span<char> buffer) : room_(buffer.subspan(strnlen(buffer.data(), buffer.size()))) {}

  ReportText& operator<<(std::string_view piece) {
    full_ = full_ || piece.size() >= room_.size();
    if (full_) return *this;
    CopyText(room_, piece);
    room_ = room_.subspan(piece.size());
    return *this;
  }

  Status status() const { return full_ ? kBufferTooSmall : kOk; }

 private:
  std::span<char> room_;
  bool full_ = false;
};

// No reader of a report expects "nan".
inline double Printable(double value) { return std::isfinite(value) ? value : 0; }

inline constexpr const char* kCornerNames[] = {"TL", "TR", "BL", "BR"};

// The texts that `describe` gives for the name, x and y of each corner, joined.
String ListCorners(const Tetragon& corners, std::string_view separator, auto describe) {
  String list;
  for (size_t i = 0; i < kCorners.size(); ++i) {
    const Point corner = corners.*kCorners[i];
    list.append(i > 0 ? separator : "").append(describe(kCornerNames[i], Printable(corner.x), Printable(corner.y)));
  }
  return list;
}

}  // namespace yelm
