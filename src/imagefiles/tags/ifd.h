// Tag directories, as TIFF files and the EXIF segments of JPEG files hold them.
#pragma once

#include "imagefiles/byte_order.h"
#include "imagefiles/byte_stream.h"

namespace yelm {

enum class FieldType : uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kUndefined = 7,
  kSignedRational = 10,
  kDirectory = 13,
};

constexpr bool IsRational(FieldType type) { return type == FieldType::kRational || type == FieldType::kSignedRational; }
// A rational is two numbers.
constexpr int BytesPerNumber(FieldType type) {
  if (type == FieldType::kByte || type == FieldType::kAscii || type == FieldType::kUndefined) return 1;
  return type == FieldType::kShort ? 2 : 4;
}
constexpr int BytesPerValue(FieldType type) { return BytesPerNumber(type) * (IsRational(type) ? 2 : 1); }

inline constexpr uint16_t kExifPointerTag = 34665;
inline constexpr uint16_t kGpsPointerTag = 34853;
inline constexpr int kTiffHeaderBytes = 8;

struct IfdEntry {
  uint16_t tag = 0;
  FieldType type = FieldType::kByte;
  uint32_t count = 0;
  int64_t offset = 0;  // of the entry itself
  int64_t value_offset = 0;
};

struct TiffPageChain {
  Vector<uint32_t> directories;
  bool sound = false;  // it ended, and did not loop or break off
};

// Walks data that starts with a TIFF header. No offset in it is trusted.
class IfdReader {
 public:
  explicit IfdReader(ByteStream& data);

  ByteOrder order() const { return order_; }
  uint32_t FirstDirectory() const { return NumberAt(4, 4); }
  // Those of the first `most` entries that lie inside the data.
  Vector<IfdEntry> Entries(uint32_t directory, int most = UINT16_MAX) const;
  // Nothing unless the whole value lies inside the data.
  std::optional<Bytes> Value(const IfdEntry& entry) const;
  // One of the numbers of a value; 0 outside the data.
  uint32_t Number(const IfdEntry& entry, int index = 0) const;
  // The leading directories that describe a page.
  TiffPageChain Pages() const;

 private:
  uint32_t NumberAt(int64_t offset, int width) const;
  bool DescribesPage(uint32_t directory) const;

  ByteStream& data_;
  ByteOrder order_;
};

// A directory on its way into a file.
class IfdBlock {
 public:
  explicit IfdBlock(ByteOrder order) : order_(order) {}

  bool empty() const { return fields_.empty(); }
  // Tags must come in rising order, and the value in the block's byte order.
  void Add(uint16_t tag, FieldType type, Bytes value);
  void SetPointer(uint16_t tag, uint32_t offset);

  // Even, and 0 without entries.
  int size() const { return Count(PlacedAt(0)); }
  // The entries and their values, for a place `offset` bytes after the start of the TIFF header.
  Bytes PlacedAt(int64_t offset) const;

 private:
  struct Field {
    uint16_t tag;
    FieldType type;
    Bytes value;
  };

  Vector<Field> fields_;
  ByteOrder order_;
};

}  // namespace yelm
