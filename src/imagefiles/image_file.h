// The one door through which images are read from and written to files and memory.
#pragma once

#include <optional>
#include <string_view>

#include "core/containers.h"
#include "core/image.h"
#include "imagefiles/message_buffer.h"

namespace yelm {

enum class ImageFileType {
  kBmp = YELM_FILE_BMP,
  kJpeg = YELM_FILE_JPEG,
  kTiff = YELM_FILE_TIFF,
  kPnm = YELM_FILE_PNM,
  kPng = YELM_FILE_PNG,
  kPdf = YELM_FILE_PDF,  // this and the next are written by docout
  kXps = YELM_FILE_XPS,
  kJpegFullChroma = 99,
};

// The least room that the metadata text of a file is given.
inline constexpr int kMetadataWorkBytes = 5000;

struct ReadOptions {
  int page = 0;
  // Colour comes with three bytes a pixel when this is 3, else with four.
  int channels = 3;
  // The metadata text is shorter than this. Lines that do not fit are left out, but never the header lines.
  int metadata_capacity = kMetadataWorkBytes;
  // Is written also when the page does not exist.
  int* page_count = nullptr;
  MessageBuffer messages;
};

// Upright, and with at least 25 dpi.
struct LoadedImage {
  Image image;
  String metadata;
  bool turned = false;  // against how the file stores it
};

struct WriteOptions {
  int quality = 80;  // of JPEG files and of grey and colour TIFF pages
  std::string_view metadata;
  MessageBuffer messages;
};

std::optional<ImageFileType> DetectImageFileType(ByteSpan first_bytes);
std::optional<ImageFileType> ImageFileTypeFromExtension(std::string_view path);

Result<LoadedImage> ReadImageFile(const char* path, const ReadOptions& options = {});
Result<LoadedImage> ReadImageBuffer(ByteSpan bytes, const ReadOptions& options = {});
Result<int> CountImagesInFile(const char* path);

// A JPEG whose metadata does not convert is written without it, and the answer is kBadMetadata.
Status WriteImageFile(const char* path, ImageFileType type, ImageView image, const WriteOptions& options = {});
// Copies what fits. `length` receives the whole length, also when the answer is that it did not fit.
Status WriteImageBuffer(std::span<uint8_t> buffer, int& length, ImageFileType type, ImageView image,
                        const WriteOptions& options = {});
// The bytes that WriteImageBuffer would give.
Result<Bytes> EncodeImage(ImageFileType type, ImageView image, const WriteOptions& options = {});
// Adds a TIFF page or a PNM image, creating the file if need be. A failure leaves the file as it was.
Status AppendImageFile(const char* path, ImageFileType type, ImageView image, const WriteOptions& options = {});

// A BMP file as the image dumps have it: a colour one carries a grey palette too.
Status WriteDumpBmpFile(const char* path, ImageView image);

}  // namespace yelm
