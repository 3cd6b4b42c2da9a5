#include "zones/braq/xml_text.h"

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

}  // namespace yelm
