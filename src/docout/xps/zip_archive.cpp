/*
 * Reads the directory of a ZIP archive in a byte stream, appends stored entries and writes a new
 * directory. ReadZipCentralDirectory loads the entries but leaves the old directory in the stream;
 * DropLastEntry cuts that off together with the last entry, so it belongs between reading an
 * archive and adding to it. AddZipLocalFile appends header and data and remembers the entry, and
 * WriteZipCentralDirectory turns the remembered entries into the closing directory and end record.
 * ZipLengthInBuffer stands apart and finds where an archive ends inside a larger buffer.
 */
#include "docout/xps/zip_archive.h"

#include "imagefiles/byte_order.h"

namespace yelm {
namespace {

constexpr ByteOrder kOrder = ByteOrder::kLittleEndian;
constexpr std::string_view kLocalSignature = "PK\3\4";
constexpr std::string_view kCentralSignature = "PK\1\2";
constexpr std::string_view kEndSignature = "PK\5\6";
// The signature's 4 bytes and the 26 that AppendSharedFields writes. The name and the extra field
// follow them.
constexpr int kLocalHeaderBytes = 30;
// Without the comment: 4 bytes of signature, 4 for the disk numbers, twice 2 for the entry counts,
// 4 each for the directory's size and offset, and 2 for the comment's length. That length
// therefore starts at byte 20.
constexpr int kEndRecordBytes = 22;
constexpr int kCommentLengthOffset = 20;
constexpr int kLongestComment = UINT16_MAX;

struct ZipEndInfo {
  int entry_count = 0;
  int64_t directory_bytes = 0;
  int64_t directory_offset = 0;
  String comment;
};

bool TakeSignature(FieldReader& fields, std::string_view signature) {
  return AsText(fields.Take(signature.size())) == signature;
}

// Where the end record that starts at `record` ends with its comment.
size_t EndOfRecord(ByteSpan bytes, size_t record) {
  // SIZE_MAX stands for a record that is cut short, and it can match no real size. A whole record
  // at 100 with a comment of 5 bytes ends at 127.
  if (record + kEndRecordBytes > bytes.size()) return SIZE_MAX;
  return record + kEndRecordBytes + LoadNumber(bytes.subspan(record + kCommentLengthOffset, 2), kOrder);
}

// The record is the last signature whose comment runs exactly to the end: a comment may hold the signature too.
Result<ZipEndInfo> ReadZipEndRecord(ByteStream& stream) {
  // With the longest comment the record starts 22 + 65535 = 65557 bytes before the end, so nothing
  // further forward has to be searched. A shorter stream is read from its start.
  const int64_t start = std::max<int64_t>(stream.size() - kEndRecordBytes - kLongestComment, 0);
  const Bytes tail = stream.ReadRange(start, stream.size() - start);
  const std::string_view text = AsText(tail);
  size_t record = text.size();
  do {
    // Each round looks strictly before the last match. A match at 0 leaves nothing to search, and
    // record - 1 would wrap there.
    record = record == 0 ? std::string_view::npos : text.rfind(kEndSignature, record - 1);
  } while (record != std::string_view::npos && EndOfRecord(tail, record) != tail.size());
  if (record == std::string_view::npos) return kBadFile;

  FieldReader fields(ByteSpan(tail).subspan(record), kOrder);
  // The two 16-bit disk numbers are read as one 32-bit value, which is 0 only if both are.
  if (!TakeSignature(fields, kEndSignature) || fields.U32() != 0) return kBadFile;  // not on one disk
  const int entries_here = fields.U16();
  // Braces evaluate their values from left to right, so the fields are read in file order.
  // Arguments in parentheses would not guarantee that.
  ZipEndInfo end{fields.U16(), fields.U32(), fields.U32()};
  end.comment = AsText(fields.Take(fields.U16()));
  // The directory must run right up to the end record: one of 200 bytes at offset 1000 needs the
  // record at 1200. An archive with other bytes put in front of it fails here, as its offsets no
  // longer fit.
  if (entries_here != end.entry_count || end.directory_offset + end.directory_bytes != start + int64_t(record)) {
    return kBadFile;
  }
  return end;
}

Result<ZipEntry> ReadZipCentralHeader(FieldReader& fields) {
  if (!TakeSignature(fields, kCentralSignature)) return kBadFile;
  ZipEntry entry{fields.U16(), fields.U16(), fields.U16(), fields.U16(),
                 fields.U32(), fields.U32(), fields.U32(), fields.U32()};
  // The three lengths stand before the remaining fixed fields, so they are kept until the texts
  // themselves can be taken, in the order name, extra field, comment.
  const size_t name_bytes = fields.U16();
  const size_t extra_bytes = fields.U16();
  const size_t comment_bytes = fields.U16();
  entry.first_disk = fields.U16();
  entry.internal_attributes = fields.U16();
  entry.external_attributes = fields.U32();
  entry.local_header_offset = fields.U32();
  entry.name = AsText(fields.Take(name_bytes));
  entry.extra_field = AsText(fields.Take(extra_bytes));
  entry.comment = AsText(fields.Take(comment_bytes));
  if (!fields.complete()) return kBadFile;
  return entry;
}

// The run of fields that the local and the central header have in common.
void AppendSharedFields(FieldWriter& header, const ZipEntry& entry) {
  header.U16(entry.version_needed).U16(entry.flags).U16(entry.method).U32(entry.dos_stamp).U32(entry.crc);
  header.U32(entry.compressed_size).U32(entry.uncompressed_size).U16(entry.name.size()).U16(entry.extra_field.size());
}

// Writes the fields in the order in which ReadZipCentralHeader takes them, so an entry read from
// an archive goes back with its own attributes, extra field and comment. A change to one needs the
// same change to the other.
void WriteZipCentralHeader(FieldWriter& directory, const ZipEntry& entry) {
  AppendSharedFields(directory.Append(AsBytes(kCentralSignature)).U16(entry.version_made_by), entry);
  directory.U16(entry.comment.size()).U16(entry.first_disk).U16(entry.internal_attributes);
  directory.U32(entry.external_attributes).U32(entry.local_header_offset);
  directory.Append(AsBytes(entry.name)).Append(AsBytes(entry.extra_field)).Append(AsBytes(entry.comment));
}

void WriteZipEndRecord(FieldWriter& record, const ZipEndInfo& end) {
  // The zero covers both disk numbers. The count is written twice, for this disk and for the whole
  // archive, and ReadZipEndRecord insists that the two agree.
  record.Append(AsBytes(kEndSignature)).U32(0).U16(end.entry_count).U16(end.entry_count);
  record.U32(end.directory_bytes).U32(end.directory_offset).U16(end.comment.size()).Append(AsBytes(end.comment));
}

}  // namespace

// Stored data has the same size in both fields. The offset stays 0 until the caller sets it. Data
// of 4 GiB or more would wrap in the size, but an archive holding it is refused by
// WriteZipCentralDirectory, whose offset limit it exceeds.
ZipEntry AddZipLocalHeader(std::string_view name, uint32_t dos_stamp, ByteSpan data) {
  const auto size = static_cast<uint32_t>(data.size());
  return {.dos_stamp = dos_stamp,
          .crc = ComputeCrc32(data),
          .compressed_size = size,
          .uncompressed_size = size,
          .name = String(name)};
}

size_t ZipLengthInBuffer(ByteSpan buffer) {
  // In a buffer of zeros the search gives npos, and adding 1 wraps it to 0. An end record without
  // a comment closes with two zero bytes, so `used` falls short of the true end: for a 300-byte
  // archive in a 1000-byte buffer it is at most 298, and the record itself then yields 300.
  const size_t used = AsText(buffer).find_last_not_of('\0') + 1;
  const std::string_view text = AsText(buffer.first(used));
  // A comment may end in zero bytes, and may hold the signature too.
  for (size_t record = text.rfind(kEndSignature); record != std::string_view::npos;
       record = record == 0 ? std::string_view::npos : text.rfind(kEndSignature, record - 1)) {
    // The right record reaches at least to the last nonzero byte and stays inside the buffer. A
    // signature inside a comment seldom meets both conditions, and the search then goes on towards
    // the front.
    const size_t end = EndOfRecord(buffer, record);
    if (end >= used && end <= buffer.size()) return end;
  }
  // Without a fitting record the bytes still count, so a buffer with other content is not taken
  // for an empty one.
  return used;
}

// Adds to entries_ without emptying it, so it is to be called once, on a fresh object.
Status ZipArchive::ReadZipCentralDirectory() {
  YELM_ASSIGN(ZipEndInfo end, ReadZipEndRecord(stream_));
  end_comment_ = std::move(end.comment);
  const Bytes directory = stream_.ReadRange(end.directory_offset, end.directory_bytes);
  FieldReader fields(directory, kOrder);
  for (int i = 0; i < end.entry_count; ++i) {
    YELM_ASSIGN(ZipEntry entry, ReadZipCentralHeader(fields));
    entries_.push_back(std::move(entry));
  }
  // Further headers mean that the count has wrapped, and their entries would be lost.
  return fields.Take(1).empty() ? kOk : kBadFile;
}

// The pointer leads into entries_ and may dangle once an entry is added or dropped.
const ZipEntry* ZipArchive::Find(std::string_view name) const {
  const auto entry = std::ranges::find_if(entries_, [&](const ZipEntry& candidate) {
    return candidate.name.size() == name.size() && CompareTextNoCase(candidate.name, name) == 0;
  });
  return entry != entries_.end() ? &*entry : nullptr;
}

Result<Bytes> ZipArchive::ReadZipLocalFile(const ZipEntry& entry) const {
  const Bytes header = stream_.ReadRange(entry.local_header_offset, kLocalHeaderBytes);
  FieldReader fields(header, kOrder);
  if (!entry.is_stored() || !TakeSignature(fields, kLocalSignature)) return kBadFile;
  // 30 bytes less the 4 of the signature and the 4 of the two lengths read next.
  fields.Take(22);  // what the directory has said already
  // The lengths come from the local header, since its extra field may differ from the one in the
  // directory.
  const int variable_bytes = fields.U16() + fields.U16();
  Bytes data = stream_.ReadRange(entry.local_header_offset + kLocalHeaderBytes + variable_bytes, entry.compressed_size);
  if (!fields.complete() || data.size() != entry.uncompressed_size) return kBadFile;
  return data;
}

Status ZipArchive::DropLastEntry() {
  // There must be at least one entry. The directory lies behind the entries, so cutting at this
  // offset removes it as well.
  const int64_t cut = entries_.back().local_header_offset;
  entries_.pop_back();
  const auto ends_before_cut = [&](const ZipEntry& entry) {
    // An entry at 0 with a 10-byte name and 100 bytes of data reaches to 140, so the cut may not
    // lie before that. The stream is cut only once all remaining entries have passed.
    return entry.local_header_offset + kLocalHeaderBytes + Count(entry.name) + entry.compressed_size <= cut;
  };
  if (!std::ranges::all_of(entries_, ends_before_cut)) return kBadFile;
  stream_.CutAt(cut);
  return kOk;
}

Status ZipArchive::AddZipLocalFile(std::string_view name, ByteSpan data) {
  if (Find(name) != nullptr) return kBadFile;
  ZipEntry entry = AddZipLocalHeader(name, dos_stamp_, data);
  // Taken before anything is written, as the end of the stream is where the header will start.
  entry.local_header_offset = stream_.size();
  FieldWriter header(kOrder);
  AppendSharedFields(header.Append(AsBytes(kLocalSignature)), entry);
  stream_.Seek(stream_.size());
  stream_.Write(header.Append(AsBytes(name)).bytes());
  stream_.Write(data);
  entries_.push_back(std::move(entry));
  return kOk;
}

Status ZipArchive::WriteZipCentralDirectory() {
  FieldWriter directory(kOrder);
  for (const ZipEntry& entry : entries_) WriteZipCentralHeader(directory, entry);
  // Size and offset are taken before the end record joins the same buffer and before the directory
  // is written, so the size leaves out the record and the offset is where the directory will
  // begin.
  const ZipEndInfo end{Count(entries_), Count(directory.bytes()), stream_.size(), end_comment_};
  // The highest values announce the 64-bit records.
  if (end.entry_count >= UINT16_MAX || end.directory_offset + end.directory_bytes >= UINT32_MAX) return kWriteFailed;
  WriteZipEndRecord(directory, end);
  stream_.Seek(stream_.size());
  stream_.Write(directory.bytes());
  return kOk;
}

}  // namespace yelm
