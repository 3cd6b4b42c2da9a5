// What the tests of document output share: pages, hand-made PDFs, and outside programs as judges.
#pragma once

#include <gmock/gmock.h>

#include "docout/document_output.h"
#include "imagefiles/image_file.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm::test {

// One inch by a half, light, with a dark red mark near the top left.
inline Image MarkedPage(PixelFormat format, int dpi = 96) {
  Image page({dpi, dpi / 2}, PixelFormat::kBgr, {dpi, dpi}, 230);
  FillBox(page, {8, 8, 31, 23}, {0, 0, 160});
  return InFormat(page, format);
}

// Objects from 1 on under a classic table. In `trailer`, "XREF" stands for the table's offset.
inline std::string HandMadePdf(const std::vector<std::string>& objects, std::string trailer = "/Root 1 0 R") {
  std::string file = "%PDF-1.4\n";
  std::string table = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t i = 0; i < objects.size(); ++i) {
    table += Format("%010zu 00000 n \n", file.size());
    file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::string offset = std::to_string(file.size());
  if (const size_t at = trailer.find("XREF"); at != trailer.npos) trailer.replace(at, 4, offset);
  return file + table + "trailer\n<<" + trailer + " /Size " + std::to_string(objects.size() + 1) + ">>\nstartxref\n" +
         offset + "\n%%EOF";
}

inline constexpr const char* kCatalog = "<</Type/Catalog/Pages 2 0 R>>";
inline constexpr const char* kOnePageTree = "<</Type/Pages/Kids[3 0 R]/Count 1/MediaBox[0 0 50 60]/Resources<<>>>>";
inline constexpr const char* kEmptyPage = "<</Type/Page/Parent 2 0 R>>";

class DocumentTest : public testing::Test {
 protected:
  // Runs in the folder, where the document is "doc".
  std::string Run(const std::string& command) const {
    const CommandResult result = RunCommand("cd " + folder_.path() + " && " + command);
    EXPECT_EQ(result.exit_code, 0) << command << "\n" << result.output;
    return result.output;
  }
  Image Load(const std::string& name) const {
    Result<LoadedImage> loaded = ReadImageFile((folder_ / name).c_str());
    return loaded.ok() ? std::move(loaded->image) : Image({200, 200}, PixelFormat::kGray, {});
  }
  void ExpectSoundPdf(int pages) const {
    EXPECT_THAT(Run("qpdf --check doc"), testing::Not(testing::HasSubstr("WARNING")));
    EXPECT_EQ(Run("qpdf --show-npages doc"), std::to_string(pages) + "\n");
  }
  Image RenderPdf(int page) const {
    EXPECT_EQ(Run("pdftoppm -r 96 -singlefile -f " + std::to_string(page) + " doc shown"), "");
    return Load("shown.ppm");
  }
  static void ExpectColor(ImageView image, int x, int y, Bgr color) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(PixelAt(image, x, y)[c], color[c], 12) << "at " << x << ", " << y;
  }
  static void ExpectShows(ImageView shown, ImageView page) {
    EXPECT_EQ(shown.size(), page.size());
    ExpectColor(shown, 20, 12, PixelAt(page, 20, 12));
    ExpectColor(shown, 20, 36, PixelAt(page, 20, 36));
  }

  ScratchFolder folder_;
  const std::string path_ = folder_ / "doc";
  const DocumentTarget append_{.path = path_.c_str(), .append = true};
};

}  // namespace yelm::test
