#include "zones/braq/text_lines_json.h"

#include <charconv>

#include "core/settings_reader.h"
#include "core/text.h"
#include "networks/network_tables.h"

namespace yelm {
namespace {

constexpr int kMaxReportedLabelLength = 32;
constexpr double kSuppliedScore = 100;
constexpr std::string_view kCornerNames[] = {"TL", "TR", "BL", "BR"};

// Walks forward through a report from key to key.
class JsonCursor {
 public:
  explicit JsonCursor(std::string_view text) : rest_(text) {}

  size_t remaining() const { return rest_.size(); }

  Status SkipPast(std::string_view marker) {
    const size_t position = rest_.find(marker);
    if (position == rest_.npos) return kBadText;
    rest_.remove_prefix(position + marker.size());
    return kOk;
  }

  Result<int> IntAfter(std::string_view key) {
    YELM_TRY(SkipPast(key));
    const std::optional<int> value = ScanInt(rest_);
    if (!value) return kBadText;
    return *value;
  }

  Result<String> TextAfter(std::string_view key) {
    YELM_TRY(SkipPast(key));
    YELM_TRY(SkipPast("\""));
    String text;
    while (!rest_.empty() && rest_.front() != '"') text += TakeCharacter();
    YELM_TRY(SkipPast("\""));
    return text;
  }

  // The length decides where this text ends, so a writer need not have escaped its quotes.
  Result<String> CountedTextAfter(std::string_view key, int length) {
    YELM_TRY(SkipPast(key));
    YELM_TRY(SkipPast("\""));
    String text;
    while (Count(text) < length && !rest_.empty()) text += TakeCharacter();
    if (!Accept("\"")) return kBadText;
    return text;
  }

  // These take a member only when it comes next.
  bool Member(std::string_view name, double& value) {
    const std::optional<double> number = AcceptName(name) ? ScanDouble(rest_) : std::nullopt;
    if (number) value = std::clamp(*number, kBounded.lowest, kBounded.highest);
    return number.has_value();
  }

  bool Member(std::string_view name, String& value) {
    if (!AcceptName(name)) return false;
    Result<String> text = TextAfter("");
    const bool found = text.ok();
    if (found) value = *std::move(text);
    return found;
  }

  bool Corners(Tetragon& corners) {
    for (int i = 0; i < Count(kCorners); ++i) {
      Point& corner = corners.*kCorners[i];
      if (!Member(String(kCornerNames[i]) + 'x', corner.x) || !Member(String(kCornerNames[i]) + 'y', corner.y)) {
        return false;
      }
    }
    return true;
  }

 private:
  bool Accept(std::string_view literal) {
    if (!rest_.starts_with(literal)) return false;
    rest_.remove_prefix(literal.size());
    return true;
  }

  bool AcceptName(std::string_view name) {
    while (!rest_.empty() && (IsSpace(rest_.front()) || rest_.front() == ',')) rest_.remove_prefix(1);
    return Accept("\"") && Accept(name) && Accept("\":");
  }

  char TakeByte() {
    const char byte = rest_.front();
    rest_.remove_prefix(1);
    return byte;
  }

  char TakeCharacter() {
    const char first = TakeByte();
    if (first != '\\' || rest_.empty()) return first;
    const char escape = TakeByte();
    if (const size_t control = std::string_view("btnfr").find(escape); control != rest_.npos)
      return "\b\t\n\f\r"[control];
    constexpr size_t kHexDigits = 4;
    if (escape != 'u' || rest_.size() < kHexDigits) return escape;
    uint16_t code = 0;
    if (std::from_chars(rest_.data(), rest_.data() + kHexDigits, code, 16).ptr != rest_.data() + kHexDigits)
      return escape;
    rest_.remove_prefix(kHexDigits);
    return code >= 1 && code <= UINT8_MAX ? static_cast<char>(code) : '?';
  }

  std::string_view rest_;
};

// Members after the first unexpected one keep their defaults.
Status ParseLineHead(JsonCursor& json, TextLineRecord& line) {
  YELM_TRY(json.SkipPast("Index\":"));
  if (!json.IntAfter("").ok()) return kOk;
  String type;
  double inverted = 0;
  if (json.Member("Type", type) && json.Member("Inverted", inverted)) json.Corners(line.Corners);
  std::ranges::transform(type, type.begin(), ToUpper);
  line.Type = TextLineTypeNamed(type).value_or(TextLineType::kUnknown);
  line.Inverted = inverted != 0;
  return kOk;
}

Result<int> NetworkIndexIgnoringCase(std::string_view name) {
  for (int index = 0; index < Count(NetworkNameTable); ++index) {
    if (CompareTextNoCase(NetworkNameTable[index], name) == 0) return index;
  }
  return kBadText;
}

// A word's own text is not taken: words follow each other in the line's text, with blanks between them.
Status ParseWords(JsonCursor& json, TextLineRecord& line) {
  if (!json.SkipPast("Num Words\":").ok()) return kOk;
  YELM_ASSIGN(const int count, json.IntAfter(""));
  if (count < 0) return kBadText;
  YELM_TRY(json.SkipPast("Words\":"));
  const int text_length = Count(line.Text);
  int offset = 0;
  for (int i = 0; i < count; ++i) {
    TextWord word{.TextOffset = offset};
    double length = 0;
    YELM_TRY(json.SkipPast("{"));
    if (!json.Corners(word.Box) || !json.Member("Length", length) || length < 0) return kBadText;
    word.Length = std::min(static_cast<int>(length), text_length - offset);
    YELM_TRY(json.TextAfter("\"Word\":").status());
    YELM_TRY(json.SkipPast("}"));
    if (i < kMaxLineWords) line.Words.push_back(word);
    offset = std::min(offset + word.Length + 1, text_length);
    while (offset < text_length && line.Text[offset] == ' ') ++offset;
  }
  return kOk;
}

Result<TextLineRecord> ParseLine(JsonCursor& json) {
  TextLineRecord line;
  YELM_TRY(ParseLineHead(json, line));
  YELM_ASSIGN(const String label, json.TextAfter("Label\":"));
  line.Label = label.substr(0, kMaxReportedLabelLength);
  YELM_ASSIGN(const String network, json.TextAfter("OCR_System\":"));
  YELM_ASSIGN(line.NetworkIndex, NetworkIndexIgnoringCase(network));
  YELM_ASSIGN(const String field_template, json.TextAfter("OCR_Template\":"));
  line.FieldTemplate = field_template.substr(0, kMaxFieldTemplateLength);

  YELM_ASSIGN(const int length, json.IntAfter("OCR Length\":"));
  if (length < 0) return kBadText;
  YELM_ASSIGN(line.Text, json.CountedTextAfter("OCR Data\":", length));
  if (length > kMaxLineCharacters) line.Text.erase(kMaxLineCharacters - 1, length - kMaxLineCharacters);
  line.CharScores.assign(line.Text.size(), kSuppliedScore);
  line.CharBoxes.assign(line.Text.size(), line.Corners);

  YELM_TRY(ParseWords(json, line));
  YELM_TRY(json.SkipPast("}"));
  return line;
}

}  // namespace

Result<size_t> ParseTextLinesJson(std::string_view json, TextLineList& list) {
  JsonCursor cursor(json);
  if (!cursor.SkipPast("Text Lines\":").ok()) return size_t{0};
  YELM_ASSIGN(const int count, cursor.IntAfter("Num\":"));
  if (count < 0) return kBadText;
  for (int i = 0; i < count; ++i) {
    YELM_ASSIGN(TextLineRecord line, ParseLine(cursor));
    list.Lines.push_back(std::move(line));
  }
  YELM_TRY(cursor.SkipPast("}"));
  return json.size() - cursor.remaining();
}

}  // namespace yelm
