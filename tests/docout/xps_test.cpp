/*
 * Writes pages into XPS packages and inspects them as ZIP archives, as rendered images and, for
 * refused input, as unchanged bytes. Appending depends on the archive's closing records and on the
 * stored list of pages, so the tests damage or extend exactly those. The PNG encoder is checked
 * apart from this, by reading its output back.
 */
#include "docout/calendar.h"
#include "docout/documents.h"
#include "docout/xps/png_encoder.h"
#include "docout/xps/xps_writer.h"
#include "docout/xps/zip_archive.h"

namespace yelm {
namespace {

using namespace test;
using enum PixelFormat;

class Xps : public DocumentTest {
 protected:
  const Image page_ = MarkedPage(kBgr);
};

TEST_F(Xps, PartsHaveTheirOrderAndSizes) {
  ASSERT_EQ(WriteImageToXps(page_, 80, append_), kOk);
  ASSERT_EQ(WriteImageToXps(MarkedPage(kBitonal), 80, append_), kOk);
  ByteStream file = *ByteStream::OpenForReading(path_.c_str());
  ZipArchive package(file, 0);
  // The entries come from the central directory, so it has to be read before they are walked.
  ASSERT_EQ(package.ReadZipCentralDirectory(), kOk);
  std::vector<std::string> parts;
  for (const ZipEntry& entry : package.entries()) {
    EXPECT_EQ(ComputeCrc32(*package.ReadZipLocalFile(entry)), entry.crc);
    // Sizes are compared for the first four parts only; the later ones are matched by name alone.
    parts.push_back(entry.name.c_str() + (parts.size() < 4 ? " " + std::to_string(entry.compressed_size) : ""));
  }
  // The list of pages comes last, behind the parts of both pages. The colour page is stored as
  // JPEG and the bitonal one as TIFF.
  EXPECT_THAT(parts,
              testing::ElementsAre("FixedDocSeq.fdseq 159", "[Content_Types].xml 1011", "_rels/.rels 283",
                                   "Documents/1/_rels/FixedDoc.fdoc.rels 160", "Documents/1/Pages/_rels/1.fpage.rels",
                                   "Documents/1/Pages/1.fpage", "Resources/Images/00000001/PImg00.jpg",
                                   "Documents/1/Pages/_rels/2.fpage.rels", "Documents/1/Pages/2.fpage",
                                   "Resources/Images/00000002/PImg00.tif", "Documents/1/FixedDoc.fdoc"));
  // The upper half is the date, (2021 - 1980) * 512 + 2 * 32 + 3 = 0x5243. The lower half is the
  // time, 14 * 2048 + 30 * 32 + 45 / 2 = 0x73D6, with seconds halved and rounded down.
  EXPECT_EQ(DosStamp({2021, 2, 3, 14, 30, 45}), 0x524373D6);
}

TEST_F(Xps, RefusesUnsuitablePackagesUntouched) {
  ASSERT_EQ(WriteImageToXps(page_, 80, append_), kOk);
  const std::string sound = ReadFile(path_);
  // Works on a copy and overwrites as many bytes as it is given, so the offsets of everything else
  // stay valid.
  const auto changed = [&](size_t at, const std::string& bytes) {
    return std::string(sound).replace(at, bytes.size(), bytes);
  };
  // In a central directory entry the compression method is at byte 10 and the local header's
  // offset starts at byte 42. The last search finds the first entry for page 1 in readable text,
  // which is possible because that list is stored without compression.
  const std::string cases[] = {"",
                               sound.substr(0, sound.size() - 1),
                               changed(sound.size() - 2, "\5") + "c",        // a comment cut short
                               changed(sound.rfind("PK\1\2") + 10, "\x08"),  // the list of pages is deflated
                               changed(sound.find("PK\1\2") + 43, "\x7F"),   // another part lies behind it
                               changed(sound.find("\"Pages/1.fpage") + 7, "9")};
  for (const std::string& file : cases) {
    WriteFile(path_, file);
    EXPECT_EQ(WriteImageToXps(page_, 80, append_), kBadFile);
    EXPECT_EQ(ReadFile(path_), file);
  }
}

TEST_F(Xps, AppendsToACommentedPackageAndKeepsTheComment) {
  ASSERT_EQ(WriteImageToXps(page_, 80, append_), kOk);
  // The comment contains the signature of the closing record, so a search from the end of the file
  // meets a false match before the real one.
  const std::string comment = "made elsewhere, PK\5\6 and all\0";
  std::string file = ReadFile(path_);
  // Without a comment the file ends in its two-byte length, low byte first. The comment is short
  // enough for one byte, and the other is 0.
  const std::string length = {char(comment.size()), 0};
  file.replace(file.size() - 2, 2, length).append(comment);
  WriteFile(path_, file);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(WriteImageToXps(page_, 80, append_), kOk);
  file = ReadFile(path_);
  EXPECT_EQ(file.substr(file.size() - comment.size() - 2), length + comment);
  EXPECT_EQ(Run("xpstopng -r 96 -f 3 -l 3 doc shown"), "");
  ExpectShows(Load("shown-3.png"), page_);
}

TEST_F(Xps, LayersAndTextAreComposed) {
  // The mask is black in one box only. Foreground shows there, background elsewhere, and the
  // region takes its pixels from the page. The three images differ in resolution but cover the
  // same 1 by 0.5 inch.
  Image mask(page_.size(), kBitonal, {96, 96}, kWhite);
  FillBox(mask, {64, 0, 79, 15}, {});
  const Image background({24, 12}, kGray, {24, 24}, 200);
  const Image foreground({12, 6}, kGray, {12, 12}, 60);
  const ColorObject regions[] = {{.box = {4, 4, 27, 27}}};
  // Quotes, angle brackets, ampersands and a leading brace have a meaning in XPS markup and must
  // be escaped; the byte E9 lies outside ASCII.
  const TextLayerItem text[] = {{"{<\"&\xE9", {40, 20, 90, 40}, 38}, {"x", {40, 20, 50, 40}, 38}};
  CompressionProfile profile{.layerJpegQuality = 90};
  profile.bands.fill({.bandQuality = 95, .bandReduction = 2});
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(WriteXpsDocument(profile, {page_, XpsLayers{mask, background, foreground, regions}, text}, append_), kOk);
  }
  // Any complaint from the renderer would appear as output, so an empty result is part of the
  // check.
  EXPECT_EQ(Run("xpstopng -r 96 doc shown"), "");
  const Image shown = Load("shown-2.png");
  ExpectColor(shown, 50, 30, {200, 200, 200});
  ExpectColor(shown, 72, 8, {60, 60, 60});
  ExpectColor(shown, 20, 16, {0, 0, 160});
}

TEST(PngEncoder, IsReadBackExactly) {
  for (const PixelFormat format : {kBitonal, kGray, kBgr}) {
    // At one bit per pixel, 129 columns need 17 bytes, with a single bit used in the last.
    const Image image = RandomImage({129, 70}, format);
    const auto loaded = ReadImageBuffer(*EncodePng(image, PngUse::kPicture));
    EXPECT_TRUE(loaded.ok() && SamePixels(loaded->image, image));
  }
}

}  // namespace
}  // namespace yelm
