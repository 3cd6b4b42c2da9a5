#include "docout/pdf/pdf_syntax.h"

#include <charconv>

namespace yelm {
namespace {

using Kind = PdfValue::Kind;

constexpr int kDeepestNesting = 100;
constexpr int kHighestGeneration = 65535;

constexpr bool IsPdfSpace(int c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0; }
constexpr bool IsDelimiter(int c) {
  return c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' || c == ')' || c == '%' || c == '{' ||
         c == '}';
}

template <typename Number>
bool ParsesAs(std::string_view word, Number& number, auto... format) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number, format...);
  return error == std::errc() && end == word.data() + word.size();
}

// A name may spell any character as '#' and two hexadecimal digits.
String Unescaped(std::string_view name) {
  String plain;
  for (size_t i = 0; i < name.size(); ++i) {
    uint8_t code = 0;
    const bool escaped = name[i] == '#' && i + 2 < name.size() && ParsesAs(name.substr(i + 1, 2), code, 16);
    plain += escaped ? static_cast<char>(code) : name[i];
    if (escaped) i += 2;
  }
  return plain;
}

Kind ClassifyWord(std::string_view word, int64_t& integer) {
  if (word.starts_with('+')) word.remove_prefix(1);
  if (ParsesAs(word, integer)) return Kind::kInteger;
  integer = 0;
  double real = 0;
  return !word.empty() && !IsLetter(word.back()) && ParsesAs(word, real) ? Kind::kReal : Kind::kKeyword;
}

const PdfValue& Absent() {
  static const PdfValue absent;
  return absent;
}

}  // namespace

const PdfValue& PdfValue::operator[](std::string_view name) const {
  const auto item = std::ranges::find(items, name, &PdfValue::key);
  return item != items.end() && !item->Is("null") ? *item : Absent();
}

const PdfValue& PdfValue::At(size_t index) const {
  return is_array() && index < items.size() ? items[index] : Absent();
}

int PdfTokenizer::Peek() {
  if (position_ < window_begin_ || position_ >= window_end_) {
    if (position_ < 0) return kEndOfData;
    stream_.Seek(position_);
    window_begin_ = position_;
    window_end_ = position_ + static_cast<int64_t>(stream_.Read(window_));
    if (window_end_ == position_) return kEndOfData;
  }
  return window_[position_ - window_begin_];
}

int PdfTokenizer::Take() {
  const int character = Peek();
  if (character != kEndOfData) ++position_;
  return character;
}

bool PdfTokenizer::TakeIf(int character) { return Peek() == character && Take() == character; }

void PdfTokenizer::SkipLineEnd() {
  TakeIf('\r');
  TakeIf('\n');
}

void PdfTokenizer::SkipSpaceAndComments() {
  bool in_comment = false;
  for (int c = Peek(); c != kEndOfData; ++position_, c = Peek()) {
    in_comment = c == '%' || (in_comment && c != '\n' && c != '\r');
    if (!in_comment && !IsPdfSpace(c)) return;
  }
}

void PdfTokenizer::TakeWord(String& word) {
  for (int c = Peek(); c != kEndOfData && !IsPdfSpace(c) && !IsDelimiter(c); ++position_, c = Peek()) {
    word += static_cast<char>(c);
  }
}

bool PdfTokenizer::SkipLiteralString() {
  for (int64_t open = 1; open > 0;) {
    const int c = Take();
    if (c == kEndOfData) return false;
    if (c == '\\') Take();
    open += c == '(' ? 1 : c == ')' ? -1 : 0;
  }
  return true;
}

bool PdfTokenizer::SkipHexString() {
  int c = Take();
  while (c != kEndOfData && c != '>') c = Take();
  return c == '>';
}

PdfValue PdfTokenizer::NextToken() {
  SkipSpaceAndComments();
  PdfValue token{.kind = Kind::kKeyword, .begin = position_};
  const int first = Take();
  if (first == kEndOfData) return {};
  token.word += static_cast<char>(first);
  if ((first == '<' || first == '>') && TakeIf(first)) {
    token.word += static_cast<char>(first);
  } else if (first == '(' || first == '<') {
    if (!(first == '(' ? SkipLiteralString() : SkipHexString())) return {};
    token.kind = Kind::kString;
  } else if (first == '/') {
    TakeWord(token.word);
    token.word = Unescaped(token.word);
    token.kind = Kind::kName;
  } else if (!IsDelimiter(first)) {
    TakeWord(token.word);
    token.kind = ClassifyWord(token.word, token.number);
  }
  token.end = position_;
  return token;
}

void PdfTokenizer::CompleteReference(PdfValue& integer) {
  const PdfValue generation = NextToken();
  if (generation.IsIntegerWithin(0, kHighestGeneration) && NextToken().Is("R")) {
    integer.kind = Kind::kReference;
    integer.generation = static_cast<int>(generation.number);
  } else {
    position_ = integer.end;
  }
}

bool PdfTokenizer::CompleteContainer(PdfValue& container, int depth) {
  const bool keyed = container.Is("<<");
  container.kind = keyed ? Kind::kDictionary : Kind::kArray;
  for (PdfValue token = NextToken(); !token.Is(keyed ? ">>" : "]"); token = NextToken()) {
    if (keyed && token.kind != Kind::kName) return false;
    String key = keyed ? std::exchange(token, NextToken()).word : String();
    PdfValue item = CompleteValue(std::move(token), depth + 1);
    if (!item || (item.kind == Kind::kKeyword && !item.Is("true") && !item.Is("false") && !item.Is("null")))
      return false;
    item.key = std::move(key);
    container.items.push_back(std::move(item));
  }
  return true;
}

PdfValue PdfTokenizer::CompleteValue(PdfValue token, int depth) {
  if (token.is_integer()) CompleteReference(token);
  if ((token.Is("<<") || token.Is("[")) && (depth > kDeepestNesting || !CompleteContainer(token, depth))) return {};
  token.end = position_;
  return token;
}

PdfText PdfText::Entry(std::string_view name) const {
  const PdfValue& entry = value[name];
  return {entry, entry ? text.substr(entry.begin - value.begin, entry.end - entry.begin) : String()};
}

String PdfText::Spliced(Vector<PdfSplice> splices) const {
  StableSort(splices, [](const PdfSplice& a, const PdfSplice& b) { return a.begin < b.begin; });
  String spliced;
  int64_t copied = value.begin;
  for (const PdfSplice& splice : splices) {
    if (splice.begin < copied) continue;
    spliced.append(text, copied - value.begin, splice.begin - copied).append(splice.replacement);
    copied = splice.end;
  }
  return spliced.append(text, copied - value.begin);
}

PdfText ReadPdfText(ByteStream& stream, PdfTokenizer& tokens) {
  PdfValue value = tokens.NextValue();
  String text(AsText(stream.ReadRange(value.begin, value.end - value.begin)));
  if (std::ssize(text) != value.end - value.begin) return {};
  return {std::move(value), std::move(text)};
}

String FormatReference(int64_t number, int generation) { return Format("%ld %d R", long{number}, generation); }

}  // namespace yelm
