// ZIP archives whose new entries are stored without compression.
#pragma once

#include "imagefiles/byte_stream.h"

namespace yelm {

struct ZipEntry {
  uint16_t version_made_by = 0;
  uint16_t version_needed = 10;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t dos_stamp = 0;
  uint32_t crc = 0;
  uint32_t compressed_size = 0;
  uint32_t uncompressed_size = 0;
  uint16_t first_disk = 0;
  uint16_t internal_attributes = 0;
  uint32_t external_attributes = 0;
  int64_t local_header_offset = 0;
  String name;
  String extra_field;
  String comment;

  bool is_stored() const { return method == 0; }
};

class ZipArchive {
 public:
  // For a new archive. Every entry added carries the stamp.
  ZipArchive(ByteStream& stream, uint32_t dos_stamp) : stream_(stream), dos_stamp_(dos_stamp) {}

  // Takes on the entries of the archive in the stream, which must end with its directory and its end record, and
  // keeps the record's comment for the directory written next. kBadFile otherwise.
  Status ReadZipCentralDirectory();
  const Vector<ZipEntry>& entries() const { return entries_; }
  // Ignores case. Null when there is none.
  const ZipEntry* Find(std::string_view name) const;
  // The data of a stored entry, or kBadFile.
  Result<Bytes> ReadZipLocalFile(const ZipEntry& entry) const;
  // Cuts off the directory and its last entry. kBadFile unless that is the last in the file too.
  Status DropLastEntry();

  // kBadFile when the name is taken.
  Status AddZipLocalFile(std::string_view name, ByteSpan data);
  // kWriteFailed when the entries are more or larger than the format can count.
  Status WriteZipCentralDirectory();

 private:
  ByteStream& stream_;
  uint32_t dos_stamp_;
  Vector<ZipEntry> entries_;
  String end_comment_;
};

// The entry for stored data, but for its place.
ZipEntry AddZipLocalHeader(std::string_view name, uint32_t dos_stamp, ByteSpan data);

// An archive in a buffer ends with its last end record.
size_t ZipLengthInBuffer(ByteSpan buffer);

}  // namespace yelm
