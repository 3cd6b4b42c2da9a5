/*
 * Connects files and memory buffers to the codecs. Reading recognises the type from the first
 * bytes, decodes the requested page and then brings it into a common form: white spare bits, a
 * least resolution and upright orientation. Writing encodes into a stream in memory and hands the
 * result on only afterwards, while appending works on a stream opened from the existing file and
 * commits it at the end. Both go through Encode, which picks the codec.
 */
#include "imagefiles/image_file.h"

#include "imagefiles/codecs/codec.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

using namespace std::string_view_literals;
using enum ImageFileType;

// As long as the longest signature, that of PNG.
constexpr int kSignatureBytes = 8;
// Also what an image without a resolution ends up with, as its 0 is raised to this.
constexpr int kLowestDpi = 25;

// Tells the codecs' callers where the bytes live: only files get the JPEG length line, and PNG
// writing is told the difference.
enum class Medium { kFile, kBuffer };

Result<ImageFileType> TypeOf(ByteStream& stream) {
  const std::optional<ImageFileType> type = DetectImageFileType(stream.ReadRange(0, kSignatureBytes));
  // Data shorter than eight bytes are refused even if their first bytes match a type.
  if (!type || stream.size() < kSignatureBytes) return kUnsupported;
  return *type;
}

// Only TIFF has more than one page.
Vector<uint32_t> PageOffsets(ByteStream& stream, ImageFileType type) {
  // The single 0 for other types makes the page count 1 and page 0 the only valid one.
  return type == kTiff ? IfdReader(stream).Pages().directories : Vector<uint32_t>{0};
}

Result<Image> Decode(ImageFileType type, Decoding& decoding, const ReadOptions& options) {
  const Vector<uint32_t> pages = PageOffsets(decoding.stream, type);
  // Stored before the range check, so a caller who asks for a missing page still learns how many
  // there are.
  if (options.page_count != nullptr) *options.page_count = Count(pages);
  if (options.page < 0 || options.page >= Count(pages)) return kNoSuchPage;
  switch (type) {
    case kBmp:
      return ReadBmp(decoding);
    case kJpeg:
      return ReadJpeg(decoding);
    case kTiff:
      return ReadTiff(decoding, pages, options.page);
    case kPnm:
      return ReadPnm(decoding);
    // Only PNG is left, since DetectImageFileType does not return kJpegFullChroma.
    default:
      return ReadPng(decoding);
  }
}

// Mirrored orientations are not applied.
Turn TurnToUpright(std::optional<int> orientation) {
  // Turns count anticlockwise: orientation 6 needs a quarter clockwise, which is three quarters
  // here, and 8 needs the opposite.
  if (orientation == 3) return Turn::kHalf;
  if (orientation == 6) return Turn::kThreeQuarters;
  return orientation == 8 ? Turn::kQuarter : Turn::kNone;
}

// Files may hold anything in the bits after a row's last pixel.
void WhitenSpareBits(MutableImageView bitonal) {
  // The bit of the last pixel less one covers the bits below it. For a width of 10 the last pixel
  // has bit 0x40, which gives 0x3F, six spare bits; for a width of 16 it has 0x01, which gives 0.
  const auto spare = static_cast<uint8_t>(PixelBit(bitonal.width() - 1) - 1);
  for (int y = 0; y < bitonal.height(); ++y) bitonal.row(y)[bitonal.row_bytes() - 1] |= spare;
}

Result<LoadedImage> ReadImage(ByteStream& stream, Medium medium, const ReadOptions& options) {
  YELM_ASSIGN(const ImageFileType type, TypeOf(stream));
  MetadataText metadata(options.metadata_capacity);
  if (type == kJpeg && medium == Medium::kFile)
    metadata.AppendLine(Format("JPEG-File-Length %ld ", long{stream.size()}));
  // Any channel count other than 3 gives four bytes a pixel.
  Decoding decoding{stream, options.channels == 3 ? PixelFormat::kBgr : PixelFormat::kBgrx, options.messages, metadata};
  YELM_ASSIGN(Image image, Decode(type, decoding, options));

  // Must come before the turn, which would carry the spare bits to another edge.
  if (image.is_bitonal()) WhitenSpareBits(image);
  image.set_resolution({std::max(image.x_dpi(), kLowestDpi), std::max(image.y_dpi(), kLowestDpi)});
  const Turn turn = TurnToUpright(decoding.orientation);
  if (turn != Turn::kNone) image = RotateImageQuarterTurns(image, turn);
  // The last value tells the caller that the pixels no longer lie as they do in the file.
  return LoadedImage{std::move(image), String(metadata.text()), turn != Turn::kNone};
}

Status Encode(ByteStream& stream, Medium medium, ImageFileType type, ImageView image, const WriteOptions& options) {
  if (image.empty()) return kInvalidParameter;
  switch (type) {
    case kBmp:
      WriteBmp(stream, image, BmpFlavor::kPlain);
      return kOk;
    case kPnm:
      WritePnm(stream, image);
      return kOk;
    case kJpeg:
      return WriteJpeg(stream, image, options, Chroma::kSubsampled);
    case kJpegFullChroma:
      return WriteJpeg(stream, image, options, Chroma::kFull);
    case kTiff:
      return WriteTiff(stream, image, options);
    case kPng:
      return WritePng(stream, image, options.messages, medium == Medium::kFile);
    default:
      return kUnsupported;
  }
}

bool IsJpeg(ImageFileType type) { return type == kJpeg || type == kJpegFullChroma; }

// Encodes the whole image before `deliver` touches the target, so that a failure leaves the target alone.
template <typename Deliver>
Status WriteImage(Medium medium, ImageFileType type, ImageView image, const WriteOptions& options, Deliver deliver) {
  ByteStream stream;
  const Status status = Encode(stream, medium, type, image, options);
  // A JPEG whose metadata were bad is still delivered, and the caller gets kBadMetadata with it.
  // If the delivery fails, its status is returned instead.
  if (status.ok() || (status == kBadMetadata && IsJpeg(type))) YELM_TRY(deliver(stream));
  return status;
}

// Each kind has its own way of saying it.
Status ReportUncreatable(const char* path, ImageFileType type, MessageBuffer messages) {
  if (type == kBmp) messages.AppendMessage(Format("File %s could not be written\n", path));
  if (type == kTiff) messages.AppendMessage(Format("TIFFOpen: %s: Cannot open.\n", path));
  if (IsJpeg(type)) messages.AppendMessage(Format("can't open %s\n", path));
  // The status differs by type as well: kWriteFailed for TIFF and JPEG, kCannotOpen for the rest.
  return type == kTiff || IsJpeg(type) ? kWriteFailed : kCannotOpen;
}

}  // namespace

std::optional<ImageFileType> DetectImageFileType(ByteSpan first_bytes) {
  const std::string_view start = AsText(first_bytes);
  if (start.starts_with("BM")) return kBmp;
  if (start.starts_with("\xFF\xD8\xFF")) return kJpeg;
  // The sv suffix keeps the zero byte in the literal; as plain C strings these would end before it
  // and match too much.
  if (start.starts_with("II*\0"sv) || start.starts_with("MM\0*"sv)) return kTiff;
  // The byte after the digit must be a space or a control character, which keeps out text such as
  // "P1x". It is compared as an unsigned byte because char may be signed, and values from 0x80
  // would then pass.
  if (start.size() >= 3 && start[0] == 'P' && start[1] >= '1' && start[1] <= '6' && first_bytes[2] <= ' ') return kPnm;
  if (start.starts_with("\x89PNG\r\n\x1A\n")) return kPng;
  return std::nullopt;
}

// Ignores case and looks at the ending only. Extensions such as .ppm are not in the table, and no
// extension leads to kJpegFullChroma.
std::optional<ImageFileType> ImageFileTypeFromExtension(std::string_view path) {
  constexpr std::pair<std::string_view, ImageFileType> kExtensions[] = {
      {".bmp", kBmp},   {".jpg", kJpeg}, {".jpeg", kJpeg}, {".tif", kTiff},
      {".tiff", kTiff}, {".pnm", kPnm},  {".png", kPng}};
  for (const auto& [extension, type] : kExtensions) {
    if (EndsWithNoCase(path, extension)) return type;
  }
  return std::nullopt;
}

Result<LoadedImage> ReadImageFile(const char* path, const ReadOptions& options) {
  std::optional<ByteStream> stream = ByteStream::OpenForReading(path);
  if (!stream) return kBadFile;
  return ReadImage(*stream, Medium::kFile, options);
}

Result<LoadedImage> ReadImageBuffer(ByteSpan bytes, const ReadOptions& options) {
  ByteStream stream(bytes);
  return ReadImage(stream, Medium::kBuffer, options);
}

// Follows the page chain without decoding pixels, so a page that is counted may still fail to
// read.
Result<int> CountImagesInFile(const char* path) {
  std::optional<ByteStream> stream = ByteStream::OpenForReading(path);
  if (!stream) return kBadFile;
  YELM_ASSIGN(const ImageFileType type, TypeOf(*stream));
  return Count(PageOffsets(*stream, type));
}

Status WriteImageFile(const char* path, ImageFileType type, ImageView image, const WriteOptions& options) {
  return WriteImage(Medium::kFile, type, image, options, [&](ByteStream& stream) {
    // Saving uses up the stream, which is not needed again once it has been delivered.
    const Status status = std::move(stream).SaveAs(path);
    return status == kCannotOpen ? ReportUncreatable(path, type, options.messages) : status;
  });
}

Status WriteImageBuffer(std::span<uint8_t> buffer, int& length, ImageFileType type, ImageView image,
                        const WriteOptions& options) {
  return WriteImage(Medium::kBuffer, type, image, options,
                    [&](ByteStream& stream) { return DeliverToBuffer(stream.written(), buffer, length); });
}

// Stricter than WriteImage: a JPEG with bad metadata gives the error and no bytes.
Result<Bytes> EncodeImage(ImageFileType type, ImageView image, const WriteOptions& options) {
  ByteStream stream;
  YELM_TRY(Encode(stream, Medium::kBuffer, type, image, options));
  return std::move(stream).TakeWritten();
}

Status AppendImageFile(const char* path, ImageFileType type, ImageView image, const WriteOptions& options) {
  // These formats hold a single image, whereas TIFF chains its pages and PNM images can simply
  // follow one another.
  if (type == kBmp || type == kJpeg || type == kPng) return kCannotAppend;
  if (type != kTiff && type != kPnm) return kUnsupported;
  std::optional<ByteStream> stream = ByteStream::OpenForUpdate(path);
  if (!stream) return ReportUncreatable(path, type, options.messages);
  // WritePnm writes at the current position, so without this it would overwrite the images already
  // there.
  stream->Seek(stream->size());
  // An encoding error returns before Commit is reached.
  YELM_TRY(Encode(*stream, Medium::kFile, type, image, options));
  const Status status = stream->Commit();
  return status == kCannotOpen ? ReportUncreatable(path, type, options.messages) : status;
}

Status WriteDumpBmpFile(const char* path, ImageView image) {
  ByteStream stream;
  WriteBmp(stream, image, BmpFlavor::kDump);
  return WriteWholeFile(path, stream.written());
}

}  // namespace yelm
