#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "core/containers.h"
#include "core/image.h"
#include "core/progress.h"
#include "core/text.h"

namespace yelm {

// A read that misses in an image bag goes on to the side bag, and from there to the common bag.
enum class Bag { kCommon, kFrontSide, kBackSide, kFrontImage, kBackImage };

// The two faces of a sheet.
enum class Face { kFront, kBack };
inline constexpr Face kFaces[] = {Face::kFront, Face::kBack};

// The faces that a call has.
constexpr std::span<const Face> FacesOf(bool duplex) { return std::span(kFaces).first(duplex ? 2 : 1); }

template <typename T>
struct PerFace {
  T front{};
  T back{};

  constexpr T& operator[](Face face) { return face == Face::kFront ? front : back; }
  constexpr const T& operator[](Face face) const { return face == Face::kFront ? front : back; }
};

constexpr Face Opposite(Face face) { return face == Face::kFront ? Face::kBack : Face::kFront; }
constexpr Bag GetSideBag(Face face) { return face == Face::kFront ? Bag::kFrontSide : Bag::kBackSide; }
constexpr Bag GetImageBag(Face face) { return face == Face::kFront ? Bag::kFrontImage : Bag::kBackImage; }
constexpr Bag GetParentBag(Bag bag) {
  return bag == Bag::kFrontImage ? Bag::kFrontSide : bag == Bag::kBackImage ? Bag::kBackSide : Bag::kCommon;
}

inline constexpr std::string_view kPageImageKey = "Image";

// Carries the settings, images and results of one page call between the frame and the modules.
//
// Keys ignore case. A read drops the type word that its key ends with (".Int", ".Bool", ".Double" and so on) and tries
// the stem with each ending that suits the type read. A write goes to the given bag, under the key as it stands.
class AttributeStore {
 public:
  // Nothing reads a longer key, so writing one has no effect.
  static constexpr size_t kMaxKeyLength = 99;

  std::optional<int> GetIntAttribute(Bag bag, std::string_view key) const;
  // Reads the ints too, passing over those outside 0 to 255.
  std::optional<uint8_t> GetByteAttribute(Bag bag, std::string_view key) const;
  std::optional<double> GetDoubleAttribute(Bag bag, std::string_view key) const;
  // Valid until the key is written again.
  std::optional<std::string_view> GetStringAttribute(Bag bag, std::string_view key) const;
  // Whether an int is there and exactly 1, or there and not 0.
  bool IsOn(Bag bag, std::string_view key) const { return GetIntAttribute(bag, key) == 1; }
  bool IsNonZero(Bag bag, std::string_view key) const { return GetIntAttribute(bag, key).value_or(0) != 0; }

  void SetIntAttribute(Bag bag, std::string_view key, int value);
  void SetDoubleAttribute(Bag bag, std::string_view key, double value);
  void SetStringAttribute(Bag bag, std::string_view key, std::string_view text);

  // A buffer holds a record of any type, which no settings text can reach. Null when absent or of another type.
  template <typename T>
  const T* GetBufferAttribute(Bag bag, std::string_view key) const {
    const Buffer* buffer = FindBuffer(bag, key);
    return buffer != nullptr && buffer->type == &kTypeTag<T> ? static_cast<const T*>(buffer->value.get()) : nullptr;
  }
  template <typename T>
  void SetBufferAttribute(Bag bag, std::string_view key, T value) {
    StoreBuffer(bag, key, {&kTypeTag<T>, std::allocate_shared<T>(Allocator<T>(), std::move(value))});
  }

  // The stored image itself, to be read, changed or assigned to; null when absent. The first read of a bitonal page
  // that nobody has marked inverts it, because scanners deliver black as 1.
  Image* GetImageAttribute(Bag bag, std::string_view key);
  // Without that inversion.
  const Image* FindImageAttribute(Bag bag, std::string_view key) const;
  // Replaces the image where a read finds it, which may be a parent bag. Views of the old pixels die. An empty image
  // is not stored.
  void SetImageAttribute(Bag bag, std::string_view key, Image image);
  // Stores the page image of a face; a bitonal one is marked as having white as 1.
  void SetPageImage(Face face, Image image);

  // The face that the modules are working on; the back until one is set.
  Face GetCurrentSide() const;
  void SetCurrentSide(Face face);
  Bag side_bag() const { return GetSideBag(GetCurrentSide()); }
  Bag image_bag() const { return GetImageBag(GetCurrentSide()); }

  const CallerHooks& hooks() const { return hooks_; }
  void set_hooks(const CallerHooks& hooks) { hooks_ = hooks; }

 private:
  template <typename T>
  static constexpr char kTypeTag = 0;

  struct Buffer {
    const char* type = nullptr;
    std::shared_ptr<const void> value;
  };

  struct KeyOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
      return a.size() != b.size() ? a.size() < b.size() : CompareTextNoCase(a, b) < 0;
    }
  };

  template <typename T>
  using Table = std::array<Map<String, T, KeyOrder>, 5>;

  const Buffer* FindBuffer(Bag bag, std::string_view key) const;
  void StoreBuffer(Bag bag, std::string_view key, Buffer buffer);

  Table<int> ints_;
  Table<double> doubles_;
  Table<String> strings_;
  Table<Buffer> buffers_;
  Table<Image> images_;
  CallerHooks hooks_;
};

// The key without the one type word that it ends with.
std::string_view StripTypeWord(std::string_view key);

}  // namespace yelm
