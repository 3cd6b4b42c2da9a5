/*
 * Reads and builds tag directories. IfdReader takes the byte order from the first four bytes,
 * reads the 12-byte entries of a directory into IfdEntry records, and fetches values through
 * these. Pages follows the links from one directory to the next. IfdBlock goes the other way: it
 * collects encoded values and lays them out for one given place, since the offsets it writes count
 * from the TIFF header.
 */
#include "imagefiles/tags/ifd.h"

namespace yelm {
namespace {

constexpr int kCountBytes = 2;
constexpr int kEntryBytes = 12;
constexpr int kOffsetBytes = 4;  // a value no longer than this stands in place of its offset
constexpr uint16_t kImageWidthTag = 256;
constexpr uint16_t kImageLengthTag = 257;

int64_t EntryOffset(int64_t directory, int64_t index) { return directory + kCountBytes + index * kEntryBytes; }
int64_t ValueBytes(const IfdEntry& entry) { return int64_t{entry.count} * BytesPerValue(entry.type); }

ByteOrder OrderOf(ByteSpan signature) {
  using namespace std::string_view_literals;
  // The sv suffix is needed because a plain C string would end at the null. Whatever is neither of
  // the two counts as little-endian.
  const bool big = AsText(signature) == "MM\0*"sv || AsText(signature) == "MM*\0"sv;
  return big ? ByteOrder::kBigEndian : ByteOrder::kLittleEndian;
}

}  // namespace

IfdReader::IfdReader(ByteStream& data) : data_(data), order_(OrderOf(data.ReadRange(0, 4))) {}

uint32_t IfdReader::NumberAt(int64_t offset, int width) const {
  return static_cast<uint32_t>(FieldReader(data_.ReadRange(offset, width), order_).Number(width));
}

Vector<IfdEntry> IfdReader::Entries(uint32_t directory, int most) const {
  const int count = std::min(static_cast<int>(NumberAt(directory, kCountBytes)), most);
  const Bytes table = data_.ReadRange(EntryOffset(directory, 0), int64_t{count} * kEntryBytes);
  FieldReader fields(table, order_);
  Vector<IfdEntry> entries;
  for (int i = 0; i < Count(table) / kEntryBytes; ++i) {
    IfdEntry entry{fields.U16(), FieldType{fields.U16()}, fields.U32(), EntryOffset(directory, i), fields.U32()};
    // Two kShort values take 4 bytes and stand at offset + 8; three take 6, and the number read
    // there is their offset.
    if (ValueBytes(entry) <= kOffsetBytes) entry.value_offset = entry.offset + kEntryBytes - kOffsetBytes;
    entries.push_back(entry);
  }
  return entries;
}

std::optional<Bytes> IfdReader::Value(const IfdEntry& entry) const {
  if (entry.value_offset + ValueBytes(entry) > data_.size()) return std::nullopt;
  return data_.ReadRange(entry.value_offset, ValueBytes(entry));
}

uint32_t IfdReader::Number(const IfdEntry& entry, int index) const {
  const int width = BytesPerNumber(entry.type);
  return entry.count == 0 ? 0 : NumberAt(entry.value_offset + int64_t{index} * width, width);
}

// Only the two subfile tags can stand before the size.
bool IfdReader::DescribesPage(uint32_t directory) const {
  const Vector<IfdEntry> entries = Entries(directory, 4);
  return std::ranges::adjacent_find(entries, [](const IfdEntry& first, const IfdEntry& second) {
           return first.tag == kImageWidthTag && second.tag == kImageLengthTag;
         }) != entries.end();
}

TiffPageChain IfdReader::Pages() const {
  TiffPageChain chain;
  Map<uint32_t, bool> visited;
  int64_t link = kTiffHeaderBytes - kOffsetBytes;
  while (const uint32_t directory = NumberAt(link, kOffsetBytes)) {
    // A link back to a visited directory would go round for ever. Returning here leaves `sound`
    // false.
    if (!visited.emplace(directory, true).second || !DescribesPage(directory)) return chain;
    chain.directories.push_back(directory);
    // The link stands after the last entry: for 10 entries in a directory at 8 it is at 8 + 2 +
    // 120 = 130.
    link = EntryOffset(directory, NumberAt(directory, kCountBytes));
  }
  // A number outside the data reads as 0 too, so the chain has ended properly only if its last
  // link lies inside.
  chain.sound = link + kOffsetBytes <= data_.size();
  return chain;
}

void IfdBlock::Add(uint16_t tag, FieldType type, Bytes value) { fields_.push_back({tag, type, std::move(value)}); }

void IfdBlock::SetPointer(uint16_t tag, uint32_t offset) {
  Bytes value = FieldWriter(order_).U32(offset).bytes();
  if (const auto field = std::ranges::find(fields_, tag, &Field::tag); field != fields_.end()) {
    field->value = std::move(value);
  } else {
    // A new field goes last, so its tag must be above those already present.
    Add(tag, FieldType::kLong, std::move(value));
  }
}

Bytes IfdBlock::PlacedAt(int64_t offset) const {
  if (empty()) return {};
  // Longer values follow the entries and the link: two entries at offset 8 put them at 8 + 2 + 24
  // + 4 = 38.
  const int64_t data_offset = EntryOffset(offset, Count(fields_)) + kOffsetBytes;
  FieldWriter block(order_);
  FieldWriter data(order_);
  block.U16(fields_.size());
  for (const auto& [tag, type, value] : fields_) {
    block.U16(tag).U16(static_cast<uint16_t>(type)).U32(value.size() / BytesPerValue(type));
    if (Count(value) <= kOffsetBytes) {
      block.Append(value).Number(0, kOffsetBytes - Count(value));
    } else {
      block.U32(data_offset + data.bytes().size());
      data.Append(value).Number(0, Count(value) % 2);
    }
  }
  return block.U32(0).Append(data.bytes()).bytes();
}

}  // namespace yelm
