// The tokens and values of PDF files and content streams.
#pragma once

#include <array>

#include "imagefiles/byte_stream.h"

namespace yelm {

struct PdfValue {
  enum class Kind {
    kAbsent,
    kInteger,
    kReal,
    kName,
    kString,
    kKeyword,  // also true, false, null and the brackets of arrays and dictionaries
    kReference,
    kArray,
    kDictionary,
  };

  Kind kind = Kind::kAbsent;
  int64_t begin = 0;  // where it stands in the stream
  int64_t end = 0;
  int64_t number = 0;  // an integer, or the object referred to
  int generation = 0;
  String word;  // a keyword, a number as it is spelt, or a name with its slash
  String key;   // under which its dictionary holds it
  Vector<PdfValue> items;

  explicit operator bool() const { return kind != Kind::kAbsent; }
  bool is_integer() const { return kind == Kind::kInteger; }
  bool is_number() const { return is_integer() || kind == Kind::kReal; }
  bool is_reference() const { return kind == Kind::kReference; }
  bool is_array() const { return kind == Kind::kArray; }
  bool is_dictionary() const { return kind == Kind::kDictionary; }
  // Whether it is this keyword or name.
  bool Is(std::string_view spelling) const { return word == spelling; }
  bool IsIntegerWithin(int64_t lowest, int64_t highest) const {
    return is_integer() && number >= lowest && number <= highest;
  }

  // Both give an absent value where there is none.
  const PdfValue& operator[](std::string_view name) const;
  const PdfValue& At(size_t index) const;

  // Calls `visit` with every reference in the value, in the order of the text.
  template <typename Visit>
  void ForEachReference(const Visit& visit) const {
    if (is_reference()) visit(*this);
    for (const PdfValue& item : items) item.ForEachReference(visit);
  }
};

class PdfTokenizer {
 public:
  PdfTokenizer(ByteStream& stream, int64_t position) : stream_(stream), position_(position) {}

  int64_t position() const { return position_; }
  // Absent at the end of the data.
  PdfValue NextToken();
  // A token, or a whole reference, array or dictionary. Absent at the end of the data and for broken nesting.
  PdfValue NextValue() { return CompleteValue(NextToken(), 0); }
  // After the keyword "stream".
  void SkipLineEnd();

 private:
  static constexpr int kEndOfData = -1;

  int Peek();
  int Take();
  bool TakeIf(int character);
  void SkipSpaceAndComments();
  void TakeWord(String& word);
  bool SkipLiteralString();
  bool SkipHexString();
  PdfValue CompleteValue(PdfValue token, int depth);
  bool CompleteContainer(PdfValue& container, int depth);
  void CompleteReference(PdfValue& integer);

  ByteStream& stream_;
  int64_t position_;
  std::array<uint8_t, 1024> window_;
  int64_t window_begin_ = 0;
  int64_t window_end_ = 0;
};

// A change to a text, at the stream positions that its values carry.
struct PdfSplice {
  int64_t begin;
  int64_t end;
  String replacement;
};

// A value together with the text that it was read from, so that it can be written again as it was.
struct PdfText {
  PdfValue value;
  String text;

  const PdfValue& operator[](std::string_view name) const { return value[name]; }
  // One value of a dictionary with its own text, which is empty if it is absent.
  PdfText Entry(std::string_view name) const;
  // Of splices that overlap, the one given first holds.
  String Spliced(Vector<PdfSplice> splices) const;
};

PdfText ReadPdfText(ByteStream& stream, PdfTokenizer& tokens);
inline PdfSplice Replace(const PdfValue& value, String replacement) {
  return {value.begin, value.end, std::move(replacement)};
}
String FormatReference(int64_t number, int generation = 0);

}  // namespace yelm
