#pragma once

#include "docout/pdf/pdf_reader.h"

namespace yelm {

// Writes objects at the end of a stream, and the cross-reference section that lists them.
class PdfOutput {
 public:
  // For a new document, whose lines around the objects end with a line feed or a carriage return.
  explicit PdfOutput(ByteStream& stream, char line_end = '\n');
  // For an existing one. Its entries of depth 0 are listed again.
  PdfOutput(ByteStream& stream, PdfObjectTable table) : stream_(stream), table_(std::move(table)) {}

  int next_object() const { return Count(table_); }
  // Hands out numbers for objects that are yet to be written, and gives the first.
  int ReserveObjects(int count = 1);

  // `version` is such as "1.4".
  void WriteHeader(std::string_view version);
  void WriteObject(int number, std::string_view value, int generation = 0);
  void WriteStreamObject(int number, std::string_view dictionary, ByteSpan data, int generation = 0);
  // Keeps a number occupied.
  void WriteNullObject(int number) { WriteObject(number, "0"); }
  // The trailer holds /Size and then `entries`. kWriteFailed when an offset has more digits than a table can hold.
  Status WriteXrefAndTrailer(std::string_view entries);

 private:
  void WriteLines(String lines);
  void BeginObject(int number, int generation);
  void WriteXrefSubsection(int first, int end);

  ByteStream& stream_;
  PdfObjectTable table_;
  char line_end_ = '\n';
};

}  // namespace yelm
