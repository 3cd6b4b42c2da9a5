#include "core/export_guard.h"
#include "core/text.h"
#include "imagefiles/image_file.h"
#include "yelm/yelm.h"

using namespace yelm;

namespace {

template <typename Read>
Status ReadIntoRecord(Read read, ImageRecord& record, char* metadata, int metadata_capacity, int page,
                      int* page_count) {
  const std::span<char> text(metadata, metadata != nullptr ? std::max(metadata_capacity, 0) : 0);
  CopyText(text, "");
  record = {.channels = record.channels};
  const ReadOptions options{
      .page = page, .channels = record.channels, .metadata_capacity = Count(text), .page_count = page_count};
  YELM_ASSIGN(LoadedImage loaded, read(options));
  CopyText(text, loaded.metadata);
  record = std::move(loaded.image).Release();
  return kOk;
}

bool IsWritable(int file_type) { return file_type >= YELM_FILE_BMP && file_type <= YELM_FILE_PNG; }

WriteOptions OptionsOf(int quality, const char* metadata) {
  return {.quality = quality, .metadata = metadata != nullptr ? metadata : ""};
}

}  // namespace

int YELM_CALL YELM_ReadImageFromFile(const char* path, ImageRecord* image, char* metadata, int metadata_capacity,
                                     int page, int* page_count) {
  return Exported([&] {
    YELM_TRY(Required(path, image));
    const auto read = [&](const ReadOptions& options) { return ReadImageFile(path, options); };
    return ReadIntoRecord(read, *image, metadata, metadata_capacity, page, page_count);
  });
}

int YELM_CALL YELM_ReadImageFromBuffer(const void* bytes, int length, ImageRecord* image, char* metadata,
                                       int metadata_capacity, int page, int* page_count) {
  return Exported([&] {
    YELM_TRY(Required(bytes, image));
    const ByteSpan file(static_cast<const uint8_t*>(bytes), std::max(length, 0));
    const auto read = [&](const ReadOptions& options) { return ReadImageBuffer(file, options); };
    return ReadIntoRecord(read, *image, metadata, metadata_capacity, page, page_count);
  });
}

int YELM_CALL YELM_GetNumImages(const char* path, int* count) {
  return Exported([&] {
    YELM_TRY(Required(path, count));
    YELM_ASSIGN(*count, CountImagesInFile(path));
    return kOk;
  });
}

int YELM_CALL YELM_WriteImageToFile(const char* path, int file_type, int quality, const char* metadata,
                                    ImageRecord image) {
  return Exported([&] {
    if (!IsWritable(file_type)) return kUnsupported;
    YELM_ASSIGN(const ImageView page, Checked(image));
    YELM_TRY(Required(path));
    return WriteImageFile(path, ImageFileType{file_type}, page, OptionsOf(quality, metadata));
  });
}

int YELM_CALL YELM_WriteImageToBuffer(void* buffer, int* length, int file_type, int quality, const char* metadata,
                                      ImageRecord image) {
  return Exported([&] {
    if (!IsWritable(file_type)) return kUnsupported;
    YELM_ASSIGN(const ImageView page, Checked(image));
    YELM_TRY(Required(length));
    const std::span<uint8_t> room(static_cast<uint8_t*>(buffer), buffer != nullptr ? std::max(*length, 0) : 0);
    return WriteImageBuffer(room, *length, ImageFileType{file_type}, page, OptionsOf(quality, metadata));
  });
}

int YELM_CALL YELM_AppendImageToFile(const char* path, int file_type, int quality, const char* metadata,
                                     ImageRecord image) {
  return Exported([&] {
    if (file_type != YELM_FILE_TIFF) return kUnsupported;
    YELM_ASSIGN(const ImageView page, Checked(image));
    YELM_TRY(Required(path));
    return AppendImageFile(path, ImageFileType::kTiff, page, OptionsOf(quality, metadata));
  });
}
