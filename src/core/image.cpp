#include "core/image.h"

#include <cstring>
#include <new>
#include <utility>

#include "core/containers.h"
#include "core/platform.h"

namespace yelm {
namespace {

constexpr int kRowAlignment = 4;
constexpr int kMinPageSide = 24;

int64_t UsedRowBytes(int width, PixelFormat format) {
  return format == PixelFormat::kBitonal ? (int64_t{width} + 7) / 8 : int64_t{width} * ChannelsOf(format);
}

// Colour described by its 8 bits per sample is taken as colour.
Result<PixelFormat> FormatOf(int bits, int channels) {
  if (channels == 1 && bits == 1) return PixelFormat::kBitonal;
  if (channels == 1 && bits == 8) return PixelFormat::kGray;
  if (bits != 8 && bits != 24) return kBadPixelFormat;
  if (channels == 3) return PixelFormat::kBgr;
  if (channels == 4) return PixelFormat::kBgrx;
  return kBadPixelFormat;
}

uint8_t* AllocatePixels(size_t bytes, bool zeroed) {
  void* pixels = zeroed ? AllocateZeroedMemory(1, bytes) : AllocateMemory(bytes);
  if (InstalledMemoryPool() == nullptr) PreferLargePages(pixels, bytes);  // how a pool is paged is its owner's choice
  return static_cast<uint8_t*>(pixels);
}

// A fragmented pool may still have room for the rows one by one.
bool AllocateSingleRows(ImageRecord& storage, int height, size_t stride, bool zeroed) {
  storage.row_copy = static_cast<uint8_t**>(AllocateMemory(height * sizeof(uint8_t*)));
  if (storage.row_copy == nullptr) return false;
  for (int y = 0; y < height; ++y) {
    storage.rows[y] = storage.row_copy[y] = AllocatePixels(stride, zeroed);
    if (storage.rows[y] == nullptr) return false;
    ++storage.single_rows;
  }
  return true;
}

void CopyRows(ImageView source, MutableImageView target) {
  for (int y = 0; y < target.height(); ++y) std::memcpy(target.row(y), source.row(y), target.row_bytes());
}

// Where row `y` stands once the even rows are ahead of the odd ones.
int FieldPosition(int y, int height) { return y / 2 + (y % 2) * ((height + 1) / 2); }

}  // namespace

Image::Image(Size size, PixelFormat format, Resolution resolution, uint8_t fill, int min_stride) {
  Allocate(size, format, resolution, min_stride, fill == 0);
  if (fill != 0) FillImageRecord(*this, fill);
}

Image Image::Uninitialised(Size size, PixelFormat format, Resolution resolution) {
  Image image;
  image.Allocate(size, format, resolution, 0, false);
  for (int y = 0; y < image.height(); ++y) {
    std::memset(image.row(y) + image.stride() - kRowAlignment, image.is_bitonal() ? kWhite : 0, kRowAlignment);
  }
  return image;
}

Image& Image::operator=(Image&& other) noexcept {
  Image taken(std::move(other));
  Swap(taken);
  return *this;
}

Image::~Image() { FreeImageRecord(storage_); }

void Image::CropInPlace(const Rect& area) {
  std::memmove(storage_.rows, storage_.rows + area.top, area.height() * sizeof(uint8_t*));
  size_ = area.size();
  if (area.left == 0) return;
  const int64_t skipped = UsedRowBytes(area.left, format_);
  for (int y = 0; y < height(); ++y) std::memmove(row(y), row(y) + skipped, row_bytes());
}

ImageRecord Image::Release() && {
  ImageRecord record = AliasRecord(*this);
  record.block = storage_.block;
  record.row_copy = storage_.row_copy;
  record.single_rows = storage_.single_rows;
  storage_ = {};
  *this = Image();
  return record;
}

void Image::Allocate(Size size, PixelFormat format, Resolution resolution, int min_stride, bool zeroed) {
  format_ = format;
  resolution_ = resolution;
  if (size.width < 1 || size.height < 1) return;
  const int64_t least_stride = std::max<int64_t>(UsedRowBytes(size.width, format), min_stride);
  const size_t stride = (least_stride + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  if (stride > kMaxAllocationBytes / size.height) throw std::bad_alloc();

  storage_.rows = Allocator<uint8_t*>().allocate(size.height);
  storage_.block = AllocatePixels(stride * size.height, zeroed);
  if (storage_.block != nullptr) {
    for (int y = 0; y < size.height; ++y) storage_.rows[y] = storage_.block + y * stride;
  } else if (!AllocateSingleRows(storage_, size.height, stride, zeroed)) {
    FreeAndClearPointer(storage_.rows);
    FreeImageRecord(storage_);
    throw std::bad_alloc();
  }
  rows_ = storage_.rows;
  size_ = size;
  stride_ = static_cast<int>(stride);
}

void Image::Swap(Image& other) noexcept {
  std::swap<ImageView>(*this, other);
  std::swap(storage_, other.storage_);
}

Result<MutableImageView> Checked(const ImageRecord& record) {
  if (record.width < 1 || record.height < 1) return kInvalidParameter;
  if (record.rows == nullptr) return kNullPointer;
  YELM_ASSIGN(const PixelFormat format, FormatOf(record.bits, record.channels));
  if (UsedRowBytes(record.width, format) > record.stride) return kStrideTooSmall;
  if (int64_t{record.stride} * record.height > int64_t{kMaxAllocationBytes}) return kBadSize;
  if (std::find(record.rows, record.rows + record.height, nullptr) != record.rows + record.height) return kNullPointer;
  return MutableImageView(record.rows, {record.width, record.height}, record.stride, format,
                          {record.x_dpi, record.y_dpi});
}

ImageRecord AliasRecord(ImageView image) {
  return {.rows = const_cast<uint8_t**>(image.row_table()),
          .height = image.height(),
          .width = image.width(),
          .stride = image.stride(),
          .channels = image.channels(),
          .bits = image.bits(),
          .x_dpi = image.x_dpi(),
          .y_dpi = image.y_dpi()};
}

Result<Image> CreateImageRecord(int bits, int channels, Size size, Resolution resolution, int min_stride) {
  if (bits != 1 && bits != 8 && bits != 24) return kInvalidParameter;
  YELM_ASSIGN(const PixelFormat format, FormatOf(bits, channels));
  if (size.width < 1 || size.height < 1) return kInvalidParameter;
  return Image(size, format, resolution, kBlack, min_stride);
}

void ClearImageRecord(ImageRecord& record) {
  record.block = nullptr;
  record.row_copy = nullptr;
  record.rows = nullptr;
}

void FreeImageRecord(ImageRecord& record) {
  if (record.block == nullptr && record.row_copy == nullptr) return;
  FreeAndClearPointer(record.rows);
  if (record.block != nullptr) {
    FreeAndClearPointer(record.block);
    return;
  }
  for (int y = 0; y < record.single_rows; ++y) FreeMemory(record.row_copy[y]);
  FreeAndClearPointer(record.row_copy);
}

Status CheckImageRecordEmpty(const ImageRecord& record) {
  return record.block == nullptr && record.row_copy == nullptr && record.rows == nullptr ? kOk : kInvalidParameter;
}

Image CopyImageRecord(ImageView source) {
  Image copy = Image::Uninitialised(source.size(), source.format(), source.resolution());
  CopyRows(source, copy);
  return copy;
}

Image CreateImageLike(ImageView source, uint8_t fill) {
  return {source.size(), source.format(), source.resolution(), fill, source.stride()};
}

Status CopyImageRows(ImageView source, MutableImageView target) {
  if (source.size() != target.size() || source.format() != target.format() ||
      source.resolution() != target.resolution()) {
    return kInvalidParameter;
  }
  CopyRows(source, target);
  return kOk;
}

Image CopyImageRect(ImageView source, Rect area) {
  area = area.ClippedTo(source.bounds());
  if (area.empty()) return {{}, source.format(), source.resolution()};
  if (source.is_bitonal()) area.left &= ~7;
  Image copy = Image::Uninitialised(area.size(), source.format(), source.resolution());
  const int64_t skipped = UsedRowBytes(area.left, source.format());
  for (int y = 0; y < copy.height(); ++y)
    std::memcpy(copy.row(y), source.row(area.top + y) + skipped, copy.row_bytes());
  return copy;
}

void FillImageRecord(MutableImageView image, uint8_t byte) {
  for (int y = 0; y < image.height(); ++y) std::memset(image.row(y), byte, image.stride());
}

void SeparateRowFields(ImageRecord& record) {
  const Vector<uint8_t*> rows(record.rows, record.rows + record.height);
  for (int y = 0; y < record.height; ++y) record.rows[FieldPosition(y, record.height)] = rows[y];
  for (int32_t* halved : {&record.width, &record.height, &record.x_dpi, &record.y_dpi}) *halved /= 2;
  record.channels *= 2;
}

void InterleaveRowFields(ImageRecord& record) {
  for (int32_t* doubled : {&record.width, &record.height, &record.x_dpi, &record.y_dpi}) *doubled *= 2;
  record.channels /= 2;
  const Vector<uint8_t*> rows(record.rows, record.rows + record.height);
  for (int y = 0; y < record.height; ++y) record.rows[y] = rows[FieldPosition(y, record.height)];
}

Status CheckImageResolution(const YelmResolutionLimits& limits, Resolution resolution) {
  const Span accepted{limits.lowest_dpi, limits.highest_dpi};
  const bool valid = accepted.Contains(resolution.x) || accepted.Contains(resolution.y);
  return valid || limits.enforce != 1 ? kOk : kBadResolution;
}

Status CheckImageGeometry(const ImageRecord& record) {
  const Span accepted{kMinPageSide, kMaxImageSide};
  if (!accepted.Contains(record.width) || !accepted.Contains(record.height)) return kBadSize;
  return Checked(record).status();
}

Status CheckImageBuffer(const YelmResolutionLimits& limits, const ImageRecord& record) {
  YELM_TRY(CheckImageResolution(limits, {record.x_dpi, record.y_dpi}));
  return CheckImageGeometry(record);
}

}  // namespace yelm
