#pragma once

#include <array>
#include <cstdint>

#include "core/geometry.h"
#include "core/status.h"
#include "yelm/yelm.h"

namespace yelm {

enum class PixelFormat {
  kBitonal,  // eight pixels a byte, leftmost in the highest bit; a set bit is white
  kGray,
  kBgr,
  kBgrx,  // a spare fourth byte
};

constexpr int ChannelsOf(PixelFormat format) {
  return format == PixelFormat::kBgrx ? 4 : format == PixelFormat::kBgr ? 3 : 1;
}
constexpr int BitsOf(PixelFormat format) {
  return format == PixelFormat::kBitonal ? 1 : format == PixelFormat::kGray ? 8 : 24;
}

// Dots per inch.
struct Resolution {
  int x = 0;
  int y = 0;

  bool operator==(const Resolution&) const = default;
};

// A colour in the order of a pixel's bytes.
using Bgr = std::array<uint8_t, 3>;
inline constexpr int kBlue = 0;
inline constexpr int kGreen = 1;
inline constexpr int kRed = 2;

// Bytes that fill a row of any format.
inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kWhite = 255;
// The fourth byte of a four-channel pixel that hides nothing behind it.
inline constexpr uint8_t kOpaque = 255;
// A grey level of this or more is white in a bitonal image.
inline constexpr uint8_t kBitonalThreshold = 128;

// Run lists and components keep their coordinates in 16 bits.
inline constexpr int kMaxImageSide = 32767;

constexpr uint8_t PixelBit(int x) { return static_cast<uint8_t>(0x80 >> (x & 7)); }
constexpr bool IsBlack(const uint8_t* bitonal_row, int x) { return (bitonal_row[x >> 3] & PixelBit(x)) == 0; }
constexpr void SetBlack(uint8_t* bitonal_row, int x) { bitonal_row[x >> 3] &= static_cast<uint8_t>(~PixelBit(x)); }
constexpr void SetWhite(uint8_t* bitonal_row, int x) { bitonal_row[x >> 3] |= PixelBit(x); }

// Borrows pixels for reading. Rows need not follow each other in memory, and only row_bytes() of each carry pixels.
class ImageView {
 public:
  ImageView() = default;
  ImageView(uint8_t* const* rows, Size size, int stride, PixelFormat format, Resolution resolution)
      : rows_(rows), size_(size), stride_(stride), format_(format), resolution_(resolution) {}

  bool empty() const { return size_.width == 0 || size_.height == 0; }
  int width() const { return size_.width; }
  int height() const { return size_.height; }
  Size size() const { return size_; }
  Rect bounds() const { return BoundsOf(size_); }
  Resolution resolution() const { return resolution_; }
  int x_dpi() const { return resolution_.x; }
  int y_dpi() const { return resolution_.y; }

  PixelFormat format() const { return format_; }
  bool is_bitonal() const { return format_ == PixelFormat::kBitonal; }
  bool is_gray() const { return format_ == PixelFormat::kGray; }
  bool is_color() const { return channels() > 1; }
  int bits() const { return BitsOf(format_); }
  // Also the bytes of a pixel, unless the image is bitonal.
  int channels() const { return ChannelsOf(format_); }

  int stride() const { return stride_; }
  int row_bytes() const { return is_bitonal() ? (width() + 7) / 8 : width() * channels(); }
  const uint8_t* row(int y) const { return rows_[y]; }
  const uint8_t* const* row_table() const { return rows_; }
  // Not for bitonal images.
  const uint8_t* pixel(int x, int y) const { return rows_[y] + static_cast<ptrdiff_t>(x) * channels(); }

  // Some of the rows, which must exist, as an image of their own.
  ImageView Rows(Span rows) const {
    return {rows_ + rows.first, {width(), rows.length()}, stride_, format_, resolution_};
  }

 protected:
  uint8_t* const* rows_ = nullptr;
  Size size_;
  int stride_ = 0;
  PixelFormat format_ = PixelFormat::kGray;
  Resolution resolution_;
};

// Borrows pixels for writing.
class MutableImageView : public ImageView {
 public:
  using ImageView::ImageView;

  uint8_t* row(int y) const { return rows_[y]; }
  uint8_t* pixel(int x, int y) const { return rows_[y] + static_cast<ptrdiff_t>(x) * channels(); }
  MutableImageView Rows(Span rows) const {
    return {rows_ + rows.first, {width(), rows.length()}, stride_, format_, resolution_};
  }
};

// Owns pixels, and is passed wherever a view is wanted. The stride is a multiple of 4. A side under 1 gives an empty
// image; a size that cannot be had throws std::bad_alloc.
class Image : public MutableImageView {
 public:
  Image() = default;
  // Every byte of every row starts as `fill`.
  Image(Size size, PixelFormat format, Resolution resolution, uint8_t fill = kBlack, int min_stride = 0);
  // For a result whose every pixel is about to be written. The padding of its rows is defined.
  static Image Uninitialised(Size size, PixelFormat format, Resolution resolution);

  Image(Image&& other) noexcept { Swap(other); }
  Image& operator=(Image&& other) noexcept;
  ~Image();

  void set_resolution(Resolution resolution) { resolution_ = resolution; }
  // Keeps only `area`, without allocating. It must lie inside and, in a bitonal image, start on a byte.
  void CropInPlace(const Rect& area);
  // Hands the pixels over to a caller of the library, who frees them with FreeImageRecord.
  ImageRecord Release() &&;

 private:
  void Allocate(Size size, PixelFormat format, Resolution resolution, int min_stride, bool zeroed);
  void Swap(Image& other) noexcept;

  ImageRecord storage_{};  // only its four storage fields
};

// A caller's record as a view, or why its rows cannot be walked safely.
Result<MutableImageView> Checked(const ImageRecord& record);
// Describes borrowed pixels as a record that owns nothing.
ImageRecord AliasRecord(ImageView image);

// Creates an image from numbers that come from outside.
Result<Image> CreateImageRecord(int bits, int channels, Size size, Resolution resolution, int min_stride = 0);
void ClearImageRecord(ImageRecord& record);
void FreeImageRecord(ImageRecord& record);
Status CheckImageRecordEmpty(const ImageRecord& record);

Image CopyImageRecord(ImageView source);
Image CreateImageLike(ImageView source, uint8_t fill = kBlack);
// The two must agree in size, format and resolution.
Status CopyImageRows(ImageView source, MutableImageView target);
// The part of `area` that lies inside. In a bitonal image the left edge first moves back to a multiple of 8.
Image CopyImageRect(ImageView source, Rect area);
void FillImageRecord(MutableImageView image, uint8_t byte);

// Moves the even rows ahead of the odd ones and describes the pixels as an image of half the size and resolution with
// twice the channels; the second operation undoes that.
void SeparateRowFields(ImageRecord& record);
void InterleaveRowFields(ImageRecord& record);

// The tests that a page must pass before it is processed. One resolution within the limits is enough.
Status CheckImageResolution(const YelmResolutionLimits& limits, Resolution resolution);
Status CheckImageGeometry(const ImageRecord& record);
Status CheckImageBuffer(const YelmResolutionLimits& limits, const ImageRecord& record);

}  // namespace yelm
