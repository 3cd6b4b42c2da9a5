/*
 * Appends objects to a stream and remembers where each one starts, then writes the table that
 * finds them. BeginObject does the remembering: it marks an entry as in use with depth 0, and
 * WriteXrefAndTrailer lists just the entries of that depth. Numbers have to come from
 * ReserveObjects or an existing table, because writing an object does not grow the table.
 */
#include "docout/pdf/pdf_output.h"

namespace yelm {
namespace {

// The largest number that fits the ten digits of a table entry.
constexpr int64_t kHighestOffset = 9'999'999'999;

// A long document has thousands of these for each page added, which would make formatted output the main cost.
void AppendDigits(String& text, int64_t number, size_t digits) {
  // Fills in zeros and adds the digits from the right: 1234 in ten digits gives 0000001234. Digits
  // beyond the width are dropped.
  text.append(digits, '0');
  for (size_t i = 1; i <= digits && number > 0; ++i, number /= 10)
    text[text.size() - i] += static_cast<char>(number % 10);
}

}  // namespace

PdfOutput::PdfOutput(ByteStream& stream, char line_end)
    : stream_(stream), table_{{0, 65535, 'f', 0}}, line_end_(line_end) {}

int PdfOutput::ReserveObjects(int count) {
  // Reserved entries are free but have depth 0, so a number that is never written is still listed,
  // as free.
  table_.resize(table_.size() + count, {0, 0, 'f', 0});
  return next_object() - count;
}

// The comment of high bytes tells transfer programs that the file is binary.
void PdfOutput::WriteHeader(std::string_view version) {
  stream_.Write("%PDF-" + String(version) + "\r%\xE2\xE3\xCF\xD3\r\n");
}

void PdfOutput::WriteLines(String lines) {
  std::ranges::replace(lines, '\n', line_end_);
  stream_.Write(lines);
}

void PdfOutput::BeginObject(int number, int generation) {
  // Callers may have moved the position, and the recorded offset must be that of the object.
  stream_.Seek(stream_.size());
  table_[number] = {stream_.size(), generation, 'n', 0};
  WriteLines(Format("%d %d obj\n", number, generation));
}

void PdfOutput::WriteObject(int number, std::string_view value, int generation) {
  BeginObject(number, generation);
  stream_.Write(value);
  WriteLines("\nendobj\n");
}

void PdfOutput::WriteStreamObject(int number, std::string_view dictionary, ByteSpan data, int generation) {
  BeginObject(number, generation);
  stream_.Write(dictionary);
  // Bypasses the chosen line end, because "stream" must not be followed by a lone carriage return.
  stream_.Write("\nstream\n");
  stream_.Write(data);
  WriteLines("\nendstream\nendobj\n");
}

void PdfOutput::WriteXrefSubsection(int first, int end) {
  String text = Format("%d %d\n", first, end - first);
  for (const PdfObjectEntry& entry : std::span(table_).subspan(first, end - first)) {
    AppendDigits(text, entry.offset, 10);
    text += ' ';
    AppendDigits(text, entry.generation, 5);
    // The space before the line end makes each entry exactly 20 bytes, as readers that jump to an
    // entry expect.
    text += entry.in_use() ? " n \n" : " f \n";
  }
  WriteLines(std::move(text));
}

Status PdfOutput::WriteXrefAndTrailer(std::string_view entries) {
  const int64_t offset = stream_.size();
  if (offset > kHighestOffset) return kWriteFailed;
  stream_.Seek(offset);
  WriteLines("xref\n");
  // Each run of entries with depth 0 becomes a subsection. Depths 0, 0, -1, 0 give "0 2" and "3
  // 1"; the entry that ended a run is skipped.
  for (int first = 0, end = 0; first < Count(table_); first = end + 1) {
    for (end = first; end < Count(table_) && table_[end].depth == 0;) ++end;
    if (end > first) WriteXrefSubsection(first, end);
  }
  WriteLines(Format("trailer\n<<\n/Size %d\n", next_object()));
  stream_.Write(entries);
  WriteLines(Format(">>\nstartxref\n%ld\n%%%%EOF\n", long{offset}));
  return kOk;
}

}  // namespace yelm
