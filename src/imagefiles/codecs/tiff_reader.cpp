/*
 * Decodes one TIFF page into an image and its tags into metadata text. ReadTiff converts the tags
 * with IfdReader, then opens the same stream with libtiff and selects the page. ReadPixels chooses
 * the route: a wrapped JFIF file goes to the JPEG reader, a bitonal page is copied block by block,
 * and other pages pass through libtiff's RGBA raster, with a second, more lenient attempt if the
 * first goes wrong. Orientation is only recorded here, for the caller to apply.
 */
#include "core/arithmetic.h"
#include "imagefiles/codecs/codec.h"
#include "imagefiles/codecs/tiff_handle.h"

namespace yelm {
namespace {

constexpr int kLeastBandRows = 64;

enum class OnError { kStop, kContinue };

// A page's own tags come first. The first page of a file often carries them for all.
void ConvertTags(Decoding& decoding, std::initializer_list<uint32_t> directories) {
  const IfdReader reader(decoding.stream);
  // Both flags last across the directories, so a page's own EXIF or GPS directory wins and the
  // first page's is used only where the page has none.
  bool exif_converted = false;
  bool gps_converted = false;
  for (const uint32_t directory : directories) {
    for (const IfdEntry& entry : reader.Entries(directory)) {
      if (!IsDirectoryPointer(entry)) {
        const bool descriptive = std::ranges::any_of(MetadataLabelTable(), [&](const MetadataLabel& known) {
          return known.tag == entry.tag && known.directory == TagDirectory::kMain;
        });
        // Once an EXIF directory has been converted, later descriptive tags are passed over, so a
        // page with its own EXIF takes none of them from the first page.
        if (descriptive && !exif_converted) AppendTagLine(decoding.metadata, reader, entry);
      } else if (!std::exchange(entry.tag == kExifPointerTag ? exif_converted : gps_converted, true)) {
        // std::exchange has set the flag and returned its former value, so a second pointer of the
        // same kind does not get here.
        AppendIfdToMetadataText(decoding.metadata, reader, reader.Number(entry));
        decoding.metadata.AppendMetadataHeader();
      }
    }
  }
}

// Opening for reading has already loaded the first directory, so page 0 needs no further call.
bool SelectPage(const TiffHandle& tiff, int page) {
  return tiff.get() != nullptr && (page == 0 || TIFFSetDirectory(tiff.get(), page) == 1);
}

int Photometric(const TiffHandle& tiff) {
  return tiff.Field<uint16_t>(TIFFTAG_PHOTOMETRIC).value_or(PHOTOMETRIC_MINISWHITE);
}

int Compression(const TiffHandle& tiff) { return tiff.Field<uint16_t>(TIFFTAG_COMPRESSION).value_or(COMPRESSION_NONE); }

Resolution ResolutionOf(const TiffHandle& tiff) {
  const int unit = tiff.Field<uint16_t>(TIFFTAG_RESOLUTIONUNIT).value_or(RESUNIT_INCH);
  // An unknown unit gives a factor of 0 and thus a resolution of 0, which ReadImage raises to its
  // lowest dpi. In centimetres, 100 becomes 100 * 2.54 = 254 dpi.
  const double units_per_inch = unit == RESUNIT_INCH ? 1 : unit == RESUNIT_CENTIMETER ? kCentimetresPerInch : 0;
  const auto dpi = [&](uint32_t tag) { return RoundToInt(tiff.Field<float>(tag).value_or(0) * units_per_inch); };
  return {dpi(TIFFTAG_XRESOLUTION), dpi(TIFFTAG_YRESOLUTION)};
}

Result<PixelFormat> FormatOf(const TiffHandle& tiff, PixelFormat color_format) {
  // The two grey interpretations, white as zero and black as zero, have the values 0 and 1.
  const bool achromatic = Photometric(tiff) <= PHOTOMETRIC_MINISBLACK;
  const int bits = tiff.Field<uint16_t>(TIFFTAG_BITSPERSAMPLE).value_or(1);
  int64_t depth = !achromatic ? 24 : bits == 1 ? 1 : 8;
  // Bits for the whole pixel: three samples of 8 bits give 24, while grey with 16 bits gives 16
  // and is refused below.
  if (const auto samples = tiff.Field<uint16_t>(TIFFTAG_SAMPLESPERPIXEL)) depth = int64_t{*samples} * bits;
  // Tested before the colour case, so that a palette page of one bit a pixel is read as bitonal;
  // IsWhiteZero then looks at its palette.
  if (depth == 1) return PixelFormat::kBitonal;
  if (depth == 24 || !achromatic) return color_format;
  if (depth == 8 || depth == 4) return PixelFormat::kGray;
  return kStrideTooSmall;  // what callers know as the answer to any other depth
}

// A strip, or a tile.
Size BlockSize(const TiffHandle& tiff, Size page) {
  // A missing tile side becomes 0, which AreBlocksPlausible refuses.
  const auto side = [&](uint32_t tag, int absent) { return SaturateToInt(tiff.Field<uint32_t>(tag).value_or(absent)); };
  if (TIFFIsTiled(tiff.get()) != 0) return {side(TIFFTAG_TILEWIDTH, 0), side(TIFFTAG_TILELENGTH, 0)};
  // Files may give a huge row count to mean a single strip; the limit turns it into the page
  // height.
  return {page.width, std::min(side(TIFFTAG_ROWSPERSTRIP, page.height), page.height)};
}

// Tiles may overhang the page, but not so far that clearing them takes far longer than the page would.
bool AreBlocksPlausible(Size block, Size page) {
  // Sides above zero also matter to the callers: ReadBitonalBlocks steps by them and ReadRaster
  // divides by the height.
  constexpr int kOverhang = 1024;
  return block.width > 0 && block.height > 0 && block.width <= page.width + kOverhang &&
         block.height <= page.height + kOverhang;
}

bool IsWhiteZero(const TiffHandle& tiff) {
  uint16_t* red = nullptr;
  uint16_t* green = nullptr;
  uint16_t* blue = nullptr;
  if (Photometric(tiff) == PHOTOMETRIC_PALETTE &&
      TIFFGetField(tiff.get(), TIFFTAG_COLORMAP, &red, &green, &blue) == 1) {
    // The lighter of the two palette entries is white. With entry 0 at 65535 in each colour and
    // entry 1 at 0, the sums are 196605 and 0, so white is zero.
    return red[0] + green[0] + blue[0] > red[1] + green[1] + blue[1];
  }
  return Photometric(tiff) == PHOTOMETRIC_MINISWHITE;
}

// What cannot be decoded stays white, as long as anything can.
Status ReadBitonalBlocks(const TiffHandle& tiff, MutableImageView image) {
  const Size block = BlockSize(tiff, image.size());
  const bool tiled = TIFFIsTiled(tiff.get()) != 0;
  // Blocks are placed at whole bytes; a tile 12 pixels wide would make its neighbour start in the
  // middle of one.
  if (tiled && block.width % 8 != 0) return kBadFile;
  const auto read = tiled ? TIFFReadEncodedTile : TIFFReadEncodedStrip;
  const bool white_is_zero = IsWhiteZero(tiff);
  const int block_stride = DivideRoundingUp(block.width, 8);
  Bytes stored(static_cast<size_t>(block_stride) * block.height);

  bool any_decoded = false;
  // Counts along each row of blocks and then down, which is how libtiff numbers strips and tiles.
  // A strip is as wide as the page, so there the inner loop runs once.
  uint32_t index = 0;
  for (int top = 0; top < image.height(); top += block.height) {
    for (int left = 0; left < image.row_bytes(); left += block_stride) {
      // Filled with white as the file stores it, because the inversion below also applies to the
      // parts that could not be decoded.
      std::ranges::fill(stored, white_is_zero ? 0 : kWhite);
      // The |= operator does not short-circuit, so later blocks are still read after one has
      // succeeded.
      any_decoded |= read(tiff.get(), index++, stored.data(), Count(stored)) > 0;
      if (white_is_zero) CopyComplemented(stored.data(), stored.data(), Count(stored));
      for (int y = 0; y < std::min(block.height, image.height() - top); ++y) {
        // Cuts off what overhangs on the right: a page 100 pixels wide has 13 bytes a row, so the
        // second of two 64-pixel tiles gives min(8, 13 - 8) = 5 bytes.
        std::copy_n(&stored[static_cast<size_t>(y) * block_stride], std::min(block_stride, image.row_bytes() - left),
                    image.row(top + y) + left);
      }
    }
  }
  return any_decoded ? kOk : kBadFile;
}

void UnpackRasterRow(const uint32_t* raster, MutableImageView image, int y) {
  const int width = image.width();
  const int channels = image.channels();
  uint8_t* pixel = image.row(y);
  if (channels == 1) {
    // The raster of a grey page has equal red, green and blue, so one of them is enough.
    for (int x = 0; x < width; ++x) pixel[x] = TIFFGetB(raster[x]);
    return;
  }
  for (int x = 0; x < width; ++x, pixel += channels) {
    pixel[kBlue] = TIFFGetB(raster[x]);
    pixel[kGreen] = TIFFGetG(raster[x]);
    pixel[kRed] = TIFFGetR(raster[x]);
    // The raster's own alpha is dropped.
    if (channels == 4) pixel[3] = kOpaque;
  }
}

// Reads in bands of whole strips or tiles, so that the four-byte raster is rarely as large as the page.
bool ReadRaster(const TiffHandle& tiff, MutableImageView image, OnError on_error) {
  const int block_rows = BlockSize(tiff, image.size()).height;
  // Rounds up to whole blocks, so that a band starts where a block starts and none has to be
  // decoded for two bands. Strips of 10 rows give 7 * 10 = 70 rows, strips of 1000 rows give 1000,
  // and a page of 50 rows is read in one band.
  const int band_rows = std::min(DivideRoundingUp(kLeastBandRows, block_rows) * block_rows, image.height());
  Vector<uint32_t> raster(static_cast<size_t>(image.width()) * band_rows);
  TIFFRGBAImage reader{};
  char reason[1024] = "";
  if (TIFFRGBAImageBegin(&reader, tiff.get(), on_error == OnError::kStop ? 1 : 0, reason) != 1) {
    // Sent through libtiff's error route so that the reason reaches the message buffer by way of
    // HandleTiffError.
    TIFFErrorExtR(tiff.get(), TIFFFileName(tiff.get()), "%s", reason);
    return false;
  }
  reader.req_orientation = reader.orientation;  // as stored: the image-file layer does the turning
  bool decoded = true;
  for (int top = 0; decoded && top < image.height(); top += band_rows) {
    const int rows = std::min(band_rows, image.height() - top);
    // The raster starts over with each band; only this offset tells libtiff which rows to fetch.
    reader.row_offset = top;
    decoded = TIFFRGBAImageGet(&reader, raster.data(), image.width(), rows) == 1;
    for (int y = 0; y < rows; ++y) UnpackRasterRow(&raster[static_cast<size_t>(y) * image.width()], image, top + y);
  }
  TIFFRGBAImageEnd(&reader);
  return decoded;
}

// A damaged page is worth a second reading that goes on past errors.
Status ReadRasterWithRetry(const TiffHandle& tiff, Decoding& decoding, int page, MutableImageView image) {
  // The JPEG library merely warns about some damaged data, so a reading with such a warning also
  // counts as failed.
  if (ReadRaster(tiff, image, OnError::kStop) && !tiff.jpeg_warned()) return kOk;
  // Drops the messages of the first attempt, so that only those of the second remain.
  decoding.messages.Clear();
  // A new handle starts at the first page, hence the second SelectPage. Its rows overwrite those
  // of the first attempt in the same image.
  const TiffHandle reopened(decoding.stream, "r", decoding.messages);
  return SelectPage(reopened, page) && ReadRaster(reopened, image, OnError::kContinue) ? kOk : kBadFile;
}

struct Strip {
  int64_t offset;
  int64_t bytes;
};

// Offset and byte count of strip or tile 0, each cut to its low 32 bits.
Strip FirstStrip(const TiffHandle& tiff) {
  return {static_cast<uint32_t>(TIFFGetStrileOffset(tiff.get(), 0)),
          static_cast<uint32_t>(TIFFGetStrileByteCount(tiff.get(), 0))};
}

// Old scanners wrap a complete JFIF file into an old-style JPEG page.
bool WrapsJfif(const TiffHandle& tiff, ByteStream& stream) {
  return Compression(tiff) == COMPRESSION_OJPEG && Photometric(tiff) == PHOTOMETRIC_YCBCR &&
         AsText(stream.ReadRange(FirstStrip(tiff).offset, Count(kJfifStart))) == kJfifStart;
}

Result<Image> ReadWrappedJfif(Strip strip, Decoding& decoding) {
  const Bytes bytes = decoding.stream.ReadRange(strip.offset, strip.bytes);
  ByteStream stream(bytes);
  // Messages and metadata are shared with the page, but this Decoding has its own orientation, so
  // the one from the TIFF tag stays in force.
  Decoding wrapped{stream, decoding.color_format, decoding.messages, decoding.metadata};
  return ReadJpeg(wrapped);
}

Result<Image> ReadPixels(const TiffHandle& tiff, Decoding& decoding, int page) {
  YELM_ASSIGN(const PixelFormat format, FormatOf(tiff, decoding.color_format));
  // Comes before the size checks, because the wrapped file brings its own dimensions and the
  // page's tags are not needed.
  if (format == decoding.color_format && WrapsJfif(tiff, decoding.stream)) {
    return ReadWrappedJfif(FirstStrip(tiff), decoding);
  }
  const std::optional<Size> size =
      PlausibleSize(tiff.Field<uint32_t>(TIFFTAG_IMAGEWIDTH).value_or(0),
                    tiff.Field<uint32_t>(TIFFTAG_IMAGELENGTH).value_or(0), format, decoding.stream.size());
  if (!size || !AreBlocksPlausible(BlockSize(tiff, *size), *size)) return kBadFile;
  Image image = Image::Uninitialised(*size, format, ResolutionOf(tiff));
  YELM_TRY(image.is_bitonal() ? ReadBitonalBlocks(tiff, image) : ReadRasterWithRetry(tiff, decoding, page, image));
  return image;
}

// Tells a caller where it can take the JPEG stream from without encoding the page again.
void NoteJpegStream(const TiffHandle& tiff, MessageBuffer messages) {
  const int compression = Compression(tiff);
  // New-style JPEG pages hold a separate stream in each strip, so only a single strip gives the
  // whole picture.
  if (compression == COMPRESSION_OJPEG || (compression == COMPRESSION_JPEG && TIFFNumberOfStrips(tiff.get()) == 1)) {
    const Strip strip = FirstStrip(tiff);
    messages.AppendIfFits(Format(" TIFF_JPEG_FILE %ld %ld ", long{strip.offset}, long{strip.bytes}));
  }
}

}  // namespace

// The page must be a valid index into directories, which Decode checks before the call.
Result<Image> ReadTiff(Decoding& decoding, std::span<const uint32_t> directories, int page) {
  ConvertTags(decoding, {directories[page], directories.front()});
  const TiffHandle tiff(decoding.stream, "r", decoding.messages);
  if (!SelectPage(tiff, page)) return kBadFile;
  decoding.orientation = tiff.Field<uint16_t>(TIFFTAG_ORIENTATION);
  Result<Image> image = ReadPixels(tiff, decoding, page);
  // Has to follow ReadPixels, whose retry clears the message buffer and would wipe out the note.
  if (image.ok()) NoteJpegStream(tiff, decoding.messages);
  return image;
}

}  // namespace yelm
