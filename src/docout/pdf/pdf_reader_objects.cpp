// Single objects, their stream data, and the objects inside object streams.
#include "docout/deflate.h"
#include "docout/pdf/pdf_reader.h"

namespace yelm {
namespace {

// A filter and its parameters may each stand in an array of one.
const PdfValue& Sole(const PdfValue& value) {
  return value.is_array() && value.items.size() == 1 ? value.At(0) : value;
}

// Each row starts with a byte that says whether it holds its values or their differences from the row above.
Result<Bytes> UndoPngUpPredictor(ByteSpan rows, size_t columns) {
  constexpr uint8_t kPlainRow = 0;
  constexpr uint8_t kUpRow = 2;
  Bytes plain;
  for (; rows.size() > columns; rows = rows.subspan(columns + 1)) {
    if (rows[0] != kPlainRow && rows[0] != kUpRow) return kBadDocument;
    const bool relative = rows[0] == kUpRow && !plain.empty();
    for (const uint8_t byte : rows.subspan(1, columns)) {
      plain.push_back(static_cast<uint8_t>(byte + (relative ? plain[plain.size() - columns] : 0)));
    }
  }
  return plain;
}

Result<Bytes> UndoPredictor(Bytes data, const PdfValue& parameters) {
  const PdfValue& predictor = parameters["/Predictor"];
  const PdfValue& columns = parameters["/Columns"];
  if (!predictor || predictor.IsIntegerWithin(0, 1)) return data;
  if (!predictor.IsIntegerWithin(10, 15) || (columns && !columns.IsIntegerWithin(1, INT_MAX))) return kBadDocument;
  return UndoPngUpPredictor(data, columns ? columns.number : 1);
}

}  // namespace

bool IsFlateEncoded(const PdfValue& dictionary) { return Sole(dictionary["/Filter"]).Is("/FlateDecode"); }

Vector<int> PdfReader::ObjectsInFileOrder() const {
  Vector<int> numbers;
  for (int number = 1; number < Count(table_); ++number) {
    if (IsInUse(number)) numbers.push_back(number);
  }
  StableSort(numbers, [&](int a, int b) { return table_[a].offset < table_[b].offset; });
  return numbers;
}

std::optional<int> PdfReader::ObjectAt(int64_t offset) const {
  for (int number = 1; offset > 0 && number < Count(table_); ++number) {
    if (IsInUse(number) && table_[number].offset == offset) return number;
  }
  return std::nullopt;
}

Result<PdfObject> PdfReader::ReadObjectAt(int64_t offset) {
  PdfTokenizer tokens(stream_, offset);
  const PdfValue number = tokens.NextToken();
  const PdfValue generation = tokens.NextToken();
  if (!number.IsIntegerWithin(1, INT_MAX) || !generation.IsIntegerWithin(0, UINT16_MAX)) return kBadDocument;
  if (!tokens.NextToken().Is("obj")) return kBadDocument;
  PdfObject object{ReadPdfText(stream_, tokens), static_cast<int>(number.number), static_cast<int>(generation.number)};
  const PdfValue ending = tokens.NextToken();
  if (!object.value || (!ending.Is("endobj") && !ending.Is("stream"))) return kBadDocument;
  if (ending.Is("stream")) {
    tokens.SkipLineEnd();
    object.data_offset = tokens.position();
  }
  object.end = tokens.position();
  return object;
}

Result<PdfObject> PdfReader::ReadPlainObject(int64_t number) {
  if (!IsInUse(number) || table_[number].offset <= 0 || table_[number].offset >= stream_.size()) return kBadDocument;
  Result<PdfObject> object = ReadObjectAt(table_[number].offset);
  if (object.ok() && object->number != number) return kBadDocument;
  return object;
}

Result<PdfObject> PdfReader::ReadObject(int64_t number) {
  if (!IsInUse(number) || table_[number].offset >= 0) return ReadPlainObject(number);
  return ReadObjectFromObjectStream(static_cast<int>(number), -table_[number].offset);
}

Result<PdfObject> PdfReader::Follow(const PdfValue& reference) {
  if (!reference.is_reference()) return kBadDocument;
  return ReadObject(reference.number);
}

Result<PdfValue> PdfReader::Resolve(const PdfValue& value) {
  if (!value.is_reference()) return value;
  YELM_ASSIGN(PdfObject object, ReadObject(value.number));
  return std::move(object.value);
}

Result<Bytes> PdfReader::StoredData(const PdfObject& object) {
  PdfValue length = object["/Length"];
  if (length.is_reference()) {
    // The length of an object stream may not lie in one, which rules out a circle.
    const bool container = object["/Type"].Is("/ObjStm");
    YELM_ASSIGN(PdfObject holder, container ? ReadPlainObject(length.number) : ReadObject(length.number));
    length = std::move(holder.value);
  }
  if (!object.data_offset || !length.IsIntegerWithin(0, stream_.size() - *object.data_offset)) return kBadDocument;
  return stream_.ReadRange(*object.data_offset, length.number);
}

Result<Bytes> PdfReader::DecodedData(const PdfObject& object) {
  YELM_ASSIGN(Bytes stored, StoredData(object));
  if (!object["/Filter"]) return stored;
  if (!IsFlateEncoded(object.value)) return kBadDocument;
  YELM_ASSIGN(Bytes inflated, Inflate(stored, inflation_budget_));
  inflation_budget_ -= std::min(inflation_budget_, std::max(inflated.size(), stored.size()));
  return UndoPredictor(std::move(inflated), Sole(object["/DecodeParms"]));
}

Status PdfReader::LoadObjectStream(int64_t number) {
  YELM_ASSIGN(const PdfObject object, ReadPlainObject(number));
  if (!object["/Type"].Is("/ObjStm") || !IsFlateEncoded(object.value)) return kBadDocument;
  ObjectStream loaded;
  YELM_ASSIGN(loaded.data, DecodedData(object));
  const PdfValue& first = object["/First"];
  const int size = Count(loaded.data);
  if (!first.IsIntegerWithin(0, size) || !object["/N"].IsIntegerWithin(0, size)) return kBadDocument;

  ByteStream data(loaded.data);
  PdfTokenizer tokens(data, 0);
  for (int64_t i = 0; i < object["/N"].number; ++i) {
    const PdfValue member = tokens.NextToken();
    const PdfValue offset = tokens.NextToken();
    if (!member.is_integer() || !offset.IsIntegerWithin(0, size - first.number)) return kBadDocument;
    loaded.offsets.emplace(member.number, first.number + offset.number);
  }
  object_streams_.emplace(number, std::move(loaded));
  return kOk;
}

Result<PdfObject> PdfReader::ReadObjectFromObjectStream(int number, int64_t container) {
  if (!object_streams_.contains(container)) YELM_TRY(LoadObjectStream(container));
  const ObjectStream& members = object_streams_[container];
  const auto member = members.offsets.find(number);
  if (member == members.offsets.end()) return kBadDocument;
  ByteStream data(members.data);
  PdfTokenizer tokens(data, member->second);
  PdfObject object{ReadPdfText(data, tokens), number};
  if (!object.value) return kBadDocument;
  return object;
}

}  // namespace yelm
