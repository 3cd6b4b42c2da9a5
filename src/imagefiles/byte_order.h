// Numbers as file formats store them.
#pragma once

#include "core/containers.h"

namespace yelm {

enum class ByteOrder { kLittleEndian, kBigEndian };

constexpr uint64_t LoadNumber(ByteSpan bytes, ByteOrder order) {
  uint64_t value = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    value = value << 8 | bytes[order == ByteOrder::kBigEndian ? i : bytes.size() - 1 - i];
  }
  return value;
}

// Takes fields from the front of a record. Whatever lies beyond its end is 0 or empty.
class FieldReader {
 public:
  FieldReader(ByteSpan record, ByteOrder order) : rest_(record), order_(order) {}

  ByteSpan Take(size_t count) {
    complete_ = complete_ && count <= rest_.size();
    const ByteSpan taken = rest_.first(complete_ ? count : 0);
    rest_ = rest_.subspan(taken.size());
    return taken;
  }
  uint64_t Number(int width) { return LoadNumber(Take(width), order_); }
  uint16_t U16() { return static_cast<uint16_t>(Number(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Number(4)); }
  int32_t I32() { return static_cast<int32_t>(U32()); }

  // Whether every field taken so far was there.
  bool complete() const { return complete_; }

 private:
  ByteSpan rest_;
  ByteOrder order_;
  bool complete_ = true;
};

// Builds a record field by field. A number too large for its field wraps.
class FieldWriter {
 public:
  explicit FieldWriter(ByteOrder order) : order_(order) {}

  FieldWriter& Number(uint64_t value, int width) {
    for (int i = 0; i < width; ++i) {
      bytes_.push_back(static_cast<uint8_t>(value >> 8 * (order_ == ByteOrder::kBigEndian ? width - 1 - i : i)));
    }
    return *this;
  }
  FieldWriter& U8(uint64_t value) { return Number(value, 1); }
  FieldWriter& U16(uint64_t value) { return Number(value, 2); }
  FieldWriter& U32(uint64_t value) { return Number(value, 4); }
  FieldWriter& Append(ByteSpan bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }

  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
  ByteOrder order_;
};

}  // namespace yelm
