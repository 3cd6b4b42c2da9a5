/*
 * Turns tag directories into a text of labelled lines, and such a text back into directories.
 * Reading walks the entries, adds a line for those that the label table knows, notes orientation
 * and resolution apart, and follows the EXIF and GPS pointers. Writing goes through the table
 * instead, looks up each label in the text and parses what follows it. MetadataText guards the
 * capacity: a line that does not fit is left out whole.
 */
#include "imagefiles/tags/metadata_text.h"

#include "core/arithmetic.h"

namespace yelm {
namespace {

constexpr std::string_view kVersionLine = "Metadata Version 1.0:\n";
constexpr std::string_view kUncheckedLabel = "Do Not Check: ";
constexpr int kHeaderBytes = Count(kVersionLine) + Count(kUncheckedLabel) + 1;

constexpr uint16_t kOrientationTag = 274;
constexpr uint16_t kXResolutionTag = 282;
constexpr uint16_t kYResolutionTag = 283;
constexpr uint16_t kResolutionUnitTag = 296;
constexpr uint16_t kUniqueImageIdTag = 42016;

// A line feed in a value would start a line of the file's own choosing.
String FormatCharacters(ByteSpan value) {
  String text(AsText(value).substr(0, AsText(value).find('\0')));
  std::ranges::replace(text, '\n', ' ');
  return text;
}

String FormatNumbers(ByteSpan value, FieldType type, ByteOrder order) {
  FieldReader fields(value, order);
  const int width = BytesPerNumber(type);
  String text;
  for (int i = 0; i < Count(value) / width; ++i) {
    // The numbers 72, 1, 300, 1 of two rationals become "72/1, 300/1".
    if (i > 0) text += IsRational(type) && i % 2 == 1 ? "/" : ", ";
    const auto number = static_cast<uint32_t>(fields.Number(width));
    text += type == FieldType::kSignedRational ? Format("%d", static_cast<int32_t>(number)) : Format("%u", number);
  }
  return text;
}

void NoteLayoutTag(const IfdReader& reader, const IfdEntry& entry, LayoutTags& layout) {
  if (entry.type == FieldType::kShort) {
    // The first orientation met is kept, while later resolutions replace earlier ones.
    if (entry.tag == kOrientationTag && !layout.orientation) layout.orientation = reader.Number(entry);
    if (entry.tag == kResolutionUnitTag) layout.resolution_unit = reader.Number(entry);
  } else if (entry.type == FieldType::kRational && (entry.tag == kXResolutionTag || entry.tag == kYResolutionTag)) {
    const double denominator = reader.Number(entry, 1);
    // Leaves the resolution unset. An entry without values reads as 0 and ends here too.
    if (denominator == 0) return;
    (entry.tag == kXResolutionTag ? layout.x_resolution : layout.y_resolution) = reader.Number(entry) / denominator;
  }
}

struct DirectoryWalk {
  MetadataText& text;
  const IfdReader& reader;
  LayoutTags layout = {};
  Vector<uint32_t> visited = {};
  bool exif_followed = false;
  bool gps_followed = false;

  void Visit(uint32_t directory) {
    if (directory == 0 || std::ranges::count(visited, directory) > 0) return;
    visited.push_back(directory);
    for (const IfdEntry& entry : reader.Entries(directory)) {
      NoteLayoutTag(reader, entry, layout);
      AppendTagLine(text, reader, entry);
      if (!IsDirectoryPointer(entry)) continue;
      // Each kind of pointer is followed once in the whole walk, so at most three directories are
      // visited and the recursion stays shallow.
      if (!std::exchange(entry.tag == kExifPointerTag ? exif_followed : gps_followed, true))
        Visit(reader.Number(entry));
    }
  }
};

Bytes ParseCharacters(std::string_view line, const MetadataLabel& known) {
  Bytes value(line.begin(), line.end());
  // The extra byte is for the terminating null. A tag with a higher least count is filled up to
  // that.
  value.resize(std::max(Count(line) + 1, known.count.first));
  return value;
}

// Every run of digits is a number, whatever stands between them.
Bytes ParseNumbers(std::string_view line, FieldType type, ByteOrder order) {
  FieldWriter numbers(order);
  for (size_t i = 0; i < line.size(); ++i) {
    if (!IsDigit(line[i])) continue;
    const bool negative = type == FieldType::kSignedRational && i > 0 && line[i - 1] == '-';
    uint32_t number = 0;
    // Stops on the character after the digits, which the outer loop then skips. If that is a
    // minus, line[i - 1] still sees it.
    for (; i < line.size() && IsDigit(line[i]); ++i) number = number * 10 + (line[i] - '0');
    // Negative numbers are stored in two's complement: -5 becomes 4294967291.
    numbers.Number(negative ? 0 - number : number, BytesPerNumber(type));
  }
  Bytes value = numbers.bytes();
  // Drops a numerator without a denominator: "72/1, 5" keeps 8 of its 12 bytes.
  value.resize(value.size() - value.size() % BytesPerValue(type));
  return value;
}

}  // namespace

int MetadataText::room() const {
  // The 1 keeps the text shorter than its capacity, and the header's 37 bytes are held back until
  // it is added: an empty text of capacity 5000 has room for 4962.
  return std::max(SaturateToInt(int64_t{capacity_} - 1 - Count(text_) - (has_header_ ? 0 : kHeaderBytes)), 0);
}

void MetadataText::AppendLine(std::string_view line) {
  if (Count(line) <= room()) text_ += line;
}

void MetadataText::AppendMetadataHeader() {
  // Setting the flag first frees the room held back, which the two lines then use.
  if (std::exchange(has_header_, true)) return;
  AppendLine(kVersionLine);
  AppendLine(String(kUncheckedLabel) + '\n');
}

bool IsDirectoryPointer(const IfdEntry& entry) {
  return (entry.tag == kExifPointerTag || entry.tag == kGpsPointerTag) &&
         (entry.type == FieldType::kLong || entry.type == FieldType::kDirectory);
}

void AppendTagLine(MetadataText& text, const IfdReader& reader, const IfdEntry& entry) {
  const auto labels = MetadataLabelTable();
  const auto known = std::ranges::find(labels, entry.tag, &MetadataLabel::tag);
  if (known == labels.end() || known->type != entry.type) return;
  if (entry.tag == kUniqueImageIdTag && int64_t{entry.count} != known->count.first) return;

  const bool characters = entry.type == FieldType::kAscii;
  // The first text with a label wins. Number lines may repeat, and GetMetadataValue then finds the
  // earliest.
  if (characters && Contains(text.text(), known->label)) return;
  // Spares reading and formatting a value that has no chance: a number takes at least a digit and a separator.
  if (int64_t{entry.count} * (characters ? 1 : 3) > text.room()) return;
  const std::optional<Bytes> value = reader.Value(entry);
  if (!value) return;
  const String formatted = characters ? FormatCharacters(*value) : FormatNumbers(*value, entry.type, reader.order());
  text.AppendLine(String(known->label) + formatted + '\n');
}

LayoutTags AppendIfdToMetadataText(MetadataText& text, const IfdReader& reader, uint32_t directory) {
  DirectoryWalk walk{text, reader};
  walk.Visit(directory);
  return walk.layout;
}

Result<IfdBlock> BuildIfdFromMetadataText(std::string_view text, TagDirectory directory, ByteOrder order) {
  const bool checking = !Contains(text, kUncheckedLabel);
  IfdBlock block(order);
  // The table rises within a directory, so the fields are added in the order that IfdBlock needs.
  for (const MetadataLabel& known : MetadataLabelTable()) {
    if (known.directory != directory || known.count == kNeverWritten) continue;
    const std::optional<MetadataValue> line = GetMetadataValue(text, known.label);
    if (!line) continue;
    // Without a line feed the value may have been cut short.
    if (!line->terminated) return kBadMetadata;
    Bytes value = known.type == FieldType::kAscii ? ParseCharacters(line->text, known)
                                                  : ParseNumbers(line->text, known.type, order);
    // A text with the unchecked label keeps its counts of values; any other must satisfy the
    // table.
    if (checking && !known.count.Contains(Count(value) / BytesPerValue(known.type))) return kBadMetadata;
    block.Add(known.tag, known.type, std::move(value));
  }
  return block;
}

std::optional<MetadataValue> GetMetadataValue(std::string_view text, std::string_view label) {
  const size_t start = text.find(label);
  if (start == text.npos) return std::nullopt;
  const std::string_view rest = text.substr(start + label.size());
  const size_t end = rest.find('\n');
  return MetadataValue{rest.substr(0, end), end != rest.npos};
}

}  // namespace yelm
