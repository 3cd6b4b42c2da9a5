// The cross-reference sections: tables, streams, and tables with a stream beside them.
#include "docout/pdf/pdf_reader.h"
#include "imagefiles/byte_order.h"

namespace yelm {
namespace {

constexpr int kTailBytes = 1024;
constexpr int64_t kMostObjects = 8'388'607;  // the format's own limit
constexpr int kHighestGeneration = 65535;

Result<int64_t> FindNewestSection(ByteStream& stream) {
  const int64_t tail_offset = std::max<int64_t>(stream.size() - kTailBytes, 0);
  const Bytes tail = stream.ReadRange(tail_offset, kTailBytes);
  const size_t keyword = AsText(tail).rfind("startxref");
  if (keyword == std::string_view::npos || !Contains(AsText(tail).substr(keyword), "%%EOF")) return kBadDocument;
  PdfTokenizer tokens(stream, tail_offset + static_cast<int64_t>(keyword));
  tokens.NextToken();
  const PdfValue offset = tokens.NextToken();
  if (!offset.IsIntegerWithin(1, stream.size())) return kBadDocument;
  return int64_t{offset.number};
}

PdfObjectEntry EntryOfRow(uint64_t type, uint64_t second, uint64_t third, int depth) {
  const auto place = static_cast<int64_t>(std::min<uint64_t>(second, INT64_MAX));
  const auto generation = static_cast<int>(std::min<uint64_t>(third, kHighestGeneration));
  return {type == 2 ? -place : place, generation, type == 1 || type == 2 ? 'n' : 'f', depth};
}

}  // namespace

Result<PdfReader> PdfReader::Open(ByteStream& stream) {
  PdfReader reader(stream);
  YELM_ASSIGN(int64_t offset, FindNewestSection(stream));
  Map<int64_t, bool> visited;
  while (offset != 0) {
    if (!visited.emplace(offset, true).second) return kBadDocument;
    YELM_ASSIGN(XrefSection section, reader.ReadXrefSection(offset, Count(reader.sections_)));
    const PdfValue& previous = section.trailer["/Prev"];
    if (previous && !previous.IsIntegerWithin(0, stream.size())) return kBadDocument;
    offset = previous.number;
    reader.sections_.push_back(std::move(section));
  }
  const PdfValue& size = reader.sections_.front().trailer["/Size"];
  if (!size.IsIntegerWithin(1, kMostObjects)) return kBadDocument;
  YELM_TRY(reader.EnsureEntries(size.number));
  return reader;
}

const PdfText& PdfReader::TrailerWith(std::string_view key) const {
  const auto section = std::ranges::find_if(sections_, [&](const XrefSection& s) { return bool{s.trailer[key]}; });
  return (section != sections_.end() ? *section : sections_.front()).trailer;
}

Result<XrefSection> PdfReader::ReadXrefSection(int64_t offset, int depth) {
  PdfTokenizer tokens(stream_, offset);
  const PdfValue first = tokens.NextToken();
  XrefSection section{.offset = offset, .begin = first.begin, .classic = first.Is("xref")};
  if (!section.classic) {
    YELM_ASSIGN(section.trailer, ReadXrefStream(offset, depth));
    return section;
  }
  YELM_TRY(ReadXrefTable(tokens, depth));
  section.trailer = ReadPdfText(stream_, tokens);
  if (!section.trailer.value.is_dictionary()) return kBadDocument;
  if (section.trailer["/Encrypt"]) return kEncrypted;
  YELM_TRY(ChargeSectionBytes(tokens.position() - offset));
  if (const PdfValue& beside = section.trailer["/XRefStm"]) {
    if (!beside.IsIntegerWithin(1, stream_.size())) return kBadDocument;
    // Updates tend to copy this key from the trailer before them.
    const bool known = !sections_.empty() && sections_.back().trailer["/XRefStm"].number == beside.number;
    if (!known) YELM_TRY(ReadXrefStream(beside.number, depth).status());
  }
  return section;
}

Status PdfReader::ReadXrefTable(PdfTokenizer& tokens, int depth) {
  for (PdfValue first = tokens.NextToken(); !first.Is("trailer"); first = tokens.NextToken()) {
    const PdfValue count = tokens.NextToken();
    if (!first.IsIntegerWithin(0, kMostObjects) || !count.IsIntegerWithin(0, kMostObjects)) return kBadDocument;
    for (int64_t i = 0; i < count.number; ++i) {
      const PdfValue offset = tokens.NextToken();
      const PdfValue generation = tokens.NextToken();
      const PdfValue kind = tokens.NextToken();
      if (!offset.IsIntegerWithin(0, INT64_MAX) || !generation.IsIntegerWithin(0, INT_MAX)) return kBadDocument;
      if (!kind.Is("n") && !kind.Is("f") && !kind.Is("F")) return kBadDocument;
      const bool in_use = kind.Is("n") && offset.number != 0;
      YELM_TRY(Define(first.number + i, EntryOfRow(in_use ? 1 : 0, offset.number, generation.number, depth)));
    }
  }
  return kOk;
}

Result<PdfText> PdfReader::ReadXrefStream(int64_t offset, int depth) {
  YELM_ASSIGN(PdfObject object, ReadObjectAt(offset));
  if (object["/Encrypt"]) return kEncrypted;
  if (!object["/Type"].Is("/XRef") || !IsFlateEncoded(object.value)) return kBadDocument;
  YELM_ASSIGN(const Bytes rows, DecodedData(object));
  YELM_TRY(ChargeSectionBytes(object.end - offset));
  YELM_TRY(ReadXrefRows(object.value, rows, depth));
  return PdfText(std::move(object));
}

Status PdfReader::ReadXrefRows(const PdfValue& dictionary, ByteSpan rows, int depth) {
  std::array<int, 3> widths{};
  for (size_t i = 0; i < widths.size(); ++i) {
    if (!dictionary["/W"].At(i).IsIntegerWithin(i == 1 ? 1 : 0, sizeof(uint64_t))) return kBadDocument;
    widths[i] = static_cast<int>(dictionary["/W"].At(i).number);
  }
  Vector<PdfValue> ranges = dictionary["/Index"].items;
  if (!dictionary["/Index"]) ranges = {{.kind = PdfValue::Kind::kInteger}, dictionary["/Size"]};
  const auto is_count = [](const PdfValue& value) { return value.IsIntegerWithin(0, kMostObjects); };
  if (ranges.size() % 2 != 0 || !std::ranges::all_of(ranges, is_count)) return kBadDocument;

  FieldReader fields(rows, ByteOrder::kBigEndian);
  for (size_t range = 0; range < ranges.size(); range += 2) {
    for (int64_t i = 0; i < ranges[range + 1].number; ++i) {
      const uint64_t type = widths[0] == 0 ? 1 : fields.Number(widths[0]);
      const uint64_t second = fields.Number(widths[1]);
      const uint64_t third = fields.Number(widths[2]);
      if (!fields.complete()) return kBadDocument;
      YELM_TRY(Define(ranges[range].number + i, EntryOfRow(type, second, third, depth)));
    }
  }
  return kOk;
}

// Sound sections do not overlap. Ones that do could have the same bytes read without end.
Status PdfReader::ChargeSectionBytes(int64_t bytes) {
  unread_section_bytes_ -= bytes;
  return unread_section_bytes_ >= 0 ? kOk : kBadDocument;
}

// Numbers may be sparse, but a small file has no reason for millions of them.
Status PdfReader::EnsureEntries(int64_t count) {
  constexpr int64_t kSpareNumbers = 100'000;
  if (count > std::min(kMostObjects, stream_.size() + kSpareNumbers)) return kBadDocument;
  if (count > Count(table_)) table_.resize(count);
  return kOk;
}

// A newer section has the last word. A table marks as free what the stream beside it goes on to define.
Status PdfReader::Define(int64_t number, const PdfObjectEntry& entry) {
  YELM_TRY(EnsureEntries(number + 1));
  PdfObjectEntry& known = table_[number];
  if (known.depth == PdfObjectEntry::kUndefined || (known.depth == entry.depth && !known.in_use())) known = entry;
  return kOk;
}

}  // namespace yelm
