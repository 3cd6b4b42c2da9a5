#include "zones/braq/braq_writer.h"

#include "core/arithmetic.h"
#include "core/platform.h"
#include "zones/braq/text_lines_json.h"
#include "zones/braq/xml_text.h"

namespace yelm {
namespace {

constexpr const char* kFieldConfidence = "@@@@H@CO";

// Where the pieces of a document go.
struct DocumentSink {
  std::FILE* file = nullptr;
  std::span<char> buffer = {};
  size_t used = 0;
  bool overflowed = false;

  void WriteTextToFileOrBuffer(const String& text) {
    if (file != nullptr) {
      overflowed |= std::fputs(text.c_str(), file) == EOF;
    } else if (used + text.size() >= buffer.size()) {
      overflowed = true;
    } else {
      CopyText(buffer.subspan(used), text);
      used += text.size();
    }
  }
};

String AttributeValue(std::string_view text) { return EscapeUnwritableBytes(EscapeXmlText(text, "\"&<>")); }

// At least two pixels long, unless the image's far edge forbids it.
Span EntryExtent(double first, double last, int image_length) {
  last = std::min(std::max(last, first + 1), image_length - 1.0);
  if (last == first) first = std::max(first - 1, 0.0);
  return {TruncToInt(first), TruncToInt(last)};
}

struct Entry {
  String text;
  String box;
};

Result<Entry> PrepareBRAQElement(std::string_view text, const Tetragon& corners, Size image) {
  String escaped = text.empty() ? "0" : EscapeXmlText(text, "<&");
  if (Count(escaped) > kMaxLineCharacters) return kBadText;
  // The one place where XML does not allow a bare ">".
  for (size_t at = 0; (at = escaped.find("]]>", at)) != escaped.npos;) escaped.replace(at + 2, 1, "&gt;");
  const Span x = EntryExtent(corners.top_left.x, corners.bottom_right.x, image.width);
  const Span y = EntryExtent(corners.top_left.y, corners.bottom_right.y, image.height);
  return Entry{EscapeUnwritableBytes(escaped), Format("[%d,%d-%d,%d]", x.first, y.first, x.last, y.last)};
}

Result<Vector<TextLineRecord>> SelectedLines(const BRAQSource& source) {
  TextLineList list;
  YELM_TRY(ParseTextLinesJson(source.text_lines_json, list).status());
  std::erase_if(list.Lines, [&](const TextLineRecord& line) {
    if (line.Type == TextLineType::kUnknown) return true;
    return line.Type == TextLineType::kHandPrint ? !source.hand_print : !source.machine_print;
  });
  return std::move(list.Lines);
}

Status WriteElements(std::span<const TextLineRecord> lines, Size image, DocumentSink& sink) {
  sink.WriteTextToFileOrBuffer("<Elements>\n");
  int id = 0;
  for (const TextLineRecord& line : lines) {
    for (const TextWord& word : line.Words) {
      YELM_ASSIGN(const Entry entry, PrepareBRAQElement(line.TextOf(word), word.Box, image));
      sink.WriteTextToFileOrBuffer(
          Format("<Elm id=\"%d\" pg=\"0\" rt=\"%s\">%s</Elm>\n", id++, entry.box.c_str(), entry.text.c_str()));
    }
  }
  sink.WriteTextToFileOrBuffer("</Elements>\n");
  return kOk;
}

Status WriteFields(std::span<const TextLineRecord> lines, Size image, DocumentSink& sink) {
  sink.WriteTextToFileOrBuffer("<Fields>\n");
  int id = 0;
  for (const TextLineRecord& line : lines) {
    if (line.Label.empty()) continue;
    YELM_ASSIGN(const Entry entry, PrepareBRAQElement(line.Text, line.Corners, image));
    sink.WriteTextToFileOrBuffer(Format("<Fld id=\"%d\" pg=\"0\" rt=\"%s\" lb=\"%s\" cf=\"%s\">%s</Fld>\n", id++,
                                        entry.box.c_str(), AttributeValue(line.Label).c_str(), kFieldConfidence,
                                        entry.text.c_str()));
  }
  sink.WriteTextToFileOrBuffer("</Fields>\n");
  return kOk;
}

Status WriteBRAQDocument(const BRAQSource& source, std::span<const TextLineRecord> lines, DocumentSink& sink) {
  const std::string_view image_name = source.image_path.substr(source.image_path.rfind('\\') + 1);
  sink.WriteTextToFileOrBuffer("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
  sink.WriteTextToFileOrBuffer("<Document npages=\"1\" version=\"2\" encrypted=\"false\">\n");
  sink.WriteTextToFileOrBuffer(
      Format("<Pages>\n<Pag id=\"0\" wd=\"%d\" ht=\"%d\"><Img vs=\"0\" im=\"%s\"/></Pag>\n</Pages>\n",
             source.image_size.width, source.image_size.height, AttributeValue(image_name).c_str()));
  sink.WriteTextToFileOrBuffer("<Metadata>\n</Metadata>\n");
  YELM_TRY(WriteElements(lines, source.image_size, sink));
  YELM_TRY(WriteFields(lines, source.image_size, sink));
  for (const char* tag : {"<Tables>\n", "</Tables>\n", "</Document>\n"}) sink.WriteTextToFileOrBuffer(tag);
  return kOk;
}

}  // namespace

Status WriteBRAQToBuffer(const BRAQSource& source, char* buffer, int& size) {
  YELM_ASSIGN(const Vector<TextLineRecord> lines, SelectedLines(source));
  DocumentSink sink{.buffer = std::span(buffer, std::max(size, 0))};
  if (size > 0) buffer[0] = '\0';
  YELM_TRY(WriteBRAQDocument(source, lines, sink));
  size = static_cast<int>(sink.used);
  return sink.overflowed ? kBufferTooSmall : kOk;
}

Status WriteBRAQToFile(const BRAQSource& source, const char* path) {
  // First, so that a malformed report does not empty a document that somebody has labelled.
  YELM_ASSIGN(const Vector<TextLineRecord> lines, SelectedLines(source));
  File file = OpenFile(path, "w");
  if (file == nullptr) return kCannotOpen;
  DocumentSink sink{.file = file.get()};
  YELM_TRY(WriteBRAQDocument(source, lines, sink));
  return sink.overflowed ? kWriteFailed : CloseWrittenFile(std::move(file));
}

Status WriteBRAQBesideImage(const BRAQSource& source) {
  const std::string_view name = FileNameOf(source.image_path);
  const size_t extension_length = name.size() - std::min(name.rfind('.'), name.size());
  const String stem(source.image_path.substr(0, source.image_path.size() - extension_length));
  return WriteBRAQToFile(source, (stem + ".braq").c_str());
}

}  // namespace yelm
