/*
 * Carries images and metadata across the C boundary, where each entry point runs its work inside
 * Exported and returns an int code. The two readers differ only in the source they pass to one
 * shared routine, which empties the caller's outputs before it reads. The writers check the file
 * type, then the image, and split between the PDF and XPS writers and the ordinary image writers.
 * The last entry point turns photo metadata into operation tokens appended to the caller's string.
 */
#include <cstring>

#include "core/export_guard.h"
#include "core/text.h"
#include "docout/document_output.h"
#include "frame/operations/tokens.h"
#include "imagefiles/image_file.h"
#include "imagefiles/tags/metadata_text.h"
#include "yelm/yelm.h"

using namespace yelm;

namespace {

// The source is passed in as a callable, so nothing is read until the outputs have been emptied. A
// null metadata pointer or a negative capacity gives an empty span, which makes the text optional.
template <typename Read>
Status ReadIntoRecord(Read read, ImageRecord& record, char* metadata, int metadata_capacity, int page,
                      int* page_count) {
  const std::span<char> text(metadata, metadata != nullptr ? std::max(metadata_capacity, 0) : 0);
  CopyText(text, "");
  // The record is input and output at once: channels carries the caller's request and survives,
  // while the other fields are reset. A failed read therefore leaves neither old metadata nor an
  // old image description behind.
  record = {.channels = record.channels};
  const ReadOptions options{
      .page = page, .channels = record.channels, .metadata_capacity = Count(text), .page_count = page_count};
  YELM_ASSIGN(LoadedImage loaded, read(options));
  CopyText(text, loaded.metadata);
  // Release gives the pixels up to the plain record, so from here on the caller owns them.
  record = std::move(loaded.image).Release();
  return kOk;
}

// A range test, so it holds only while the writable types are numbered without gaps from BMP to
// XPS.
bool IsWritable(int file_type) { return file_type >= YELM_FILE_BMP && file_type <= YELM_FILE_XPS; }
bool IsDocument(int file_type) { return file_type == YELM_FILE_PDF || file_type == YELM_FILE_XPS; }

// Whatever is not XPS is written as PDF, so callers have to test IsDocument first.
Status WriteDocument(int file_type, ImageView page, int quality, const DocumentTarget& target) {
  if (file_type == YELM_FILE_XPS) return WriteImageToXps(page, quality, target);
  return WriteImageToPdf({.image = page, .options = {.jpegQuality = quality}, .target = target});
}

WriteOptions OptionsOf(int quality, const char* metadata) {
  return {.quality = quality, .metadata = metadata != nullptr ? metadata : ""};
}

// The value comes from a photo. It must not become a token or a token's argument, not even with the underscores of the
// tokens on either side.
String DeviceToken(std::string_view token, std::string_view metadata, std::string_view label) {
  const std::optional<MetadataValue> line = GetMetadataValue(metadata, label);
  if (!line || !line->terminated) return {};
  String value(DeviceName(line->text));
  // Brackets go before the name check, because one in the middle of a token name would hide that
  // name from SpellsTokenName and then vanish.
  std::erase_if(value, [](char c) { return Contains("<>[]{}", c); });
  return SpellsTokenName(value) ? String() : String(token) + value;
}

// The metadata holds a fraction. For example, 350/10 becomes 35 and is printed eight characters
// wide as "  35.000". A line without a slash, or with a zero or negative denominator, gives no
// token.
String FocalLengthToken(std::string_view metadata) {
  const std::optional<MetadataValue> line = GetMetadataValue(metadata, "Lens Focal Length: ");
  if (!line || !line->terminated || !Contains(line->text, '/')) return {};
  // Held as a double so that the division keeps its fraction: 55/10 gives 5.5, not 5.
  const double denominator = LeadingInt(line->text.substr(line->text.find('/') + 1));
  return denominator < 1 ? String() : Format("_CameraFocalLength_%8.3f\n", LeadingInt(line->text) / denominator);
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
    // A negative length becomes an empty span; converted to an unsigned size it would turn into a
    // huge one.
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
    // Documents branch off before the path check, so their path is passed on as it came.
    if (IsDocument(file_type)) return WriteDocument(file_type, page, quality, {.path = path});
    YELM_TRY(Required(path));
    return WriteImageFile(path, ImageFileType{file_type}, page, OptionsOf(quality, metadata));
  });
}

int YELM_CALL YELM_WriteImageToBuffer(void* buffer, int* length, int file_type, int quality, const char* metadata,
                                      ImageRecord image) {
  return Exported([&] {
    if (!IsWritable(file_type)) return kUnsupported;
    YELM_ASSIGN(const ImageView page, Checked(image));
    // The room is the value of length on entry, and zero if either pointer is null. The null test
    // on length must come first here, since the Required check follows only after the document
    // branch.
    const int capacity = buffer != nullptr && length != nullptr ? std::max(*length, 0) : 0;
    const std::span<uint8_t> room(static_cast<uint8_t*>(buffer), capacity);
    if (IsDocument(file_type)) return WriteDocument(file_type, page, quality, {.buffer = room, .length = length});
    YELM_TRY(Required(length));
    return WriteImageBuffer(room, *length, ImageFileType{file_type}, page, OptionsOf(quality, metadata));
  });
}

int YELM_CALL YELM_AppendImageToFile(const char* path, int file_type, int quality, const char* metadata,
                                     ImageRecord image) {
  return Exported([&] {
    if (file_type != YELM_FILE_TIFF && !IsDocument(file_type)) return kUnsupported;
    YELM_ASSIGN(const ImageView page, Checked(image));
    if (IsDocument(file_type)) return WriteDocument(file_type, page, quality, {.path = path, .append = true});
    YELM_TRY(Required(path));
    // With documents handled above, TIFF is the only type that can get here, so it is named
    // outright.
    return AppendImageFile(path, ImageFileType::kTiff, page, OptionsOf(quality, metadata));
  });
}

int YELM_CALL YELM_LoadRelevantMetadata(const char* metadata, char* operations) {
  return Exported([&] {
    if (metadata == nullptr || operations == nullptr) return kBadText;
    // Parts that are missing or refused are empty strings, so the others still go in, in the order
    // make, model, focal length.
    const String tokens = DeviceToken("_DeviceMake_", metadata, "Manufacturer: ") +
                          DeviceToken("_DeviceModel_", metadata, "Model: ") + FocalLengthToken(metadata);
    CopyText({operations + std::strlen(operations), tokens.size() + 1}, tokens);
    return kOk;
  });
}
