/*
 * Runs merging, copying, dumping and object rewriting on a two-page document that the writer
 * itself produces afresh for each fixture test. The fixture leaves it in the scratch folder as
 * "doc", which is also where path_ points, so a test that writes path_ replaces the input of later
 * commands. Outside tools reshape it and judge the results, while rendered pages are compared with
 * the images that went in. The tests without the fixture feed short strings to the parser and
 * compare exact output, so spacing in the expected text counts.
 */
#include "docout/documents.h"
#include "docout/pdf/dump/pdf_dump.h"
#include "docout/pdf/pdf_images.h"
#include "docout/pdf/rewriting/object_rewriting.h"
#include "docout/pdf/rewriting/pdf_merge.h"

namespace yelm {
namespace {

using namespace test;
using enum PixelFormat;
using testing::AllOf;
using testing::HasSubstr;

class PdfOperations : public DocumentTest {
 protected:
  // The order fixes what the tests rely on: page 1 is the colour page with PDF/A data and a text
  // layer, page 2 the bitonal one appended to it. The object numbers used further down also follow
  // from this layout. A failed assertion here keeps the test body from running.
  void SetUp() override {
    // The text holds an operator name and an unbalanced bracket, so a content parser that ignores
    // string syntax would lose its place.
    const TextLayerItem text[] = {{"ET (", {40, 4, 90, 16}, 14}};
    ASSERT_EQ(WriteImageToPdf({MarkedPage(kBgr), {.pdfA = true, .textItems = text}, append_}), kOk);
    ASSERT_EQ(WriteImageToPdf({MarkedPage(kBitonal), {}, append_}), kOk);
  }
  ByteStream Open(const char* name) const { return *ByteStream::OpenForReading((folder_ / name).c_str()); }
};

PdfText Parse(std::string_view text) {
  ByteStream stream(AsBytes(text));
  PdfTokenizer tokens(stream, 0);
  return ReadPdfText(stream, tokens);
}

TEST_F(PdfOperations, MergedPagesKeepTheirLooks) {
  // This must come before path_ is overwritten below, because "second" is made from the fixture's
  // document.
  Run("qpdf --linearize --object-streams=generate doc second");
  WriteFile(folder_ / "third", HandMadePdf({kCatalog, kOnePageTree, kEmptyPage}));
  // The receiving tree carries a rotation and a 9 x 9 page box, which PDF pages inherit when they
  // have none of their own. Merged pages hung under it must not pick these up, or they would turn
  // and shrink.
  WriteFile(path_,
            HandMadePdf({kCatalog, "<</Type/Pages/Kids[3 0 R]/Count 1/Rotate 90/MediaBox[0 0 9 9]>>", kEmptyPage}));
  ASSERT_EQ(AppendPdfFile((folder_ / "second").c_str(), append_), kOk);
  ASSERT_EQ(AppendPdfFile((folder_ / "third").c_str(), append_), kOk);
  // One page was there, two come from "second" and one from "third". Pages 2 and 3 are therefore
  // the fixture's pages, and page 4 has to report 50 x 60 rather than the receiving tree's 9 x 9.
  ExpectSoundPdf(4);
  ExpectShows(RenderPdf(2), MarkedPage(kBgr));
  ExpectShows(RenderPdf(3), MarkedPage(kBitonal));
  EXPECT_THAT(Run("pdfinfo -f 4 -l 4 doc"), HasSubstr("50 x 60"));
  EXPECT_EQ(AppendPdfFile((folder_ / "absent").c_str(), append_), kCannotOpen);
}

TEST_F(PdfOperations, CopyIsNoLongerLinearized) {
  Run("qpdf --linearize --object-streams=generate doc linear");
  ByteStream source = Open("linear");
  // Generated object streams bring a cross-reference stream in place of the classic table, so the
  // classic reader has to refuse this input. That shows the copy below starts from the harder
  // form.
  EXPECT_EQ(ReadClassicXref(source).status(), kBadDocument);
  // The same source stream serves both rounds, so the copy must not depend on where an earlier
  // read left it.
  for (const char line_end : {'\n', '\r'}) {
    WriteFile(path_, AsText(*CopyPdfWithoutLinearization(source, false, line_end)));
    ExpectSoundPdf(2);
    EXPECT_THAT(Run("qpdf --check doc"), AllOf(HasSubstr("not linearized"), HasSubstr("Version: 1.5")));
    ExpectShows(RenderPdf(2), MarkedPage(kBitonal));
  }
}

TEST_F(PdfOperations, DumpDescribesPagesAndObjects) {
  Run("qpdf --linearize doc linear");
  ByteStream source = Open("linear");
  const Result<DumpDocument> dump = ParsePdfForDump(source);
  ASSERT_EQ(dump.status(), kOk);
  // The image is drawn before the text on page 1, so it must not be flagged as following text.
  EXPECT_TRUE(dump->pages[0].has_text && !dump->pages[0].images[0].after_text);
  // The page box follows from the image: 96 x 48 pixels at 96 dpi are 96 * 72 / 96 = 72 by 48 * 72
  // / 96 = 36 points.
  EXPECT_THAT(FormatPdfDumpReport(*dump).c_str(),
              AllOf(HasSubstr("PDF Type  = %PDF-1.4\nFile is PDF/A-1\n\nIs Linearized = TRUE /L "),
                    HasSubstr("Num Pages    = 2\n"), HasSubstr("[  0.000   0.000  72.000  36.000]"),
                    HasSubstr("96 x 48, 1 bits, /DeviceGray, /CCITTFaxDecode"), HasSubstr("96 x 96 dpi"),
                    HasSubstr("\t\t/ImZ0 Do\n"), HasSubstr(" - Hints\n"), HasSubstr(" - Font\n")));

  // The tree announces two pages but lists one kid, and the dump refuses the contradiction instead
  // of reporting either number.
  const std::string short_of_kids = HandMadePdf({kCatalog, "<</Kids[3 0 R]/Count 2>>", kEmptyPage});
  ByteStream contradictory(AsBytes(short_of_kids));
  EXPECT_EQ(ParsePdfForDump(contradictory).status(), kBadFile);
}

TEST_F(PdfOperations, ReachableObjectsAreCopiedUnderNewNumbers) {
  ByteStream source = Open("doc");
  PdfReader reader = *PdfReader::Open(source);
  // Only 4 and 9 are roots. Marks on 7 and 11 prove that references are followed, and the missing
  // mark on 8 that unconnected objects stay behind.
  const PdfValue roots[] = {Parse("[4 0 R 9 0 R]").value};
  const Vector<bool> marks = *MarkObjectsToCopy(reader, roots);
  EXPECT_TRUE(marks[4] && marks[7] && marks[11] && !marks[8]);
  ByteStream copy;
  PdfOutput output(copy);
  // The reservation covers the shifted numbers: object 9 is written as 109, and its reference to
  // image 11 becomes 111.
  output.ReserveObjects(200);
  for (const int number : {4, 6, 9}) {
    EXPECT_EQ(CopyObjectUnderNewNumber(reader, *reader.ReadObject(number), ShiftObjectNumbers(reader, 100), output),
              kOk);
  }
  EXPECT_THAT(std::string(AsText(copy.written())), AllOf(HasSubstr("pdfaid"), HasSubstr("/ImZ0 111 0 R")));
  // A content stream comes out as readable operators, whereas the text for the JPEG image shows
  // its filter name between dots.
  EXPECT_THAT(InflateObjectText(reader, *reader.ReadObject(10))->c_str(), HasSubstr("/ImZ0 Do"));
  EXPECT_THAT(InflateObjectText(reader, *reader.ReadObject(11))->c_str(), HasSubstr(" ... /DCTDecode ... "));
}

TEST_F(PdfOperations, PageTreeWithAddedKidsIsSound) {
  const int added[] = {4};
  // Hand-made objects are numbered in list order, so the tree is object 2 and the two pages are 3
  // and 4, matching the parent reference here and the added kid.
  const std::string page = "<</Type/Page/Parent 2 0 R/MediaBox[0 0 9 9]>>";
  for (const bool blank : {false, true}) {
    const Result<String> tree = WritePageTreeWithKids(Parse("<</Type/Pages/Kids[3 0 R]/Count 1>>"), added, blank);
    WriteFile(path_, HandMadePdf({kCatalog, tree->c_str(), page, page}));
    ExpectSoundPdf(2);
  }
}

TEST(PdfRewriting, ChangesOnlyWhatItIsMeantTo) {
  const PdfText element = Parse("<</S/Document/T(1 0 R)/P 1 0 R/K[2 0 R 3 0 R]/Nums[0[]0[]]>>");
  // The list maps old numbers, as indexes, to new ones: 2 becomes 12, and 3 lies past its end and
  // becomes null. The parent takes the replacement 7 0 R instead of the mapped 11, and "1 0 R"
  // inside the string stays, since it is text and no reference.
  EXPECT_EQ(RenumberedObjectText(element, {0, 11, 12}, RewriteStructElement(element, "7 0 R")),
            "<</S/Part/T(1 0 R)/P 7 0 R/K[12 0 R null]/Nums[0[]0[]]>>");
  // Both keys are 0 yet become 5 and 6: keys are counted onwards from the start value, not shifted
  // by it.
  EXPECT_THAT(element.Spliced(RenumberNumberTreeKeys(element, 5)).c_str(), HasSubstr("/Nums[5[]6[]]"));
  // One type name begins with the other, so matching by prefix would confuse the two.
  EXPECT_EQ(KindName(ClassifyPdfObject(Parse("<</Type/FontDescriptor>>").value)), "PDF_FONT_DESCRIPTOR_TYPE");
  EXPECT_EQ(KindName(ClassifyPdfObject(Parse("<</Type/Font>>").value)), "PDF_FONT_TYPE");

  const int added[] = {12, 14};
  const PdfText tree = Parse("<</Type/Pages/Kids[3 0 R 8 0 R]/Count 2/Rotate 90>>");
  // The count is the old 2 plus the 2 added. The tree is written anew from its kids and count, so
  // /Rotate is gone.
  EXPECT_EQ(*WritePageTreeWithKids(tree, added), "<<\n/Type /Pages\n/Count 4\n/Kids [3 0 R 8 0 R 12 0 R 14 0 R ]\n>>");
  EXPECT_EQ(*WritePageTreeWithKids(tree, added, true),
            "<<\n/Type /Pages\n/Count 4\n/Kids [ 3 0 R 8 0 R  12 0 R  14 0 R ]\n>>");
  // Kids given by reference are refused here, as is a tree without a count below; a missing type
  // is accepted and filled in.
  EXPECT_EQ(WritePageTreeWithKids(Parse("<</Kids 4 0 R/Count 2>>"), added).status(), kBadDocument);
  EXPECT_EQ(*WritePageTreeWithKids(Parse("<</Kids[]/Count 0>>"), added),
            "<<\n/Type /Pages\n/Count 2\n/Kids [12 0 R 14 0 R ]\n>>");
  EXPECT_EQ(WritePageTreeWithKids(Parse("<</Kids[]>>"), added).status(), kBadDocument);
}

TEST(PdfRewriting, CopyHeaderKeepsAHigherVersion) {
  // The flag raises the minimum from 1.4 to 1.5. Version 1.7 is above it and stays, while 1.3 is
  // lifted to 1.5 with the flag and to 1.4 without.
  const std::pair<const char*, bool> cases[] = {{"%PDF-1.7\n", false}, {"%PDF-1.3\n", true}, {"%PDF-1.3\n", false}};
  const char* expected[] = {"%PDF-1.7\r", "%PDF-1.5\r", "%PDF-1.4\r"};
  for (int i = 0; i < 3; ++i) {
    ByteStream copy;
    PdfOutput output(copy);
    WritePdfHeaderVersion(output, cases[i].first, cases[i].second);
    EXPECT_THAT(std::string(AsText(copy.written())), testing::StartsWith(expected[i]));
  }
  EXPECT_EQ(FitPageSize({1230, 800}).x, 615);
  EXPECT_EQ(FitPageSize({1230, 800}).y, 400);
}

TEST(PdfDump, FindsPlacementsAndRectangles) {
  const std::string leading = "/P BMC q 2 0 0 3 4 5 cm /A Do Q EMC";
  const auto page_with = [](const std::string& content) {
    // The lengths 1 and 10 give a different sum for each choice of images, so the total tells
    // which were counted.
    return DumpPage{.images = {{.name = "/A", .stream_length = 1}, {.name = "/B", .stream_length = 10}},
                    .content = Bytes(content.begin(), content.end())};
  };
  DumpPage page = page_with(leading + " 1 .5 0 rg 1 2 3 4 re f BT (x) Tj ET q 1 0 0 1 0 0 cm /B Do Q");
  ASSERT_EQ(AnalyzeDumpContent(page), kOk);
  // The leading part ends after EMC, not after the Do operator, so the closing operators that
  // belong to the image are included.
  EXPECT_EQ(page.end_of_leading_images, Count(leading));
  EXPECT_EQ(page.rectangles.at(0).color[1], 0.5);
  // Only /B is drawn after the text block, which gives 10; counting /A as well would give 11.
  EXPECT_EQ(SumDumpImageLengths(page.images, DumpImageSelection::kAfterText), 10);
  // A text block that is still open at the end of the content makes the analysis fail.
  page = page_with("BT (x) Tj");
  EXPECT_EQ(AnalyzeDumpContent(page), kInvalidParameter);
}

TEST(PdfDump, WrappedFaxDataIsATiff) {
  const Image page = MarkedPage(kBitonal);
  // The size is handed over separately with the encoded data, and reading the TIFF back must
  // restore the same pixels.
  const auto loaded = ReadImageBuffer(WrapCcittAsTiff(EncodeCcittImage(page)->data, page.size()));
  EXPECT_TRUE(loaded.ok() && SamePixels(loaded->image, page));
}

}  // namespace
}  // namespace yelm
