/*
 * Drives the page call end to end: operation strings and small made-up images go in, and the
 * status, the output pixels, the report and the files on disk are compared with fixed
 * expectations. Most tests go through test::ProcessPage; Watcher and ProcessToFile call the C
 * functions themselves, to hand over a progress callback or to leave the other image arguments
 * null, and so initialise the library first. Some state outlives a single call: the dump test
 * relies on numbers that run on from call to call, and the locale test changes the process locale
 * and puts it back at its end.
 */
#include "support/page_call.h"

#include <gmock/gmock.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "core/platform.h"
#include "support/busy_sheet.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

using test::kAsIs;
using test::Setting;
using testing::HasSubstr;

// 61 is not a multiple of 8, so a bitonal row ends inside a byte, after 7 full bytes and 5 bits.
// Other tests rely on the size: the last column is 60 and the last row is 46.
Image SmallPage(PixelFormat format = PixelFormat::kGray) { return test::RandomImage({61, 47}, format); }

TEST(PageCall, PassesPixelsOfEveryFormatThrough) {
  for (const PixelFormat format : {PixelFormat::kBitonal, PixelFormat::kGray, PixelFormat::kBgr, PixelFormat::kBgrx}) {
    const Image front = SmallPage(format);
    // The back differs from the front in size, so exchanged sides would fail the comparisons
    // below.
    const Image back = test::RandomImage({70, 30}, format, 2);
    const test::ProcessedPage page = test::ProcessPage(kAsIs, front, back);
    ASSERT_EQ(page.status, 0);
    EXPECT_TRUE(test::SamePixels(page.front, front));
    EXPECT_TRUE(test::SamePixels(page.back, back));
    // 70 is the back's own width; 61 here would mean that the front's attributes were reported for
    // it.
    EXPECT_EQ(page.Json("Back Side")["Output Image Attributes"]["Width"], 70);
  }
}

TEST(PageCall, RefusesBadInputWithItsCode) {
  // The image is valid in these cases, so the code comes from the operation string alone. Inline
  // settings come in three notations with a code for each: ini text gives -1010, XML -1011 and
  // JSON -1012. A missing file gives -2, -1007 or -8, depending on the operation that wanted it.
  const std::pair<std::string, int> cases[] = {
      {"_DoDespeck_x", -1007},
      {"_DeviceType_-1", -1007},
      {"_Do90DegreeRotation_8", -9},
      {"_ProcessCheckFront_ _ProcessCheckBack_", -9},
      {"_DoBarcodeDetection_1,6,99", -1007},
      {"_ExternalBarcodeFront_1,1,9,1,1,9,9,9,2,1,-5,abc", -1007},
      {"_ExternalBarcodeFront_1,1,9,1,1,9,9,9,2,1,50,abc", -1007},
      {"_ExternalCornersFront_1,2,3", -1007},
      {"_ExternalTextLinesFront_nothing", -1007},
      {R"(_ExternalTextLinesFront_"Text Lines": {"Num": 2000000000})", -1006},
      {"_ExtractedFields_2,NAME,1,2,3,4", -1007},
      {"_RecognizeTextSnippet_1,2", -1007},
      {"_LoadInlineSetting_[no equals sign]", -1010},
      {"_LoadInlineSetting_<Property Name=\"key\"/>", -1011},
      {"_LoadInlineSetting_{\"key\": maybe}", -1012},
      {"_LoadSettingsFromFile_</missing.ini>", -2},
      {"_LoadOperationsStringTokensFromFile_</missing.ini>", -1007},
      {"_LoadBackImage_</missing.png>", -8},
  };
  for (const auto& [operations, status] : cases)
    EXPECT_EQ(test::ProcessPage(operations, SmallPage()).status, status) << operations;

  // From here the operations are empty and the images are at fault: no front at all, a front 23
  // pixels wide, then a back that matches the front's 61 by 47 pixels but has a resolution of 200.
  EXPECT_EQ(test::ProcessPage("", {}).status, -2);
  EXPECT_EQ(test::ProcessPage("", Image({23, 99}, PixelFormat::kGray, {300, 300})).status, -4);
  EXPECT_EQ(test::ProcessPage("", SmallPage(), Image({61, 47}, PixelFormat::kGray, {200, 200})).status, -3);
  // The view below borrows this image's row table, so the image needs a name that outlives the
  // call. The view claims 900 gray pixels to a row but a row length of 64, which is 61 rounded up
  // to a multiple of 4, and is refused with -5.
  const Image page = SmallPage();
  EXPECT_EQ(test::ProcessPage("", ImageView(const_cast<uint8_t**>(page.row_table()), {900, 47}, 64, page.format(), {}))
                .status,
            -5);
}

TEST(PageCall, SaysWhatItRefused) {
  const test::ScratchFolder scratch;
  // The text after the arrow depends on what failed: the bare operation name for a bad value, the
  // operation with its whole argument for bad inline settings or a missing settings file, the path
  // for an image, and the module's name for a setting that the module rejects. In the first case
  // the valid operation after the bad one is not mentioned.
  const std::pair<std::string, std::string> cases[] = {
      {"_DoDespeck_x _DoBinarization_", "YELM_ERROR_BAD_OPERATION (-1007) -> _DoDespeck_\n"},
      {"_LoadInlineSetting_[no equals sign] _DoDespeck_1",
       "YELM_ERROR_BAD_INI (-1010) -> _LoadInlineSetting_[no equals sign]\n"},
      {"_LoadSettingsFromFile_</missing.ini> ",
       "YELM_ERROR_CANNOT_OPEN (-2) -> _LoadSettingsFromFile_</missing.ini>\n"},
      {"_LoadBackImage_</missing.png>", "YELM_ERROR_BAD_FILE (-8) -> /missing.png\n"},
      {"_ExternalCornersBack_1,2", "YELM_ERROR_BAD_OPERATION (-1007) -> _ExternalCornersBack_\n"},
      {kAsIs + "_DoSharpen_1 " + Setting("CSharpen.Slider_Pos.Int", 3),
       "YELM_ERROR_INVALID_PARAMETER (-9) -> CSharpen\n"},
  };
  for (const auto& [operations, message] : cases) {
    const test::ProcessedPage page = test::ProcessPage(operations, SmallPage());
    // EndsWith pins the error as the last line of the report, and the leading line break pins it
    // to the start of a line.
    EXPECT_THAT(page.report, testing::EndsWith("\n   Error: " + message)) << operations;
  }
  // With no operation to blame, the message names the image instead. The codes are those that the
  // same inputs gave in the test above.
  EXPECT_THAT(test::ProcessPage("", Image({23, 99}, PixelFormat::kGray, {300, 300})).report,
              testing::EndsWith("YELM_ERROR_BAD_SIZE (-4) -> the front image\n"));
  EXPECT_THAT(test::ProcessPage("", {}).report, testing::EndsWith("YELM_ERROR_CANNOT_OPEN (-2) -> the front image\n"));
}

// A module hands on what its algorithm answered, whatever the modules' own numbering makes of that number.
TEST(PageCall, ModuleFailuresReachTheCallerAsTheyAre) {
  const test::ScratchFolder scratch;
  test::WriteFile(scratch / "junk.net", "no network, only its name");
  const Image bitonal = SmallPage(PixelFormat::kBitonal);
  // One file exists but holds no network and the other does not exist; both have to come back with
  // the same code.
  for (const char* file : {"junk.net", "missing.net"}) {
    const std::string user = Setting("CAOrient.User1_Enabled.Bool", 1) +
                             Setting("CAOrient.User1_Filename1.Str", "\"" + (scratch / file) + "\"");
    EXPECT_EQ(test::ProcessPage(kAsIs + "_Do90DegreeRotation_4 " + user, bitonal).status, YELM_ERROR_BAD_NETWORK)
        << file;
  }

  // Sizes beyond any image are refused before they are allocated.
  const Image page = test::RandomImage({200, 150}, PixelFormat::kGray);
  // The page is 200 by 150, so a larger side of 40000 would mean scaling by 200, to 40000 by 30000
  // pixels.
  for (const char* operations : {"_DoScaleImageToDPI_100000", "_FinalImageDPI_100000",
                                 "_FinalImageSmallerPixelDim_100000", "_FinalImageLargerPixelDim_40000"}) {
    EXPECT_EQ(test::ProcessPage(kAsIs + operations, page).status, YELM_ERROR_BAD_SIZE) << operations;
  }
  // No resize is added to kAsIs here; resolutions of 25 and 100000 for the two directions are
  // enough for the same refusal.
  EXPECT_EQ(test::ProcessPage(kAsIs, Image({61, 47}, PixelFormat::kGray, {25, 100000})).status, YELM_ERROR_BAD_SIZE);
}

TEST(PageCall, ReportsTheWholeImageWithoutPageDetection) {
  const std::string off = Setting("CSkwDet.PageDetection.Bool", 0);
  const test::ProcessedPage page = test::ProcessPage(off, SmallPage());
  ASSERT_EQ(page.status, 0);
  // Corners are pixel positions and not sizes, so an image of 61 by 47 ends at x = 60 and y = 46.
  const nlohmann::json corners = page.Json()["Page Detection"]["Tetragon"]["Corners"];
  EXPECT_EQ(corners["TRx"], 60);
  EXPECT_EQ(corners["BLy"], 46);
  EXPECT_EQ(corners["BRx"], 60);
  EXPECT_EQ(corners["TLx"], 0);
  EXPECT_THAT(test::ProcessPage(off + "_MetadataFormat_Metadata_YELM_SDK_2.0_Format", SmallPage()).report,
              HasSubstr("BL: x, y     0.0000   46.0000;       BR: x, y    60.0000   46.0000;"));
  EXPECT_EQ(test::ProcessPage(off + "_MetadataCoordinatesInOrgImage_ _Do90DegreeRotation_1", SmallPage()).status, 0);
}

// Runs the page call while recording the progress reports, and raises the abort flag once
// abort_after of them have arrived. The default of SIZE_MAX is out of reach, so such a run goes to
// its end. Run does not clear percentages, so a second run on the same object would count on from
// the first; use a new object for each run.
struct Watcher {
  std::vector<int> percentages;
  size_t abort_after = SIZE_MAX;
  int abort_flag = 0;

  int Run(const std::string& operations, bool duplex) {
    test::InitLibrary();
    const Image image = SmallPage();
    const ImageRecord input = AliasRecord(image);
    char report[8000] = "";
    // The lambda captures nothing, so it converts to a plain function pointer; the object travels
    // through the integer argument instead.
    const auto watch = [](int percent, intptr_t data) {
      auto& self = *reinterpret_cast<Watcher*>(data);  // NOLINT(performance-no-int-to-ptr)
      self.percentages.push_back(percent);
      // With abort_after = 3 the flag is 0 after two reports and 1 from the third on.
      self.abort_flag = self.percentages.size() >= self.abort_after;
      // The callback's own answer stays 0, so a stop can be put down to the flag.
      return 0;
    };
    return YELM_ProcessPageEx(operations.c_str(), report, sizeof report, &input, nullptr, nullptr,
                              duplex ? &input : nullptr, nullptr, nullptr, watch, reinterpret_cast<intptr_t>(this),
                              &abort_flag);
  }
};

TEST(PageCall, ReportsRisingProgressAndStopsAtAnyReport) {
  for (const char* operations : {"", "_DoPreview_"}) {
    for (const bool duplex : {false, true}) {
      Watcher whole;
      ASSERT_EQ(whole.Run(operations, duplex), 0);
      EXPECT_TRUE(std::ranges::is_sorted(whole.percentages));
      EXPECT_EQ(whole.percentages.back(), 100);
      // The full run tells how many reports there are, and then one new run is aborted at each of
      // them. The last of these stops at the report of 100 percent, which must still give the
      // abort code.
      for (size_t reports = 1; reports <= whole.percentages.size(); ++reports) {
        EXPECT_EQ(Watcher{.abort_after = reports}.Run(operations, duplex), YELM_ERROR_ABORTED);
      }
    }
  }
}

// Merged sides share one image, but each side's results are reported in the side's own input.
TEST(PageCall, ReportsMergedSidesInTheirInputImages) {
  const Image sheet = test::MakeBusySheet();
  const std::string operations =
      test::kStraighten + "_DoBarcodeDetection_6 _MetadataCoordinatesInOrgImage_ _Do90DegreeRotation_2 ";
  const test::ProcessedPage apart = test::ProcessPage(operations, sheet, sheet);
  // The two calls differ just in the merge. In the shared image at least one side lies away from
  // the origin, so its barcode corners agree with the separate run only if that offset is taken
  // out again.
  const test::ProcessedPage merged = test::ProcessPage(operations + "_DoMergeFrontBack_", sheet, sheet);
  ASSERT_EQ(apart.status, 0);
  ASSERT_EQ(merged.status, 0) << merged.report;
  for (const char* side : {"Front Side", "Back Side"}) {
    const nlohmann::json expected = apart.Json(side)["Barcodes"]["Barcode"][0];
    const nlohmann::json found = merged.Json(side)["Barcodes"]["Barcode"][0];
    for (const char* corner : {"TLx", "TLy", "BRx", "BRy"}) EXPECT_NEAR(found[corner], expected[corner], 2) << side;
    EXPECT_EQ(found["Direction of Read"], 1) << side;
  }
}

// The report is written straight into the string, which keeps its length of 4000 with zeros after
// the text. Search it for a part, as below; a comparison of its end would meet the zeros.
int ProcessToFile(const std::string& operations, ImageView image, std::string& report) {
  test::InitLibrary();
  const ImageRecord input = AliasRecord(image);
  report.assign(4000, '\0');
  return YELM_ProcessPage(operations.c_str(), report.data(), Count(report), &input, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, 0);
}

TEST(PageCall, SavesAndLoadsFilesWithLongPaths) {
  const test::ScratchFolder scratch;
  // A name of 250 characters stays below the usual limit of 255 for one path component, while the
  // whole path with "/page.jpg" and the scratch folder goes beyond 259.
  const std::string folder = scratch / std::string(250, 'f');
  std::filesystem::create_directory(folder);
  const Image bitonal = SmallPage(PixelFormat::kBitonal);
  std::string report;
  ASSERT_EQ(ProcessToFile(kAsIs + "_SaveFrontImage_<" + folder + "/page.jpg>", bitonal, report), 0);
  // JPEG cannot hold bitonal pixels, and the image is found under the requested name with ".tif"
  // added. The front passed in is empty, so the pixels can come only from the file.
  EXPECT_TRUE(
      test::SamePixels(test::ProcessPage(kAsIs + "_LoadFrontImage_<" + folder + "/page.jpg.tif>", {}).front, bitonal));

  EXPECT_EQ(ProcessToFile(kAsIs + "_SaveFrontImage_<page.gif>", SmallPage(), report), -12);
  EXPECT_THAT(report, HasSubstr("unknown file format for front side processed image filename -> page.gif\n"));
}

TEST(PageCall, DumpsNumberedPairsOfItsInputs) {
  const test::ScratchFolder scratch;
  // The scanner name holds characters that need care in a file name: in the names below the space
  // has become "_" and the slash "-", while "%n" stays as it is and is not taken as a format.
  const std::string dump = kAsIs + Setting("CDumpImg.dump_src_images", 1) + Setting("scan_model.String", "\"%n 5/x\"") +
                           Setting("CDumpImg.dumped_image_path.String", scratch / "");
  // The first call has two sides and gives 0a and 0b; the second has a front alone and moves on to
  // 1a.
  ASSERT_EQ(test::ProcessPage(dump, SmallPage(), SmallPage()).status, 0);
  ASSERT_EQ(test::ProcessPage(dump, SmallPage()).status, 0);
  const char* name = "ScannerNameNum_%n_5-x_gr_300.0000";
  EXPECT_THAT(ListFolder(scratch.path().c_str(), ""),
              testing::ElementsAre(String(name) + "0a.bmp", String(name) + "0b.bmp", String(name) + "1a.bmp"));

  // With the page number given by the caller, going back to 0 starts a new batch: 0, 1, 0 become
  // .000.00000a, .000.00001a and .001.00000a.
  for (const int page : {0, 1, 0})
    test::ProcessPage(dump + Setting("CDumpImg.dumped_image_sequence", page), SmallPage());
  const Vector<String> batches = ListFolder(scratch.path().c_str(), "ScannerNameNum_%n_5-x_gr_300_mc");
  EXPECT_THAT(batches,
              testing::ElementsAre(HasSubstr(".000.00000a"), HasSubstr(".000.00001a"), HasSubstr(".001.00000a")));
}

TEST(PageCall, IgnoresTheHostsDecimalComma) {
  const test::ScratchFolder scratch;
  // Builds a German locale in the scratch folder, so the test does not depend on the locales
  // installed on the machine.
  ASSERT_EQ(test::RunCommand("localedef -i de_DE -f ISO-8859-1 " + scratch / "de").exit_code, 0);
  const std::string operations = "_DoPreview_0 _ExternalCornersFront_5.5,5.5,50.5,5.5,5.5,40.5,50.5,40.5";
  // Taken while the point is still the decimal sign. Under a decimal comma, the C library would
  // read "5.5" as 5 and print 5.5 as "5,5".
  const std::string expected = test::ProcessPage(operations, SmallPage()).report;
  setenv("LOCPATH", scratch.path().c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, "de"), nullptr);
  EXPECT_EQ(test::ProcessPage(operations, SmallPage()).report, expected);
  // The caller's locale must still be in force after the call.
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
}

TEST(Lifecycle, VersionAndTimers) {
  char version[8];
  YELM_GetVersion(version, sizeof version);
  EXPECT_STREQ(version, "2.6.0.6");

  test::InitLibrary();
  const test::ScratchFolder scratch;
  // 100 is just past the range: 99 is used below.
  EXPECT_EQ(YELM_StartTimer(100), -9);
  for (const int timer : {3, 99}) {
    // Printed before the timer has run. The log is expected to hold one line for each timer, so
    // this call must add nothing, and the later ones must append.
    YELM_PrintTimer(timer, (scratch / "log").c_str());
    YELM_StartTimer(timer);
    YELM_StopTimer(timer);
    YELM_PrintTimer(timer, (scratch / "log").c_str());
  }
  EXPECT_THAT(test::ReadFile(scratch / "log"),
              testing::MatchesRegex("    #    3: Number:     1 [^\n]*ms\n #   99: Number:[^\n]*\n"));
  // Standard output still has the line when the file cannot be opened; a file that refuses it fails the call.
  EXPECT_EQ(YELM_PrintTimer(3, (scratch / "missing/log").c_str()), 0);
  EXPECT_EQ(YELM_PrintTimer(3, "/dev/full"), YELM_ERROR_WRITE_FAILED);
}

}  // namespace
}  // namespace yelm
