#pragma once

#include "docout/pdf/pdf_syntax.h"

namespace yelm {

// For all the streams that are read from one document.
inline constexpr size_t kMostInflatedBytes = 100'000'000;

struct PdfObjectEntry {
  static constexpr int kUndefined = -1;

  int64_t offset = 0;      // inside an object stream: minus that stream's number
  int generation = 0;      // inside an object stream: the index there
  char kind = 0;           // 'n' in use, 'f' free
  int depth = kUndefined;  // of the cross-reference section that defines it; the newest is 0

  bool in_use() const { return kind == 'n'; }
};
// By object number.
using PdfObjectTable = Vector<PdfObjectEntry>;

struct XrefSection {
  int64_t offset = 0;  // as "startxref" or "/Prev" gives it
  int64_t begin = 0;   // of its first token
  bool classic = true;
  PdfText trailer;
};

struct PdfObject : PdfText {
  int number = 0;
  int generation = 0;
  std::optional<int64_t> data_offset;  // of a stream
  int64_t end = 0;                     // in the file: after "endobj", or where the data of a stream begins
};

// Finds the objects of a document without trusting any number in it. Whatever is wrong with a document is
// kBadDocument, except kEncrypted, and kDegenerate for data that does not inflate.
class PdfReader {
 public:
  static Result<PdfReader> Open(ByteStream& stream);

  ByteStream& stream() const { return stream_; }
  const PdfObjectTable& table() const { return table_; }
  // The newest first; at least one.
  const Vector<XrefSection>& sections() const { return sections_; }
  // The newest trailer that has the key; failing that, the newest.
  const PdfText& TrailerWith(std::string_view key) const;
  bool IsInUse(int64_t number) const { return number > 0 && number < Count(table_) && table_[number].in_use(); }
  // The numbers in use, by offset. Those inside object streams come first.
  Vector<int> ObjectsInFileOrder() const;
  std::optional<int> ObjectAt(int64_t offset) const;

  Result<PdfObject> ReadObject(int64_t number);
  Result<PdfObject> Follow(const PdfValue& reference);
  // The value itself, or the one that it refers to.
  Result<PdfValue> Resolve(const PdfValue& value);
  // The data of a stream as the file holds it, and inflated if that is its filter.
  Result<Bytes> StoredData(const PdfObject& object);
  Result<Bytes> DecodedData(const PdfObject& object);

 private:
  struct ObjectStream {
    Bytes data;
    Map<int64_t, int64_t> offsets;  // by object number
  };

  explicit PdfReader(ByteStream& stream) : stream_(stream), unread_section_bytes_(stream.size()) {}

  Result<XrefSection> ReadXrefSection(int64_t offset, int depth);
  Status ReadXrefTable(PdfTokenizer& tokens, int depth);
  Result<PdfText> ReadXrefStream(int64_t offset, int depth);
  Status ReadXrefRows(const PdfValue& dictionary, ByteSpan rows, int depth);
  Status ChargeSectionBytes(int64_t bytes);
  Status EnsureEntries(int64_t count);
  Status Define(int64_t number, const PdfObjectEntry& entry);

  Result<PdfObject> ReadObjectAt(int64_t offset);
  Result<PdfObject> ReadPlainObject(int64_t number);
  Result<PdfObject> ReadObjectFromObjectStream(int number, int64_t container);
  Status LoadObjectStream(int64_t number);

  ByteStream& stream_;
  PdfObjectTable table_;
  Vector<XrefSection> sections_;
  Map<int64_t, ObjectStream> object_streams_;  // by number, once they were needed
  int64_t unread_section_bytes_;
  size_t inflation_budget_ = kMostInflatedBytes;
};

// Whether a stream's one filter is Flate.
bool IsFlateEncoded(const PdfValue& dictionary);

}  // namespace yelm
