// Bitonal pages are compressed with CCITT Group 4 in one strip, all others with JPEG.
#include "imagefiles/codecs/codec.h"
#include "imagefiles/codecs/tiff_handle.h"

namespace yelm {
namespace {

// Colour is stored as three samples even when the image has four channels, and WriteRows packs its
// rows to match. A negative resolution is written as 0.
void DescribePage(TIFF* tiff, ImageView image) {
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width());
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height());
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_XRESOLUTION, std::max<double>(image.x_dpi(), 0));
  TIFFSetField(tiff, TIFFTAG_YRESOLUTION, std::max<double>(image.y_dpi(), 0));
  TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, image.is_bitonal() ? 1 : 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, image.is_color() ? 3 : 1);
}

// The order of the calls counts: libtiff knows the JPEG quality and colour mode only once the
// compression is set, and the default strip size depends on the fields before it.
void ChooseCompression(TIFF* tiff, ImageView image, int quality) {
  if (image.is_bitonal()) {
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    // Goes with the inversion in WriteRows, since images hold white as set bits.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, image.height());
    return;
  }
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, image.is_color() ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, quality);
  // Lets WriteRows pass plain RGB rows, which libtiff converts to the YCbCr named above.
  TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  // For JPEG, libtiff rounds its default up to whole rows of JPEG blocks.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
}

void SetDescriptiveTags(TIFF* tiff, std::string_view text) {
  for (const MetadataLabel& known : MetadataLabelTable()) {
    if (known.directory != TagDirectory::kMain) continue;
    // A label without a value in the text leaves its tag unset. String makes the terminated copy
    // that libtiff needs.
    if (const auto value = GetMetadataValue(text, known.label))
      TIFFSetField(tiff, known.tag, String(value->text).c_str());
  }
}

// The codec's own directory writer would pass every rational through floating point. It always adds at the end of the
// stream, so a block placed there before the strips is safe from it.
Status PlaceDirectory(TIFF* tiff, ByteStream& stream, std::string_view text, TagDirectory directory) {
  // The block must match the byte order of the file, which an appended page takes over from the
  // pages already there.
  const ByteOrder order = TIFFIsBigEndian(tiff) != 0 ? ByteOrder::kBigEndian : ByteOrder::kLittleEndian;
  YELM_ASSIGN(const IfdBlock block, BuildIfdFromMetadataText(text, directory, order));
  if (block.empty()) return kOk;
  // TIFF wants directories at even offsets: a stream of 101 bytes places the block at 102.
  const int64_t offset = stream.size() + stream.size() % 2;
  stream.Seek(offset);
  // Offsets inside a directory count from the start of the file, so the bytes can be made only
  // once the place is known.
  stream.Write(block.PlacedAt(offset));
  // The cast matters because the argument is variadic and libtiff fetches 64 bits for these two
  // tags.
  TIFFSetField(tiff, directory == TagDirectory::kExif ? kExifPointerTag : kGpsPointerTag, uint64_t(offset));
  return kOk;
}

bool WriteRows(TIFF* tiff, ImageView image) {
  Bytes stored(image.row_bytes());
  for (int y = 0; y < image.height(); ++y) {
    if (image.is_color()) {
      CopyColorRow(image.row(y), image.channels(), stored.data(), 3, image.width(), ChannelOrder::kReversed);
    } else if (image.is_gray()) {
      std::copy_n(image.row(y), image.width(), stored.data());
    } else {
      CopyComplemented(image.row(y), stored.data(), image.row_bytes());
    }
    // Rows go in from top to bottom, as neither compression can be written in arbitrary order.
    if (TIFFWriteScanline(tiff, stored.data(), y, 0) != 1) return false;
  }
  return true;
}

// Places the EXIF and GPS blocks, sets the tags, writes the rows and finally the directory that
// refers to them all. The handle closes on return, so RetypePointersOfLastPage finds a finished
// file.
Status WritePage(ByteStream& stream, ImageView image, const WriteOptions& options) {
  const TiffHandle handle(stream, stream.size() == 0 ? "w" : "a", options.messages);
  TIFF* tiff = handle.get();
  if (tiff == nullptr) return kWriteFailed;
  YELM_TRY(PlaceDirectory(tiff, stream, options.metadata, TagDirectory::kExif));
  YELM_TRY(PlaceDirectory(tiff, stream, options.metadata, TagDirectory::kGps));
  DescribePage(tiff, image);
  SetDescriptiveTags(tiff, options.metadata);
  ChooseCompression(tiff, image, options.quality);
  return WriteRows(tiff, image) && TIFFWriteDirectory(tiff) == 1 ? kOk : kWriteFailed;
}

// The codec gives the two pointers a type of their own, but EXIF readers expect LONG.
Status RetypePointersOfLastPage(ByteStream& stream) {
  const IfdReader reader(stream);
  // The page just written is the last in the chain.
  const TiffPageChain chain = reader.Pages();
  if (chain.directories.empty()) return kWriteFailed;
  for (const IfdEntry& entry : reader.Entries(chain.directories.back())) {
    if (!IsDirectoryPointer(entry)) continue;
    // An entry begins with two bytes of tag and two of type. Only these four are replaced; count
    // and value can stay, since both types are four bytes wide.
    stream.Seek(entry.offset);
    stream.Write(FieldWriter(reader.order()).U16(entry.tag).U16(static_cast<uint16_t>(FieldType::kLong)).bytes());
  }
  return kOk;
}

// A page behind a looping or broken chain could never be read.
bool TakesFurtherPage(ByteStream& stream) {
  // The signature is checked first, so the page chain is followed only in data that starts like a
  // TIFF file.
  return DetectImageFileType(stream.ReadRange(0, kTiffHeaderBytes)) == ImageFileType::kTiff &&
         IfdReader(stream).Pages().sound;
}

}  // namespace

Status WriteTiff(ByteStream& stream, ImageView image, const WriteOptions& options) {
  if (stream.size() > 0 && !TakesFurtherPage(stream)) return kWriteFailed;
  const Status status = WritePage(stream, image, options);
  // Asked before the status, because the write callback can tell libtiff only that nothing was
  // written, and a lack of memory would pass as kWriteFailed.
  if (stream.out_of_memory()) return kOutOfMemory;
  YELM_TRY(status);
  // Without metadata PlaceDirectory had nothing to point at, so there is nothing to retype.
  return options.metadata.empty() ? kOk : RetypePointersOfLastPage(stream);
}

}  // namespace yelm
