/*
 * Writes BRAQ documents from a page and a JSON report, then reads such documents back. The fixture
 * supplies the page, a scratch folder and a shorthand for the exported call, which can fill a
 * buffer, write to a path or place the file beside the image. The reader tests start from short
 * handwritten documents instead, to reach ids, lists and malformed input that the writer tests do
 * not cover.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/image.h"
#include "core/text.h"
#include "support/environment.h"
#include "zones/braq/braq_reader.h"

namespace yelm {
namespace {

using testing::HasSubstr;

// A report of one line that is one word.
std::string ReportOf(const std::string& label, const std::string& text, const std::string& type = "MP") {
  // Escapes only quotes and backslashes; control characters go into the report as they are.
  const auto quoted = [](const std::string& raw) {
    std::string escaped = "\"";
    for (const char c : raw) escaped += c == '"' || c == '\\' ? std::string{'\\', c} : std::string{c};
    return escaped + '"';
  };
  const std::string corners =
      R"("TLx": 10.9, "TLy": 20, "TRx": 500, "TRy": 20, "BLx": 10, "BLy": 40, "BRx": 500, "BRy": 40, )";
  const std::string length = std::to_string(text.size());
  // The result is a bare member without enclosing braces. The line and its word share corners and
  // length, and the word's own text is left empty.
  return R"("Text Lines": { "Num": 1, "Lines": [{ "Index": 0, "Type": ")" + type + R"(", "Inverted": 0, )" + corners +
         R"("Label": )" + quoted(label) + R"(, "OCR_System": "MP_GENERIC", "OCR_Template": "", "OCR Length": )" +
         length + R"(, "OCR Data": )" + quoted(text) + R"(, "Num Words": 1, "Words": [{ )" + corners + R"("Length": )" +
         length + R"(, "Word": "" }] }] })";
}

class Braq : public testing::Test {
 protected:
  Braq() { test::InitLibrary(); }

  int Create(char* buffer, int* size, const char* path, const std::string& name, const std::string& report) {
    return YELM_CreateBRAQ(buffer, size, path, name.c_str(), AliasRecord(page_), report.c_str(), 0, 1, 0);
  }

  std::string Document(const std::string& name, const std::string& report) {
    std::string buffer(20000, 'x');
    // Goes in as the room available and comes back as the length written, so the filler behind the
    // document is cut off.
    int size = Count(buffer);
    EXPECT_EQ(Create(buffer.data(), &size, nullptr, name, report), 0);
    return buffer.substr(0, size);
  }

  Image page_{{300, 200}, PixelFormat::kGray, {300, 300}};
  test::ScratchFolder folder_;
};

TEST_F(Braq, HasItsLayout) {
  // The folder is dropped from the image name. The report's right edge of 500 lies beyond the page
  // of 300 pixels and becomes 299.
  EXPECT_EQ(Document("C:\\scans\\page1.jpg", ReportOf("Name", "<A&B>\"")), R"(<?xml version="1.0" encoding="utf-8"?>
<Document npages="1" version="2" encrypted="false">
<Pages>
<Pag id="0" wd="300" ht="200"><Img vs="0" im="page1.jpg"/></Pag>
</Pages>
<Metadata>
</Metadata>
<Elements>
<Elm id="0" pg="0" rt="[10,20-299,40]">&lt;A&amp;B>"</Elm>
</Elements>
<Fields>
<Fld id="0" pg="0" rt="[10,20-299,40]" lb="Name" cf="@@@@H@CO">&lt;A&amp;B>"</Fld>
</Fields>
<Tables>
</Tables>
</Document>
)");
  // An empty text is written as 0, and a line of type HP yields neither an element nor a field.
  EXPECT_THAT(Document("a", ReportOf("Name", "")), HasSubstr(">0</Fld>"));
  EXPECT_THAT(Document("a", ReportOf("Name", "x", "HP")), HasSubstr("<Elements>\n</Elements>\n<Fields>\n</Fields>"));
}

TEST_F(Braq, AnyTextIsWellFormedAndComesBack) {
  // Markup, control characters, bytes that are not valid UTF-8 and text that looks like an entity
  // must all survive. None of these holds a slash or backslash, because the text also serves as
  // image name and would lose a folder part.
  for (const std::string text :
       {">a\"><b & %s%n", "x]]>y", "\x01\t\n\r", "caf\xE9 caf\xC3\xA9", "\xED\xA0\x80\xEF\xBF\xBF\xC3", "&#x41;"}) {
    const std::string path = folder_ / "page.xml";
    ASSERT_EQ(Create(nullptr, nullptr, path.c_str(), text, ReportOf(text, text + std::string(600, 'w'))), 0);
    EXPECT_EQ(test::RunCommand("xmllint --noout " + path).output, "");
    const BRAQPage page = ReadBRAQFile(path.c_str())->pages.at(0);
    EXPECT_EQ(page.image_name.c_str(), text);
    EXPECT_EQ(page.fields.at(0).label.c_str(), text);
    EXPECT_EQ(page.fields[0].text.c_str(), text + std::string(600, 'w'));
    EXPECT_EQ(page.elements.at(0).box, (Rect{10, 20, 299, 40}));
  }
}

TEST_F(Braq, TargetsAndFailures) {
  const std::string report = ReportOf("Name", "Ann");
  std::string buffer = Document("a", report);
  int size = Count(buffer);
  // Room for exactly the document's length is not enough.
  EXPECT_EQ(Create(buffer.data(), &size, nullptr, "a", report), YELM_ERROR_BUFFER_TOO_SMALL);
  EXPECT_EQ(Create(nullptr, nullptr, (folder_ / "no/such").c_str(), "a", report), YELM_ERROR_CANNOT_OPEN);
  // 600 plain letters pass in the test above, but these 300 ampersands, which grow to 1500
  // characters when escaped, are refused.
  EXPECT_EQ(Create(buffer.data(), &size, nullptr, "a", ReportOf("L", std::string(300, '&'))), YELM_ERROR_BAD_TEXT);

  // The dot in the folder's name must not be taken for the start of an extension, or the output
  // would land in a.braq.
  std::filesystem::create_directory(folder_ / "a.b");
  for (const char* name : {"a.b/scan", "a.b/scan.tif"})
    EXPECT_EQ(Create(nullptr, nullptr, nullptr, folder_ / name, report), 0);
  // Both names above lead to scan.braq, so the second call replaced the first. This failing call
  // must leave that file as it was, which the mention of scan.tif then proves.
  EXPECT_EQ(Create(nullptr, nullptr, nullptr, folder_ / "a.b/scan", report.substr(0, 200)), YELM_ERROR_BAD_TEXT);
  EXPECT_THAT(test::ReadFile(folder_ / "a.b/scan.braq"), HasSubstr("scan.tif"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "a.braq"));
}

// A document cut off after its pages. Neither Pag nor Document is closed, and the reader has to
// accept that.
const std::string kHead =
    "<Document npages=\"1\">\n<Pages>\n<Pag id=\"0\" wd=\"9\" ht=\"5\">\n<Img im=\"own\"/>\n</Pages>\n";

TEST(BraqReader, IdsIndexTheTables) {
  // Id 2 comes first and makes the table three long. In the box, the hyphen after -2 divides the
  // corners and is not the sign of the 3.
  const auto document = ReadBRAQDocument(kHead +
                                         "<Fields>\n <Fld id=\"2\" rt=\"[-1,-2-3,4]\" lb=\"a\">&amp;lt;</Fld><Fld "
                                         "id=\"0\" lb=\"b\">x</Fld>\n<Fld lb=\"c\">y</Fld>");
  const Vector<BRAQField>& fields = document->pages.at(0).fields;
  ASSERT_EQ(fields.size(), 3U);
  EXPECT_EQ(fields[2].box, (Rect{-1, -2, 3, 4}));
  // The text &amp;lt; comes back as a plain <, and the label b does not show up.
  EXPECT_EQ(fields[2].text + fields[1].label + fields[0].label, "<c");
  EXPECT_TRUE(ReadBRAQDocument("no document")->pages.empty());
}

TEST(BraqReader, RefusesMalformedDocuments) {
  // In turn: an element with neither id nor box, a page beyond the only one, an id whose successor
  // overflows an int, a negative id and a huge page count.
  for (const std::string& text : {kHead + "<Elements>\n<Elm pg=\"0\">a</Elm>", kHead + "<Fields>\n<Fld pg=\"1\">",
                                  kHead + "<Fields>\n<Fld id=\"2147483647\">", kHead + "<Fields>\n<Fld id=\"-1\">",
                                  std::string("<Document npages=\"99999999\">\n<Pages>\n")}) {
    EXPECT_EQ(ReadBRAQDocument(text).status(), kMalformed) << text;
  }
}

TEST(BraqReader, SplitsLists) {
  // The image list names only the first document, so the second keeps the name from its own Img.
  // Without a data marker there is no page to return.
  const auto documents = SplitBRAQLists("#BRAQ_DATA_" + kHead + "#BRAQ_DATA_" + kHead, "#BRAQ_IMAGE_given", 100);
  ASSERT_EQ(documents->size(), 2U);
  EXPECT_EQ((*documents)[0].pages[0].image_name, "given");
  EXPECT_EQ((*documents)[1].pages[0].image_name, "own");
  EXPECT_EQ(SplitBRAQLists(kHead, "", 100).status(), kNoSuchPage);
}

}  // namespace
}  // namespace yelm
