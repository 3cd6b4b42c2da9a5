/*
 * Resolves keys to values in one table per type, each split by bag. Reads share Find, which tries
 * every suitable ending in a bag before it climbs to the parent, while plain writes go through Put
 * into exactly the bag given. Images differ: a write replaces the one that a read would find. A
 * bitonal page image also depends on an int mark beside it, which records that its polarity is
 * settled, so the two must be kept in step.
 */
#include "core/attribute_store.h"

#include <initializer_list>

namespace yelm {
namespace {

constexpr std::string_view kCurrentSideKey = "front_current_bag.Bool";
constexpr std::string_view kBitonalMarkKey = "Inverted.Bitonal.Image";
constexpr std::string_view kImageEnding = ".Image";

using Endings = std::initializer_list<std::string_view>;

constexpr auto kAnyValue = [](const auto& /*value*/) { return true; };

// The first acceptable value under the stem with one of the endings, in the bag or its parents.
template <typename Table, typename Accept = decltype(kAnyValue)>
auto Find(Table& table, Bag bag, std::string_view stem, Endings endings, Accept accept = kAnyValue)
    -> decltype(&table[0].begin()->second) {
  // The candidate keys are put together on the stack, so a lookup allocates nothing. A stem too
  // long for the array is cut here, but the length test below then skips every ending.
  char key[AttributeStore::kMaxKeyLength];
  stem.copy(key, sizeof key);
  for (;; bag = GetParentBag(bag)) {
    auto& entries = table[static_cast<int>(bag)];
    // The bag counts for more than the ending: "X.Bool" in an image bag wins over "X" in its side
    // bag.
    for (const std::string_view ending : endings) {
      if (stem.size() + ending.size() > sizeof key) continue;
      ending.copy(key + stem.size(), ending.size());
      const auto entry = entries.find(std::string_view(key, stem.size() + ending.size()));
      // A value that is not accepted does not end the search; later endings and parent bags still
      // get their turn.
      if (entry != entries.end() && accept(entry->second)) return &entry->second;
    }
    // The common bag is its own parent, so without this test a miss would loop for ever.
    if (bag == Bag::kCommon) return nullptr;
  }
}

template <typename Table, typename Value>
void Put(Table& table, Bag bag, std::string_view key, Value value) {
  if (key.size() > AttributeStore::kMaxKeyLength) return;
  table[static_cast<int>(bag)].insert_or_assign(String(key), std::move(value));
}

template <typename Table>
auto* FindImage(Table& images, Bag bag, std::string_view key) {
  // Makes "X" and "X.Image" name the same image. The key "Image" has no dot and stays whole.
  if (EndsWithNoCase(key, kImageEnding)) key.remove_suffix(kImageEnding.size());
  return Find(images, bag, key, {"", kImageEnding});
}

template <typename T, typename Stored>
std::optional<T> Optional(const Stored* value) {
  return value != nullptr ? std::optional<T>(*value) : std::nullopt;
}

// Covers the full stride, so the padding at the end of each row is inverted too.
void InvertInPlace(MutableImageView image) {
  for (int y = 0; y < image.height(); ++y) {
    for (uint8_t& byte : std::span(image.row(y), image.stride())) byte = ~byte;
  }
}

}  // namespace

// Returns at the first match, so only one word goes: "A.Int.Bool" becomes "A.Int".
std::string_view StripTypeWord(std::string_view key) {
  for (const std::string_view word : {".Int", ".Bool", ".Byte", ".Double", ".String", ".Str", ".Buffer"}) {
    if (EndsWithNoCase(key, word)) return key.substr(0, key.size() - word.size());
  }
  return key;
}

std::optional<int> AttributeStore::GetIntAttribute(Bag bag, std::string_view key) const {
  return Optional<int>(Find(ints_, bag, StripTypeWord(key), {"", ".Int", ".Bool"}));
}

std::optional<uint8_t> AttributeStore::GetByteAttribute(Bag bag, std::string_view key) const {
  // Without this test 300 would be cut to 44 by the conversion to a byte; instead the search goes
  // on to the next candidate.
  const auto fits = [](int value) { return value >= 0 && value <= 255; };
  return Optional<uint8_t>(Find(ints_, bag, StripTypeWord(key), {"", ".Byte"}, fits));
}

std::optional<double> AttributeStore::GetDoubleAttribute(Bag bag, std::string_view key) const {
  return Optional<double>(Find(doubles_, bag, StripTypeWord(key), {"", ".Double"}));
}

std::optional<std::string_view> AttributeStore::GetStringAttribute(Bag bag, std::string_view key) const {
  // Unlike the other reads, this one tries the typed endings first, so "X.String" wins over a bare
  // "X" in the same bag.
  return Optional<std::string_view>(Find(strings_, bag, StripTypeWord(key), {".String", ".Str", ""}));
}

void AttributeStore::SetIntAttribute(Bag bag, std::string_view key, int value) { Put(ints_, bag, key, value); }

void AttributeStore::SetDoubleAttribute(Bag bag, std::string_view key, double value) { Put(doubles_, bag, key, value); }

void AttributeStore::SetStringAttribute(Bag bag, std::string_view key, std::string_view text) {
  Put(strings_, bag, key, String(text));
}

const AttributeStore::Buffer* AttributeStore::FindBuffer(Bag bag, std::string_view key) const {
  return Find(buffers_, bag, StripTypeWord(key), {"", ".Buffer"});
}

void AttributeStore::StoreBuffer(Bag bag, std::string_view key, Buffer buffer) {
  Put(buffers_, bag, key, std::move(buffer));
}

Image* AttributeStore::GetImageAttribute(Bag bag, std::string_view key) {
  Image* image = FindImage(images_, bag, key);
  if (image != nullptr && image->is_bitonal() && key == kPageImageKey) {
    // The mark is what limits the inversion to one time; without it, each further read would flip
    // the pixels back.
    if (!IsNonZero(bag, kBitonalMarkKey)) InvertInPlace(*image);
    SetIntAttribute(bag, kBitonalMarkKey, 1);
  }
  return image;
}

const Image* AttributeStore::FindImageAttribute(Bag bag, std::string_view key) const {
  return FindImage(images_, bag, key);
}

void AttributeStore::SetImageAttribute(Bag bag, std::string_view key, Image image) {
  if (image.empty()) return;
  // Assigns into the stored object, so a pointer to it from an earlier read stays valid and sees
  // the new image.
  if (Image* stored = FindImage(images_, bag, key)) {
    *stored = std::move(image);
  } else {
    Put(images_, bag, key, std::move(image));
  }
}

void AttributeStore::SetPageImage(Face face, Image image) {
  // Without the mark, the next GetImageAttribute would invert an image that already has white as
  // 1.
  if (image.is_bitonal()) SetIntAttribute(GetImageBag(face), kBitonalMarkKey, 1);
  SetImageAttribute(GetImageBag(face), kPageImageKey, std::move(image));
}

Face AttributeStore::GetCurrentSide() const { return IsOn(Bag::kCommon, kCurrentSideKey) ? Face::kFront : Face::kBack; }

void AttributeStore::SetCurrentSide(Face face) {
  SetIntAttribute(Bag::kCommon, kCurrentSideKey, face == Face::kFront ? 1 : 0);
}

}  // namespace yelm
