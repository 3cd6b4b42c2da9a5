// What holds for PDF and XPS alike, through the exported functions.
#include <filesystem>

#include "docout/documents.h"
#include "support/full_disk.h"

namespace yelm {
namespace {

using enum PixelFormat;

// Each test runs once for PDF and once for XPS, with the exported file type as its parameter.
class BothKinds : public test::DocumentTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override { test::InitLibrary(); }
  bool is_pdf() const { return GetParam() == YELM_FILE_PDF; }
  DocumentKind kind() const { return is_pdf() ? DocumentKind::kPdf : DocumentKind::kXps; }
  int Append(ImageView page) {
    return YELM_AppendImageToFile(path_.c_str(), GetParam(), 90, nullptr, AliasRecord(page));
  }
  // Pages count from 1. Rendering at 96 dpi, the resolution of MarkedPage, makes the result
  // comparable pixel by pixel.
  Image Render(int page) {
    if (is_pdf()) return RenderPdf(page);
    Run(std::string(Format("xpstopng -r 96 -f %d -l %d doc shown", page, page)));
    return Load("shown-" + std::to_string(page) + ".png");
  }
};
INSTANTIATE_TEST_SUITE_P(Documents, BothKinds, testing::Values(YELM_FILE_PDF, YELM_FILE_XPS));

TEST_P(BothKinds, ShowsEveryAppendedPage) {
  const PixelFormat formats[] = {kBgr, kBitonal, kGray, kBgrx};
  for (const PixelFormat format : formats) ASSERT_EQ(Append(test::MarkedPage(format)), 0);
  // Pages whose encoding is larger than their pixels.
  ASSERT_EQ(Append(Image({1, 1}, kBitonal, {1, 1})), 0);
  ASSERT_EQ(Append(Image({8, 8}, kBgr, {8, 8}, 40)), 0);
  for (int i = 0; i < Count(formats); ++i) ExpectShows(Render(i + 1), test::MarkedPage(formats[i]));
  // Four marked pages and the two tiny ones make six.
  if (is_pdf()) ExpectSoundPdf(6);
}

TEST_P(BothKinds, FailuresLeaveTheDocumentAlone) {
  const Image page = test::MarkedPage(kBgr);
  ASSERT_EQ(Append(page), 0);
  const std::string before = test::ReadFile(path_);
  // A width of 70000 is beyond the 65535 that a JPEG can have.
  EXPECT_EQ(Append(Image({70000, 1}, kGray, {300, 300})), -11);
  EXPECT_EQ(Append(Image({8, 8}, kGray, {300, 0})), -3);
  {
    // The existing document fits under this limit but the new page does not, so the write breaks
    // off part way and has to be undone.
    const test::FullDisk full(before.size() + 100);
    EXPECT_EQ(Append(page), -11);
  }
  // On Linux this device opens normally and then fails every write for lack of space.
  EXPECT_EQ(YELM_WriteImageToFile("/dev/full", GetParam(), 90, nullptr, AliasRecord(page)), -11);
  EXPECT_EQ(YELM_WriteImageToFile("", GetParam(), 90, nullptr, AliasRecord(page)), -2);
  // The pool grows by an eighth each time, 200, 225, 253 and so on, so memory runs out at ever
  // later points until the append succeeds. The comparison at the top of each pass covers the
  // failure before it, including those above the loop.
  for (int bytes = 200, status = -1; status != 0; bytes += bytes / 8) {
    ASSERT_EQ(test::ReadFile(path_), before);
    const test::ScopedPool pool(bytes);
    status = Append(page);
    ASSERT_THAT(status, testing::AnyOf(0, -1));
    ASSERT_TRUE(pool.IsClean());
  }
}

TEST_P(BothKinds, FailedNewDocumentLeavesNoFileBehind) {
  const Image page = test::MarkedPage(kBgr);
  {
    const test::FullDisk full(100);
    EXPECT_EQ(YELM_WriteImageToFile(path_.c_str(), GetParam(), 90, nullptr, AliasRecord(page)), -11);
    // Appending to a file that does not exist yet must clean up just as writing a new one does.
    EXPECT_EQ(Append(page), -11);
  }
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_P(BothKinds, MeasuresAndFillsABuffer) {
  const Image page = test::MarkedPage(kGray);
  int length = 0;
  // Without a buffer the call fails, but still stores the length needed, which sizes the buffer
  // for the second call.
  ASSERT_EQ(YELM_WriteImageToBuffer(nullptr, &length, GetParam(), 90, nullptr, AliasRecord(page)), -11);
  std::string buffer(length, '\0');
  ASSERT_EQ(YELM_WriteImageToBuffer(buffer.data(), &length, GetParam(), 90, nullptr, AliasRecord(page)), 0);
  test::WriteFile(path_, buffer);
  ExpectShows(Render(1), page);
}

TEST_P(BothKinds, ConvertsAllPagesOfAFileIntoABuffer) {
  const std::string source = folder_ / "pages.tif";
  for (const PixelFormat format : {kGray, kBitonal}) {
    ASSERT_EQ(AppendImageFile(source.c_str(), ImageFileType::kTiff, test::MarkedPage(format)), kOk);
  }
  // The buffer is larger than the document, and the filler makes bytes beyond the reported length
  // easy to tell. Only the part up to that length is written and rendered.
  Bytes buffer(20'000, 0xEE);
  int length = 0;
  ASSERT_EQ(
      ConvertImageFileToDocument(source.c_str(), kind(), {.requestedRate = 1}, {.buffer = buffer, .length = &length}),
      kOk);
  test::WriteFile(path_, AsText(buffer).substr(0, length));
  // The second page is the bitonal one, so this shows that conversion went past the first.
  ExpectShows(Render(2), test::MarkedPage(kBitonal));
}

}  // namespace
}  // namespace yelm
