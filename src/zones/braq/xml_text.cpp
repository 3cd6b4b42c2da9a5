#include "zones/braq/xml_text.h"

#include <bit>
#include <charconv>

#include "core/text.h"

namespace yelm {
namespace {

struct Entity {
  char character;
  std::string_view name;
};

constexpr Entity kEntities[] = {{'&', "&amp;"}, {'"', "&quot;"}, {'\'', "&apos;"}, {'<', "&lt;"}, {'>', "&gt;"}};

// Also replaces the entities that earlier replacements complete.
String Decoded(std::string_view text, const Entity& entity) {
  String decoded;
  for (const char c : text) {
    decoded += c;
    if (decoded.ends_with(entity.name)) {
      decoded.resize(decoded.size() - entity.name.size());
      decoded += entity.character;
    }
  }
  return decoded;
}

constexpr std::string_view kReferenceStart = "&#x";
constexpr unsigned kControlPictures = 0x2400;

// The bytes of the character that the text starts with; 0 when it is a control or no character of XML.
size_t WritableLength(std::string_view text) {
  const auto lead = static_cast<uint8_t>(text.front());
  if (lead < 0x80) return lead >= ' ' ? 1 : 0;
  const size_t length = std::countl_one(lead);
  if (length < 2 || length > 4 || length > text.size()) return 0;
  unsigned code = lead & (0x7F >> length);
  for (const char next : text.substr(1, length - 1)) {
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  constexpr unsigned kLowestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool excluded = (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF;
  return code < kLowestOfLength[length] || excluded ? 0 : length;
}

// Moves `text` past a leading reference to a byte.
std::optional<char> TakeByteReference(std::string_view& text) {
  if (!text.starts_with(kReferenceStart)) return std::nullopt;
  const char* const end = text.data() + text.size();
  unsigned code = 0;
  const char* const semicolon = std::from_chars(text.data() + kReferenceStart.size(), end, code, 16).ptr;
  if (code > kControlPictures && code < kControlPictures + ' ') code -= kControlPictures;
  if (semicolon == end || *semicolon != ';' || code == 0 || code > UINT8_MAX) return std::nullopt;
  text.remove_prefix(semicolon + 1 - text.data());
  return static_cast<char>(code);
}

}  // namespace

String EscapeXmlText(std::string_view text, std::string_view characters) {
  String escaped;
  for (const char c : text) {
    const auto* entity = std::ranges::find(kEntities, c, &Entity::character);
    if (entity != std::end(kEntities) && Contains(characters, c)) {
      escaped += entity->name;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

String DecodeXmlEntities(std::string_view text) {
  String decoded(text);
  for (const Entity& entity : kEntities) decoded = Decoded(decoded, entity);
  return decoded;
}

String EscapeUnwritableBytes(std::string_view text) {
  String escaped;
  while (!text.empty()) {
    const size_t length = WritableLength(text);
    const unsigned byte = static_cast<uint8_t>(text.front());
    const bool forbidden = byte < ' ' && !Contains("\t\n\r", text.front());
    escaped +=
        length > 0 ? String(text.substr(0, length)) : Format("&#x%X;", forbidden ? kControlPictures + byte : byte);
    text.remove_prefix(std::max<size_t>(length, 1));
  }
  return escaped;
}

String DecodeUnwritableBytes(std::string_view text) {
  String decoded;
  while (!text.empty()) {
    const std::optional<char> byte = TakeByteReference(text);
    decoded += byte ? *byte : text.front();
    if (!byte) text.remove_prefix(1);
  }
  return decoded;
}

}  // namespace yelm
