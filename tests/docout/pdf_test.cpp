/*
 * Writes pages to PDF and checks the bytes, the structure and the rendered look, for new files and
 * for appending. Two ways of appending are told apart: a document of the writer's own is rewritten
 * as a whole, while one from another program keeps its bytes and grows at the end. A refused
 * document must stay exactly as it was. Most tests call the append helper repeatedly on the same
 * path, so the first call creates the file unless the test has put one there.
 */
#include "docout/deflate.h"
#include "docout/documents.h"
#include "docout/pdf/pdf_writer.h"

namespace yelm {
namespace {

using namespace test;
using namespace std::string_literals;
using enum PixelFormat;
using testing::HasSubstr;
using testing::Not;

class Pdf : public DocumentTest {
 protected:
  Status Append(const DocumentOptions& options = {}) { return WriteImageToPdf({page_, options, append_}); }
  const Image page_ = MarkedPage(kBgr);
};

TEST_F(Pdf, OwnDocumentIsRewrittenInPlace) {
  ASSERT_EQ(Append(), kOk);
  ASSERT_EQ(Append(), kOk);
  const std::string file = ReadFile(path_);
  EXPECT_THAT(file, testing::StartsWith("%PDF-1.4\r%\xE2\xE3\xCF\xD3\r\n1 0 obj\n"));
  // Both pages stand in one tree, and the single table runs from entry 0 to 15, which is why the
  // size is 16.
  EXPECT_THAT(file, HasSubstr("3 0 obj\n<<\n/Type /Pages\n/Kids[8 0 R 12 0 R ]\n/Count 2\n>>\nendobj\nxref\n0 16\n"));
  EXPECT_THAT(file, HasSubstr("trailer\n<<\n/Size 16\n/Root 1 0 R\n>>\nstartxref\n"));
  // The search finds the first end marker, and the marker is 6 characters long. Equality means
  // that there is just one, so no update section was added behind the first version.
  EXPECT_EQ(file.find("%%EOF\n"), file.size() - 6);
}

TEST_F(Pdf, BitonalPageComesBackExactly) {
  // A width of 203 leaves the last byte of a row partly used, and random pixels would expose a
  // shifted or inverted bit there.
  Image page = RandomImage({203, 57}, kBitonal);
  // Unequal resolutions reveal swapped axes: 203 * 72 / 200 = 73.080 and 57 * 72 / 100 = 41.040
  // points.
  page.set_resolution({200, 100});
  ASSERT_EQ(WriteImageToPdf({page, {}, append_}), kOk);
  Run("pdfimages doc image");
  EXPECT_TRUE(SamePixels(Load("image-000.pbm"), page));
  EXPECT_THAT(ReadFile(path_), HasSubstr("/MediaBox [0 0 73.080 41.040]"));
}

TEST_F(Pdf, AppendsToOtherProgramsDocuments) {
  // The tree's rotation and crop box would be inherited by an added page that does not set its
  // own. The title contains an escaped bracket and the word endobj, so objects cannot be delimited
  // by searching for keywords.
  WriteFile(folder_ / "foreign",
            HandMadePdf({kCatalog, "<</Type/Pages/Kids[3 0 R]/Count 1/Rotate 90/CropBox[1 1 9 9]/MediaBox[0 0 9 9]>>",
                         kEmptyPage, "<</Title(Kept \\) endobj)>>"},
                        "/Root 1 0 R/Info 4 0 R/ID[(a])<01>]"));
  // Each command makes "doc" afresh from "foreign", covering a classic table, object streams,
  // linearized files, an expanded layout and an update section added by another program.
  for (const char* prepare : {"cp foreign doc", "qpdf --object-streams=generate foreign doc",
                              "qpdf --linearize foreign doc", "qpdf --linearize --object-streams=generate foreign doc",
                              "qpdf --qdf foreign doc", "exiftool -q -Author=x -o - foreign > doc"}) {
    SCOPED_TRACE(prepare);
    Run(prepare);
    const std::string before = ReadFile(path_);
    ASSERT_EQ(Append(), kOk);
    // The second call has to read the update section which the first one added.
    ASSERT_EQ(Append(), kOk);
    // The earlier bytes must survive as a prefix, since offsets in the old sections still refer to
    // them.
    EXPECT_THAT(ReadFile(path_), testing::StartsWith(before));
    ExpectSoundPdf(3);
    EXPECT_THAT(Run("pdfinfo -f 3 -l 3 -box doc"),
                testing::AllOf(HasSubstr("Kept ) endobj"), testing::ContainsRegex("CropBox: +0.00 +0.00 +72.00")));
    ExpectShows(RenderPdf(3), page_);
  }
}

// The page is known only to a stream beside the table, with two ranges, no type field and an indirect length.
TEST_F(Pdf, ReadsAStreamBesideTheTable) {
  // A row is a single offset byte, because the widths are 0, 1 and 0; an absent type field means
  // an ordinary object in use. The ranges cover object 1 and object 3, so two bytes make up the
  // whole stream. The length is padded to three digits so that a different compressed size does
  // not move object 5.
  const auto file_with = [](const std::string& rows, size_t stream_offset) {
    const Bytes data = *Deflate(AsBytes(rows));
    return HandMadePdf({kCatalog, kOnePageTree, kEmptyPage, std::string(Format("%03zu", data.size())),
                        "<</Type/XRef/Size 6/Index[1 1 3 1]/W[0 1 0]/Filter[/FlateDecode]/Length 4 0 R>>stream\r\n" +
                            std::string(AsText(data)) + "\nendstream"},
                       "/Root 1 0 R/XRefStm " + std::to_string(stream_offset));
  };
  // A first build only serves to find the offsets. They still hold in the second build, as objects
  // 1 to 3 do not change and the length keeps its width.
  const std::string draft = file_with("ab", 0);
  const size_t page_offset = draft.find("3 0 obj");
  // Object 1 starts at offset 9, and the page's offset has to fit in one byte.
  std::string file = file_with({9, static_cast<char>(page_offset)}, draft.find("5 0 obj"));
  // The page's entry in the classic table is marked free. Both texts are 18 characters long, so
  // nothing behind them moves.
  file.replace(file.find(Format("%010zu 00000 n", page_offset)), 18, "0000000000 00000 f");
  WriteFile(path_, file);
  EXPECT_EQ(Append(), kOk);
  EXPECT_EQ(Run("qpdf --no-warn --warning-exit-0 --show-npages doc"), "2\n");
}

TEST_F(Pdf, TreeWithoutPagesTakesOne) {
  WriteFile(path_, HandMadePdf({kCatalog, "<</Type/Pages/Count 0/Kids[]>>"}));
  ASSERT_EQ(Append(), kOk);
  ExpectSoundPdf(1);
}

TEST_F(Pdf, RefusesUnsuitableDocumentsUntouched) {
  // The array is object 4, which lets one case give its kids by reference.
  const auto with_tree = [](const char* tree) { return HandMadePdf({kCatalog, tree, kEmptyPage, "[3 0 R]"}); };
  const auto with_trailer = [](const std::string& trailer) {
    return HandMadePdf({kCatalog, kOnePageTree, kEmptyPage}, trailer);
  };
  // The nested dictionary before /Encrypt must be skipped correctly for the encryption to be
  // noticed. The huge size and the 100,000 open brackets have to end in a refusal rather than a
  // huge allocation or endless nesting. The last three cases have a believable trailer but a page
  // tree that cannot be extended.
  const std::pair<std::string, Status> cases[] = {
      {"short", kBadDocument},
      {with_trailer("/Root 1 0 R").substr(0, 200), kBadDocument},
      {with_trailer("/Root 1 0 R/X<</Y 1>>/Encrypt 3 0 R"), kEncrypted},
      {with_trailer("/Root 1 0 R/Prev XREF"), kBadDocument},
      {with_trailer("/Root 99 0 R"), kBadDocument},
      {with_trailer("/Root 1 0 R/Size 2000000000"), kBadDocument},
      {with_trailer("/Root 1 0 R/X " + std::string(100'000, '[')), kBadDocument},
      {with_tree("<</Kids 4 0 R/Count 1/MediaBox[0 0 1 1]>>"), kBadDocument},
      {with_tree("<</Kids[3 0 R]/Count -1>>"), kBadDocument},
      {with_tree("<</Kids[77 0 R]/Count 1>>"), kBadDocument}};
  for (const auto& [file, status] : cases) {
    WriteFile(path_, file);
    // The message is cut to 400 characters because one of the inputs is over 100,000 long.
    EXPECT_EQ(Append(), status) << file.substr(0, 400);
    EXPECT_EQ(ReadFile(path_), file);
  }
}

TEST_F(Pdf, ArchiveKeepsItsIdentityAndGetsANewDate) {
  ASSERT_EQ(Append({.pdfA = true}), kOk);
  // The command prints values only, so a warning about the extracted profile would add a line and
  // fail the comparison.
  EXPECT_EQ(
      Run("qpdf --show-object=5 --raw-stream-data doc > p.icc && exiftool -s3 -ProfileDescription -Warning p.icc"),
      "sRGB IEC61966-2-1 withBPC\n");
  Run("qpdf --show-object=4 --raw-stream-data doc | xmllint --noout -");
  std::string file = ReadFile(path_);
  // This copy is taken before the text is altered, to be compared after the second append.
  const std::string identifier = file.substr(file.find("/ID["), 41);
  // The tag is 16 characters long, so the four digits behind it are the year. An old year is
  // planted because two appends in quick succession could otherwise carry the same date.
  WriteFile(path_, file.replace(file.find("<xap:ModifyDate>") + 16, 4, "1999"));
  ASSERT_EQ(Append(), kOk);
  EXPECT_THAT(ReadFile(path_), testing::AllOf(HasSubstr(identifier), Not(HasSubstr("ModifyDate>1999"))));
  ExpectSoundPdf(2);
  // The document is already an archive, and PDF/A-1 does not allow JPEG 2000, so the option is
  // refused although the call itself does not ask for PDF/A.
  EXPECT_EQ(Append({.jpeg2000 = true}), kUnsupported);
}

TEST_F(Pdf, TextLayerIsFoundOnNewAndAppendedPages) {
  // Six numbers precede the text, and only their commas separate fields: the first item's text
  // keeps its own comma, brackets and backslash. Both kinds of line end, a note line and an item
  // with empty text are mixed in.
  WriteFile(folder_ / "text",
            "zarvotextlayer\r\n# note\n40,4,90,16,14,0, a(b),c\\ \r\n50,20,60,45,58,1,up\n0,0,0,0,0,0,\n");
  const auto items = ReadTextLayerFile((folder_ / "text").c_str());
  ASSERT_EQ(Append({.textItems = *items}), kOk);
  ASSERT_EQ(Append({.textItems = *items}), kOk);
  ExpectSoundPdf(2);
  // Reading starts at page 2, so text on the first page cannot hide a missing layer on the
  // appended one.
  EXPECT_THAT(Run("pdftotext -raw -f 2 doc -"), testing::AllOf(HasSubstr("a(b),c\\"), HasSubstr("up")));
  ExpectShows(RenderPdf(2), page_);
}

TEST_F(Pdf, JpegFileIsEmbeddedAsItIs) {
  const std::string source = folder_ / "page.jpg";
  ASSERT_EQ(WriteImageFile(source.c_str(), ImageFileType::kJpeg, page_, {.quality = 33}), kOk);
  ASSERT_EQ(ConvertImageFileToDocument(source.c_str(), DocumentKind::kPdf, {.requestedRate = 0}, append_), kOk);
  // The whole source file must occur in the document byte for byte, which decoding and compressing
  // again would not give.
  EXPECT_THAT(ReadFile(path_), HasSubstr(ReadFile(source)));
}

// Builds a layer over a 64 x 32 mask at 96 dpi. A 32 x 16 colour image at 48 dpi covers the same
// area; a single pixel at 1 dpi stands for a uniform colour. An empty box means no foreground and
// leaves the mask white.
LayerRecord Layer(Size color_size, Bgr color, Rect shown) {
  const int dpi = color_size.width == 1 ? 1 : 48;
  LayerRecord layer{.reduction = 2,
                    .foreground = !shown.empty(),
                    .blockX0 = 2,
                    .colorImage = Image(color_size, kBgr, {dpi, dpi}),
                    .maskImage = Image({64, 32}, kBitonal, {96, 96}, kWhite)};
  FillBox(layer.colorImage, layer.colorImage.bounds(), color);
  if (layer.foreground) FillBox(layer.maskImage, shown, {});
  return layer;
}

TEST_F(Pdf, LayersAreComposedInEveryMaskMode) {
  // The layers start 32 pixels from the left and cover columns 32 to 95 and rows 0 to 31. The
  // masks of the first and third reveal their colours at page columns 32 to 47 and 64 to 79. The
  // second has no foreground and shows wherever neither mask does, even though it comes after the
  // first in the list.
  const LayerRecord layers[] = {Layer({1, 1}, {200, 0, 0}, {0, 0, 15, 15}), Layer({32, 16}, {0, 200, 200}, {}),
                                Layer({32, 16}, {0, 150, 0}, {32, 0, 47, 15})};
  const ColorObject regions[] = {{.box = {4, 4, 27, 27}}, {ColorObjectKind::MonochromePage, page_.bounds()}};
  for (const MaskMode mode : {MaskMode::kPalette, MaskMode::kStencil, MaskMode::kSoft}) {
    CompressionProfile profile{.layerJpegQuality = 90, .maskMode = mode};
    profile.bands.fill({.bandQuality = 95, .bandReduction = 2});
    const PdfPage page{page_, page_.size(), PdfLayers{{50, 100, 150}, layers, regions}};
    // Only the path is given here, so each mode replaces the file and it stays at one page.
    ASSERT_EQ(WritePdfDocument(profile, page, {.path = path_.c_str()}), kOk);
    ExpectSoundPdf(1);
    const Image shown = RenderPdf(1);
    // Row 40 lies below the layers and shows the background. The last point lies in the picture
    // region from 4 to 27, where the page's own colour must appear instead.
    ExpectColor(shown, 50, 40, {50, 100, 150});
    ExpectColor(shown, 40, 8, {200, 0, 0});
    ExpectColor(shown, 56, 8, {0, 200, 200});
    ExpectColor(shown, 72, 8, {0, 150, 0});
    ExpectColor(shown, 20, 16, {0, 0, 160});
  }
}

}  // namespace
}  // namespace yelm
