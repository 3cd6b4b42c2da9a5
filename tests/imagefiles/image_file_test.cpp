/*
 * Checks reading and writing of BMP, JPEG, TIFF, PNM and PNG images, both through the C++
 * functions and through the YELM_ calls, which report plain integers. Most tests build a picture
 * with Gradient, encode it to memory or to a scratch file, damage or convert the bytes where the
 * case needs it, then read them back and compare pixels, format, resolution or status. PngFile and
 * Bmp assemble small files whose headers the test controls, and the libtiff command-line tools
 * supply or check others. Tests that use the YELM_ calls run test::InitLibrary first.
 */
#include "imagefiles/image_file.h"

#include <gmock/gmock.h>
#include <png.h>

#include <filesystem>

#include "core/text.h"
#include "imagefiles/byte_order.h"
#include "imagefiles/codecs/jpeg_codec.h"
#include "imaging/turning/quarter_turns.h"
#include "support/environment.h"
#include "support/full_disk.h"
#include "support/pages.h"

namespace yelm {
namespace {

using namespace std::string_literals;
using enum ImageFileType;
using enum PixelFormat;
using testing::HasSubstr;

// Blue rises by 3 per column and green by 1 per column and row, so colours that are shifted or
// swapped show up in a comparison. The largest values are 3 * 76 = 228 and 76 + 149 = 225, so
// nothing wraps in a byte. The two resolutions differ so that exchanging them shows as well.
Image Gradient(PixelFormat format) {
  Image image({77, 150}, kBgr, {300, 200});
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) test::FillBox(image, {x, y, x, y}, {uint8_t(3 * x), uint8_t(x + y), 40});
  }
  return test::InFormat(image, format);
}

// Sizes that differ give INT_MAX, which exceeds the tolerances of 0 and 8 used below. Three
// channels are compared whatever the formats are, so a gray image can be held against a bitonal
// one; a fourth byte is not looked at.
int LargestDifference(ImageView a, ImageView b) {
  if (a.size() != b.size()) return INT_MAX;
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      for (int c = 0; c < 3; ++c) {
        largest = std::max(largest, std::abs(test::PixelAt(a, x, y)[c] - test::PixelAt(b, x, y)[c]));
      }
    }
  }
  return largest;
}

Result<LoadedImage> Read(const std::string& bytes, const ReadOptions& options = {}) {
  return ReadImageBuffer(AsBytes(bytes), options);
}

// The result is dereferenced unchecked, so callers must pass an image that the type can hold.
std::string Encoded(ImageFileType type, ImageView image) { return std::string(AsText(*EncodeImage(type, image))); }

struct PngPicture {
  int width = 8;
  int bit_depth = 1;
  int color_type = PNG_COLOR_TYPE_PALETTE;
  std::vector<png_color> palette;
  // Zero leaves the resolution chunk out of the file.
  uint32_t per_metre = 0;
};

// A one-row PNG whose pixels count up through the palette, as other programs write them.
std::string PngFile(const PngPicture& picture) {
  std::string file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng gives the pointer to file back through png_get_io_ptr, so each block of output is
  // appended to the string.
  png_set_write_fn(
      png, &file,
      [](png_structp codec, png_bytep bytes, size_t count) {
        static_cast<std::string*>(png_get_io_ptr(codec))->append(reinterpret_cast<char*>(bytes), count);
      },
      nullptr);
  png_set_IHDR(png, info, picture.width, 1, picture.bit_depth, picture.color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!picture.palette.empty()) png_set_PLTE(png, info, picture.palette.data(), int(picture.palette.size()));
  if (picture.per_metre != 0) png_set_pHYs(png, info, picture.per_metre, picture.per_metre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  // 0x55 is 01010101, so one-bit pixels take palette indexes 0, 1, 0, 1 and so on, while 8-bit
  // samples are all 85. Adding 7 rounds up to whole bytes: (8 * 1 + 7) / 8 = 1.
  std::vector<png_byte> row((picture.width * picture.bit_depth + 7) / 8, 0x55);
  png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

class ImageFile : public testing::Test {
 protected:
  // Commands run inside the scratch folder, so the bare name image in them is the file at path_. A
  // failed ASSERT leaves only this function; the calling test goes on.
  void Run(const std::string& command) {
    const test::CommandResult result = test::RunCommand("cd " + folder_.path() + " && " + command);
    ASSERT_EQ(result.exit_code, 0) << result.output;
  }

  test::ScratchFolder folder_;
  // Must stay below folder_, because members are initialised in the order they are declared.
  const std::string path_ = folder_ / "image";
};

TEST_F(ImageFile, EveryKindCarriesEveryFormat) {
  // PNM has no place for a resolution, so {25, 25} is what the reader has to report for it.
  const std::pair<ImageFileType, Resolution> kinds[] = {
      {kBmp, {300, 200}}, {kJpeg, {300, 200}}, {kTiff, {300, 200}}, {kPnm, {25, 25}}, {kPng, {300, 200}}};
  for (const auto& [type, resolution] : kinds) {
    for (const PixelFormat format : {kBitonal, kGray, kBgr, kBgrx}) {
      SCOPED_TRACE(testing::Message() << "type " << int(type) << ", format " << int(format));
      const Image image = Gradient(format);
      ASSERT_EQ(WriteImageFile(path_.c_str(), type, image, {.quality = 98}), kOk);
      const auto loaded = ReadImageFile(path_.c_str(), {.channels = image.channels()});
      ASSERT_TRUE(loaded.ok());
      // Bitonal TIFF has to come back exactly, as do BMP, PNM and PNG in each format; the other
      // TIFF formats get the same tolerance as JPEG.
      const bool lossy = type == kJpeg || (type == kTiff && format != kBitonal);
      EXPECT_LE(LargestDifference(loaded->image, image), lossy ? 8 : 0);
      // JPEG has no one-bit samples, so a bitonal image returns as gray.
      EXPECT_EQ(loaded->image.format(), type == kJpeg && format == kBitonal ? kGray : format);
      EXPECT_EQ(loaded->image.resolution(), resolution);
    }
  }
}

TEST_F(ImageFile, FourthByteIsOpaque) {
  for (const ImageFileType type : {kBmp, kJpeg, kTiff, kPnm, kPng}) {
    // Index 3 is the fourth byte only if the pixels are four bytes wide. In a three-byte image it
    // would be the blue of the next pixel, 3 * 6 = 18, and not 255.
    EXPECT_EQ(Read(Encoded(type, Gradient(kBgr)), {.channels = 0})->image.pixel(5, 5)[3], 255);
  }
}

TEST_F(ImageFile, TransparentPngLiesOnWhite) {
  // All four bytes are 0, so the pixels are black and fully transparent; the reader must show
  // white and not the hidden black.
  const Image clear({3, 3}, kBgrx, {}, 0);
  EXPECT_EQ(test::PixelAt(Read(Encoded(kPng, clear))->image, 1, 1), (Bgr{255, 255, 255}));
}

TEST_F(ImageFile, NullBufferMeasuresAndShortBufferIsNotOverrun) {
  test::InitLibrary();
  const Image image = Gradient(kBgr);
  for (int type = YELM_FILE_BMP; type <= YELM_FILE_PNG; ++type) {
    int length = 12345678;
    // A null buffer yields -11 as a short one does, but length then holds the size needed, which
    // the next line allocates.
    ASSERT_EQ(YELM_WriteImageToBuffer(nullptr, &length, type, 80, nullptr, AliasRecord(image)), -11);
    // The buffer gets the full size, and only afterwards does length drop by one. The next call is
    // thus offered one byte too few, and the last byte must keep its 0x5A. That call has to put
    // the needed size back into length, or the third call would fail as well.
    std::vector<uint8_t> buffer(length--, 0x5A);
    EXPECT_EQ(YELM_WriteImageToBuffer(buffer.data(), &length, type, 80, nullptr, AliasRecord(image)), -11);
    EXPECT_EQ(buffer.back(), 0x5A);
    EXPECT_EQ(YELM_WriteImageToBuffer(buffer.data(), &length, type, 80, nullptr, AliasRecord(image)), 0);
    ImageRecord read{};
    // The two reads differ only in the sixth argument: 1 gives -13 and 0 succeeds. The
    // three-channel picture arrives with four channels.
    EXPECT_EQ(YELM_ReadImageFromBuffer(buffer.data(), length, &read, nullptr, 0, 1, nullptr), -13);
    EXPECT_EQ(YELM_ReadImageFromBuffer(buffer.data(), length, &read, nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(read.channels, 4);
    YELM_ReleaseImage(&read);
  }
  // An unknown type and an append to a kind other than TIFF share the status -12.
  EXPECT_EQ(YELM_WriteImageToFile(path_.c_str(), 99, 80, nullptr, AliasRecord(image)), -12);
  EXPECT_EQ(YELM_AppendImageToFile(path_.c_str(), YELM_FILE_PNM, 80, nullptr, AliasRecord(image)), -12);
}

TEST_F(ImageFile, CutFilesGetTheirKindsStatus) {
  // A cut JPEG still counts as read: libjpeg fills in what is missing and only warns, and the text
  // of that warning is looked for after the loop. The other kinds fail, PNM with a status of its
  // own.
  const std::pair<ImageFileType, Status> cases[] = {
      {kBmp, kBadFile}, {kPnm, kMalformed}, {kPng, kBadFile}, {kTiff, kBadFile}, {kJpeg, kOk}};
  char messages[2000] = "";
  for (const auto& [type, status] : cases) {
    const std::string whole = Encoded(type, Gradient(kBgr));
    EXPECT_EQ(Read(whole.substr(0, whole.size() * 2 / 3), {.messages = MessageBuffer(messages)}).status(), status);
  }
  EXPECT_THAT(messages, HasSubstr("Premature end of JPEG file\n"));
  // Two bytes are too few to be taken for a BMP, and the text form of PNM is not read. The third
  // header is a known kind whose sizes do not fit 32 bits, so it is malformed and not unsupported.
  EXPECT_EQ(Read("BM").status(), kUnsupported);
  EXPECT_EQ(Read("P2\n1 1\n255\n0").status(), kUnsupported);
  EXPECT_EQ(Read("P5 99999999999 99999999999 255 ").status(), kMalformed);
}

TEST_F(ImageFile, DamagedPngIsABadFile) {
  test::InitLibrary();
  const std::string whole = Encoded(kPng, Gradient(kBgr));
  std::string bad_crc = whole;
  // The type name takes four bytes, so this flips one bit in the seventh byte of compressed data
  // and the checksum of the chunk no longer matches.
  bad_crc[bad_crc.find("IDAT") + 10] ^= 0x20;
  std::string absurd = whole;
  // The width stands at offset 16, after the 8-byte signature and the length and type of the first
  // chunk, 4 bytes each. It becomes 2147483647.
  absurd.replace(16, 4, "\x7F\xFF\xFF\xFF");
  // The signature and the header chunk take 8 + 25 = 33 bytes, so the file cut at 40 ends within
  // the start of the next chunk.
  for (const std::string& file : {whole.substr(0, 40), bad_crc, absurd}) {
    ImageRecord read{};
    EXPECT_EQ(YELM_ReadImageFromBuffer(file.data(), int(file.size()), &read, nullptr, 0, 0, nullptr), -8);
    char messages[2000] = "";
    EXPECT_EQ(Read(file, {.messages = MessageBuffer(messages)}).status(), kBadFile);
    EXPECT_NE(messages[0], 0) << "the codec says what is wrong";
  }
}

TEST_F(ImageFile, OneBitPngKeepsAPaletteOfColours) {
  const auto read = [](std::vector<png_color> palette) {
    // The image is moved out before the temporary result that owns it goes away.
    return std::move(Read(PngFile({.palette = std::move(palette)}), {.channels = 3})->image);
  };
  const Image red_blue = read({{255, 0, 0}, {0, 0, 255}});
  ASSERT_EQ(red_blue.format(), kBgr);
  EXPECT_EQ(test::PixelAt(red_blue, 0, 0), (Bgr{0, 0, 255}));
  EXPECT_EQ(test::PixelAt(red_blue, 1, 0), (Bgr{255, 0, 0}));
  // The two grays lie on either side of the middle: 127 must turn black and 128 white. Although
  // three channels are asked for, a palette of grays stays bitonal; only real colours widen the
  // image.
  const Image gray_pair = read({{127, 127, 127}, {128, 128, 128}});
  ASSERT_EQ(gray_pair.format(), kBitonal);
  EXPECT_TRUE(IsBlack(gray_pair.row(0), 0));
  EXPECT_FALSE(IsBlack(gray_pair.row(0), 1));
}

TEST_F(ImageFile, PngResolutionIsTheNearestDpi) {
  // One inch is 0.0254 metre, so 5905 per metre is 149.987 dpi. Cutting off the fraction would
  // give 149 where 150 is expected.
  for (const auto& [per_metre, dpi] : {std::pair{5905u, 150}, {11811u, 300}, {3937u, 100}, {23622u, 600}}) {
    const auto loaded = Read(PngFile({.bit_depth = 8, .color_type = PNG_COLOR_TYPE_GRAY, .per_metre = per_metre}));
    EXPECT_EQ(loaded->image.resolution(), (Resolution{dpi, dpi})) << per_metre;
  }
}

TEST_F(ImageFile, FailedWriteLeavesNoFileBehind) {
  test::InitLibrary();
  const Image image = Gradient(kBgr);
  for (int type = YELM_FILE_BMP; type <= YELM_FILE_PNG; ++type) {
    // Each type gets a name not used before, so a file found afterwards can only have come from
    // the failed write.
    const std::string path = folder_ / ("new" + std::to_string(type));
    {
      const test::FullDisk full(50);
      EXPECT_EQ(YELM_WriteImageToFile(path.c_str(), type, 80, nullptr, AliasRecord(image)), -11) << type;
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << type;
  }
}

TEST_F(ImageFile, NonExifApp1IsTracedWithItsLength) {
  char messages[200] = "";
  ByteStream stream;
  JpegDecompressor jpeg(stream, MessageBuffer(messages));
  ASSERT_TRUE(jpeg.Attempt([&] { jpeg.Create(); }));
  // libjpeg passes on a trace message only if its level does not exceed trace_level, so level 1
  // has to be let through before the message is raised by hand.
  jpeg.codec.err->trace_level = 1;
  TRACEMS1(&jpeg.codec, 1, kUnknownApp1Message, 29);
  EXPECT_STREQ(messages, "Unknown APP1 marker (not Exif), length 29\n");

  // A file with such a segment reads as any other, and at the usual trace level says nothing of it.
  std::string file = Encoded(kJpeg, Gradient(kGray));
  // Offset 2 lies just behind the start-of-image marker. The length 0x000B counts its own two
  // bytes, which leaves 9 for the text and its closing zero. The s suffix keeps the zero bytes in
  // the string.
  file.insert(2, "\xFF\xE1\x00\x0Bhttp://x\0"s);
  char quiet[200] = "";
  ASSERT_TRUE(Read(file, {.messages = MessageBuffer(quiet)}).ok());
  EXPECT_STREQ(quiet, "");
}

TEST_F(ImageFile, PnmSamplesAreScaledAndClamped) {
  // A maximum above 255 means two bytes per sample, high byte first. 0x01F4 is 500 and gives 500 *
  // 255 / 1000 = 127 with the fraction dropped, 0x03E8 is 1000 and gives 255, and 0xFFFF exceeds
  // the maximum and is held at 255. The comment line must be skipped, or its 7 7 would be taken
  // for the size.
  const auto loaded = Read("P5\n# 7 7\n3 1\n1000\n\x01\xF4\x03\xE8\xFF\xFF"s);
  EXPECT_THAT(std::vector(loaded->image.row(0), loaded->image.row(0) + 3), testing::ElementsAre(127, 255, 255));
}

// Builds a BMP two pixels wide. The file size field stays 0, and a negative height goes in as its
// two's complement. info_bytes must be at least 36, the part of the info header written field by
// field; the rest is padded, 4 bytes for a header of 40.
std::string Bmp(int info_bytes, int height, int bits, int colors_used, const std::string& palette,
                const std::string& rows) {
  FieldWriter file(ByteOrder::kLittleEndian);
  file.Append(AsBytes("BM")).U32(0).U32(0).U32(14 + info_bytes + palette.size());
  file.U32(info_bytes).U32(2).U32(height).U16(1).U16(bits).Append(Bytes(16)).U32(colors_used);
  return std::string(AsText(file.Append(Bytes(info_bytes - 36)).bytes())) + palette + rows;
}

TEST_F(ImageFile, BmpPalettesAndRowOrder) {
  // Index 0 is white and index 1 black, the reverse of the usual order. The first stored row is
  // 0x80, black on the left, and the second 0x40, black on the right. With a positive height the
  // first stored row is the bottom one, with a negative height the top one.
  const std::string white_black = "\xFF\xFF\xFF\0\0\0\0\0"s;
  const std::string rows = "\x80\0\0\0\x40\0\0\0"s;
  EXPECT_THAT(test::ToArt(Read(Bmp(40, 2, 1, 0, white_black, rows))->image), testing::ElementsAre(".#", "#."));
  EXPECT_THAT(test::ToArt(Read(Bmp(124, -2, 1, 0, white_black, rows))->image), testing::ElementsAre("#.", ".#"));
  // The byte 0x10 holds two pixels, the high half first: index 1 and then index 0. Palette entries
  // are stored as blue, green, red and a spare byte.
  const auto nibbles = Read(Bmp(108, 1, 4, 2, "\1\2\3\0\4\5\6\0"s, "\x10\0\0\0"s));
  EXPECT_EQ(test::PixelAt(nibbles->image, 0, 0), (Bgr{4, 5, 6}));
  EXPECT_EQ(test::PixelAt(nibbles->image, 1, 0), (Bgr{1, 2, 3}));
  // The second pixel asks for index 2 of a palette with two entries. The next file claims 70000
  // colours, far more than 8 bits can address.
  EXPECT_EQ(Read(Bmp(40, 1, 8, 2, white_black, "\0\2\0\0"s)).status(), kBadFile);
  EXPECT_EQ(Read(Bmp(40, 1, 8, 70000, white_black, "\0\0\0\0"s)).status(), kBadFile);
}

TEST_F(ImageFile, ReadsTiffLayoutsOfOtherPrograms) {
  for (const PixelFormat format : {kBitonal, kGray, kBgr}) {
    const Image image = Gradient(format);
    test::SaveAsPnm(image, folder_ / "in.pnm");
    // The layouts cover tiles that do not divide 77 by 150 evenly, big-endian LZW strips of 7
    // rows, and a single PackBits strip, since 500 rows exceed the height.
    for (const std::string layout : {"-t -w 32 -l 48", "-B -c lzw -r 7", "-c packbits -r 500"}) {
      Run("ppm2tiff in.pnm in.tif && tiffcp " + layout + " in.tif image");
      EXPECT_EQ(LargestDifference(ReadImageFile(path_.c_str())->image, image), 0) << layout;
    }
    // Tag 274 is the orientation. It is set on the file left by the last layout, and each value
    // replaces the one before, so the turns do not add up. Value 4, a mirrored layout, is expected
    // to come back unturned.
    for (const auto& [tag, turn] : {std::pair{"3", Turn::kHalf}, {"6", Turn::kThreeQuarters}, {"4", Turn::kNone}}) {
      Run("tiffset -s 274 "s + tag + " image");
      EXPECT_EQ(LargestDifference(ReadImageFile(path_.c_str())->image, RotateImageQuarterTurns(image, turn)), 0);
    }
  }
}

TEST_F(ImageFile, AppendsTiffPagesOrLeavesTheFileAlone) {
  const Image bitonal = Gradient(kBitonal);
  // Nothing exists at path_ yet, so this append has to create the file.
  ASSERT_EQ(AppendImageFile(path_.c_str(), kTiff, Gradient(kBgr)), kOk);
  // Turns the file big-endian, so the next append must follow the byte order it finds there.
  Run("tiffcp -B image big && mv big image");
  ASSERT_EQ(AppendImageFile(path_.c_str(), kTiff, bitonal, {.metadata = "Exposure Time: 1/60\n"}), kOk);
  Run("tiffinfo -D image");
  EXPECT_EQ(*CountImagesInFile(path_.c_str()), 2);
  const auto second = ReadImageFile(path_.c_str(), {.page = 1});
  EXPECT_TRUE(test::SamePixels(second->image, bitonal));
  EXPECT_THAT(second->metadata.c_str(), HasSubstr("Exposure Time: 1/60\n"));

  // The calls below all fail, the first two over a metadata line without its closing newline. Even
  // WriteImageFile, which would replace the file, must leave the old bytes in place.
  const std::string before = test::ReadFile(path_);
  EXPECT_EQ(AppendImageFile(path_.c_str(), kTiff, bitonal, {.metadata = "Flash: 1"}), kBadMetadata);
  EXPECT_EQ(WriteImageFile(path_.c_str(), kTiff, bitonal, {.metadata = "Flash: 1"}), kBadMetadata);
  // JPEG stores the width in 16 bits, so 70000 cannot be written.
  EXPECT_EQ(WriteImageFile(path_.c_str(), kJpeg, Image({70000, 1}, kGray, {})), kWriteFailed);
  {
    const test::FullDisk full(before.size() + 50);
    EXPECT_EQ(AppendImageFile(path_.c_str(), kTiff, bitonal), kWriteFailed);
  }
  {
    const test::FullDisk full(50);
    EXPECT_EQ(WriteImageFile(path_.c_str(), kTiff, bitonal), kWriteFailed);
  }
  EXPECT_EQ(test::ReadFile(path_), before);
}

TEST_F(ImageFile, LoopingTiffHasOnePageAndTakesNoMore) {
  std::string file = Encoded(kTiff, Gradient(kBitonal));
  // Bytes 4 to 7 of a TIFF hold the offset of its first directory.
  const size_t directory = LoadNumber(AsBytes(file).subspan(4, 4), ByteOrder::kLittleEndian);
  // A directory is a two-byte count, 12 bytes per entry and the offset of the next directory.
  // Writing the first directory's own offset there closes the loop. Only the low byte of the count
  // is read, enough for a small directory.
  file.replace(directory + 2 + 12 * file[directory], 4, file.substr(4, 4));
  test::WriteFile(path_, file);
  EXPECT_EQ(*CountImagesInFile(path_.c_str()), 1);
  EXPECT_EQ(AppendImageFile(path_.c_str(), kTiff, Gradient(kGray)), kWriteFailed);
}

TEST_F(ImageFile, EveryPoolSizeEndsCleanly) {
  test::InitLibrary();
  const Image image = Gradient(kBgr);
  std::vector<uint8_t> buffer(100'000);
  for (int type = YELM_FILE_BMP; type <= YELM_FILE_PNG; ++type) {
    int status = -1;
    // The pool grows by a quarter each time, 200, 250, 312 and so on, for as long as the status is
    // -1. Any other failure ends the loop and is reported below.
    for (int bytes = 200; status == -1; bytes += bytes / 4) {
      const test::ScopedPool pool(bytes);
      int length = Count(buffer);
      ImageRecord read{};
      status = YELM_WriteImageToBuffer(buffer.data(), &length, type, 80, "Flash: 1\n", AliasRecord(image));
      if (status == 0) status = YELM_ReadImageFromBuffer(buffer.data(), length, &read, nullptr, 0, 0, nullptr);
      // Runs also when nothing was read, on the zeroed record, and must come before the pool is
      // asked whether it is clean.
      YELM_ReleaseImage(&read);
      ASSERT_TRUE(pool.IsClean());
    }
    EXPECT_EQ(status, 0) << type;
  }
}

TEST(MessageBuffer, AppendsEachTextOnceAndMarksOverflow) {
  char text[30] = "";
  const MessageBuffer messages(text);
  // The second text repeats the first and is dropped. The third gives way to the overflow mark,
  // and after that the fourth adds neither itself nor another mark.
  for (const char* message : {"seven..", "seven..", "eight...", "and another one"}) messages.AppendMessage(message);
  EXPECT_STREQ(text, "seven.. and more ...\n");
}

}  // namespace
}  // namespace yelm
