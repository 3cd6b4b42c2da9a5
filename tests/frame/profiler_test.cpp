/*
 * Runs the page detection profiler on synthetic scans whose true page corners are known, and
 * checks the profiles, messages and image files that it leaves behind. SmallPage gives the paper,
 * PaleScan lays it askew on a pale backing, and WriteTarget saves the scan with its corner file. A
 * generated profile is then tried in two ways: as settings for the page call, through
 * FindsThePage, and as the input profile of a second profiler run. The remaining tests cover
 * refused input and the pairing of front and back scans.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/text.h"
#include "frame/profiler/page_detect_profiler.h"
#include "imagefiles/image_file.h"
#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm {
namespace {

// A backing only a little darker than the paper, on which the default settings find half a page or less.
constexpr uint8_t kPaleBacking = 225;
// The page is 3 by 4 inches, so 100 dots per inch give the 300 by 400 pixels below; change these
// three together with SmallPage.
constexpr int kDpi = 100;
constexpr int kPageWidth = 300;  // pixels
constexpr int kPageHeight = 400;

// Built on first use and then shared by the scans, which read it without changing it.
const Image& SmallPage() {
  static const Image page = test::MakeTextPage({.width_inches = 3, .height_inches = 4, .dpi = kDpi}).image;
  return page;
}

// The three equal backing values make a neutral gray. The seed sets apart scans that are otherwise
// alike, and the result carries the true corners together with the image.
test::Scan PaleScan(double degrees, int seed) {
  return test::ScanPage(
      SmallPage(),
      {.skew_degrees = degrees, .border = 130, .backing = {kPaleBacking, kPaleBacking, kPaleBacking}, .seed = seed});
}

// Writes a scan and, unless asked not to, the corner file beside it.
String WriteTarget(const test::ScratchFolder& folder, const std::string& name, const test::Scan& scan,
                   bool with_corners = true) {
  const String path(folder / name);
  EXPECT_EQ(WriteDumpBmpFile(path.c_str(), scan.image), kOk);
  if (!with_corners) return path;
  // The corner file holds eight whole numbers, x before y, in the order top left, top right,
  // bottom left, bottom right. This is not the order of a walk around the page.
  const Tetragon& c = scan.corners;
  std::string text;
  for (const Point corner : {c.top_left, c.top_right, c.bottom_left, c.bottom_right}) {
    text += std::to_string(std::lround(corner.x)) + " " + std::to_string(std::lround(corner.y)) + " ";
  }
  // The last four characters are replaced, so "scan01.bmp" gets "scan01.crn"; a name passed in
  // needs an extension of three letters.
  test::WriteFile(folder / (name.substr(0, name.size() - 4) + ".crn"), text);
  return path;
}

// The settings go directly in front of kStraighten, so they must be empty or end with a space. The
// page counts as found when the output is within 8 pixels of its true size, 292 to 308 wide and
// 392 to 408 high; an output that keeps the backing around the page is larger.
bool FindsThePage(const std::string& settings, const test::Scan& scan) {
  const test::ProcessedPage page = test::ProcessPage(settings + test::kStraighten, scan.image);
  EXPECT_GE(page.status, 0);
  return std::abs(page.front.width() - kPageWidth) <= 8 && std::abs(page.front.height() - kPageHeight) <= 8;
}

TEST(PageDetectProfiler, WritesAProfileWithWhichPagesOnAPaleBackingAreFound) {
  const test::ScratchFolder folder;
  // The two targets lean in opposite directions.
  const Vector<String> targets = {WriteTarget(folder, "scan01.bmp", PaleScan(1.5, 1)),
                                  WriteTarget(folder, "scan02.bmp", PaleScan(-2, 2))};
  // The run starts from a profile without any properties, so the keys found in the result below
  // were added by the run.
  test::WriteFile(folder / "empty.pds", "<TARNEL>\n</TARNEL>\n");
  // Named strings, here and for the debug list, keep the c_str() pointers valid while the run uses
  // them.
  const std::string input_profile = folder / "empty.pds";
  const std::string debug_list = folder / "debug.txt";
  std::array<char, 20000> messages{};
  ProfilerRun run{.debug_list = debug_list.c_str(),
                  .highest_level = 2,
                  .input_profile = input_profile.c_str(),
                  .generate = true,
                  .targets = targets,
                  .log = {MessageBuffer(messages), false}};
  String profile;
  ASSERT_TRUE(RunPageDetectProfiler(run, profile).ok()) << messages.data();
  ASSERT_TRUE(profile.starts_with("<TARNEL>\n")) << profile;
  EXPECT_TRUE(Contains(profile, "CSkewDetect.front.gray.")) << profile;

  test::WriteFile(folder / "scanner.xml", profile);
  // Neither this skew nor this seed was among the targets, so the profile has to work beyond the
  // scans it was made from.
  const test::Scan unseen = PaleScan(0.7, 3);
  // The control: without the profile the page is missed, which makes the success on the next line
  // the profile's doing.
  EXPECT_FALSE(FindsThePage("", unseen));
  EXPECT_TRUE(FindsThePage("_LoadSettingsFromFile_<" + folder / "scanner.xml" + "> ", unseen));
  EXPECT_TRUE(Contains(test::ReadFile(debug_list), "scan01_target_edges.bmp"));

  // The profile, loaded as an input profile, straightens a scan that has no corner file.
  test::WriteFile(folder / "scanner.pds", profile);
  const std::string saved = folder / "scanner.pds";
  Vector<String> tests = {WriteTarget(folder, "scan03.bmp", unseen, false)};
  std::array<char, 20000> test_messages{};
  // This run only tests: generate is left out and there are no targets.
  ProfilerRun test_run{.debug_list = debug_list.c_str(),
                       .input_profile = saved.c_str(),
                       .test = true,
                       .tests = tests,
                       .log = {MessageBuffer(test_messages), false}};
  String unused;
  ASSERT_TRUE(RunPageDetectProfiler(test_run, unused).ok()) << test_messages.data();
  EXPECT_TRUE(Contains(test_messages.data(), "\nMIN Confidences for front  gray: Skew angle")) << test_messages.data();
  // The straightened image lies beside the scan, with "_deskewed" put before the extension.
  const Result<LoadedImage> deskewed = ReadImageFile((folder / "scan03_deskewed.bmp").c_str());
  ASSERT_TRUE(deskewed.ok());
  EXPECT_NEAR(deskewed->image.width(), kPageWidth, 8);
  EXPECT_NEAR(deskewed->image.height(), kPageHeight, 8);
  EXPECT_TRUE(Contains(test::ReadFile(debug_list), "scan03_deskewed.bmp\n"));
}

TEST(PageDetectProfiler, ProfilesBothFacesInColourAndTestsThemAsOneSheet) {
  const test::ScratchFolder folder;
  // Changing the pixel format moves nothing, so the corners stay true for the converted scan.
  const auto colour = [](const test::Scan& scan) {
    return test::Scan{test::InFormat(scan.image, PixelFormat::kBgr), scan.corners};
  };
  // The letter before the extension tells the face: "a" is the front and "b" the back, which is
  // why both kinds of key are expected in the profile.
  const Vector<String> targets = {WriteTarget(folder, "scan05a.bmp", colour(PaleScan(1, 5))),
                                  WriteTarget(folder, "scan05b.bmp", colour(PaleScan(-1, 6)))};
  // Listed back first on purpose; the messages checked below must show the front being tested
  // first.
  Vector<String> tests = {WriteTarget(folder, "scan06b.bmp", colour(PaleScan(-0.5, 7)), false),
                          WriteTarget(folder, "scan06a.bmp", colour(PaleScan(0.5, 8)), false)};
  test::WriteFile(folder / "empty.pds", "<TARNEL>\n</TARNEL>\n");
  const std::string input_profile = folder / "empty.pds";
  std::array<char, 30000> messages{};
  // Generates and tests in a single run, so the tests can use what the targets have just yielded.
  ProfilerRun run{.highest_level = 1,
                  .input_profile = input_profile.c_str(),
                  .generate = true,
                  .test = true,
                  .targets = targets,
                  .tests = tests,
                  .log = {MessageBuffer(messages), false}};
  String profile;
  ASSERT_TRUE(RunPageDetectProfiler(run, profile).ok()) << messages.data();
  EXPECT_TRUE(Contains(profile, "CSkewDetect.front.color.")) << profile;
  EXPECT_TRUE(Contains(profile, "CSkewDetect.back.color.")) << profile;
  // The targets were all in colour, so nothing may be written for gray.
  EXPECT_FALSE(Contains(profile, ".gray.")) << profile;
  const std::string text = messages.data();
  EXPECT_TRUE(Contains(text, "Test " + folder / "scan06a.bmp\n")) << text;
  EXPECT_LT(text.find("Test " + folder / "scan06a.bmp"), text.find("Test " + folder / "scan06b.bmp"));
  EXPECT_TRUE(Contains(text, "MIN Confidences for  back color")) << text;
  EXPECT_TRUE(Contains(text, "MIN Confidences for front color")) << text;
  for (const char* name : {"scan06a_deskewed.bmp", "scan06b_deskewed.bmp"}) {
    const Result<LoadedImage> deskewed = ReadImageFile((folder / name).c_str());
    ASSERT_TRUE(deskewed.ok()) << name;
    EXPECT_NEAR(deskewed->image.width(), kPageWidth, 8) << name;
  }
}

TEST(PageDetectProfiler, RefusesAProfileNameWithoutItsExtension) {
  AttributeStore store;
  std::array<char, 1000> messages{};
  const ProfilerLog log{MessageBuffer(messages), false};
  // Too short to hold a name before an extension: -1; another extension: kCannotOpen.
  const struct {
    const char* name;
    int code;
  } cases[] = {{"profile", -1}, {"pds", -1}, {".pds", -1}, {"a.txt", kCannotOpen.code()}};
  // The calls share one message buffer, so both messages can be looked for after the loop.
  for (const auto& [name, code] : cases) EXPECT_EQ(LoadProfile(store, name, log).code(), code) << name;
  EXPECT_TRUE(Contains(messages.data(), "ERROR: Invalid filename for the profile.pds profile\n"));
  EXPECT_TRUE(Contains(messages.data(), "ERROR: Invalid filename for the profile.pds a.txt\n"));
  // The capital letters pass as the extension: no further name error, but the file is missing. The
  // code is the same as for "a.txt".
  EXPECT_EQ(LoadProfile(store, "/nonexistent/x.PDS", log), kCannotOpen);
  const test::ScratchFolder folder;
  test::WriteFile(folder / "p.pds",
                  "<TARNEL>\n  <Property Name=\"CSkewDetect.front.gray.dx\" Value=\"7\" />\n</TARNEL>\n");
  // What follows the extension, such as a line end, is left out.
  ASSERT_EQ(LoadProfile(store, folder / "p.pds\n", log), kOk);
  // A property of the file is stored under its full name in the common bag, with the text "7" read
  // as a number.
  EXPECT_EQ(store.GetIntAttribute(Bag::kCommon, "CSkewDetect.front.gray.dx"), 7);
}

// A run ends with the code of what it could not use: a profile name, a corner file, a scan, or a backing that the
// profile puts neither above nor below the middle grey.
TEST(PageDetectProfiler, EndsARunWithTheCodeOfWhatItRefused) {
  const test::ScratchFolder folder;
  test::WriteFile(folder / "empty.pds", "<TARNEL>\n</TARNEL>\n");
  // The key is for the back face, so the case that uses this profile needs a scan whose name ends
  // in "b".
  test::WriteFile(folder / "undecided.pds",
                  "<TARNEL>\n  <Property Name=\"CSkewDetect.back.gray.white_bkg_threshold\" Value=\"128\" />\n"
                  "</TARNEL>\n");
  const std::string empty = folder / "empty.pds";
  const std::string undecided = folder / "undecided.pds";
  const std::string other_extension = folder / "empty.txt";
  const Vector<String> good = {WriteTarget(folder, "scan01.bmp", PaleScan(1, 1))};
  // Written without its corner file because a bad one is put there by hand on the next line.
  const Vector<String> bad_corners = {WriteTarget(folder, "scan02.bmp", PaleScan(1, 2), false)};
  // The top left corner is (10, 20) and the top right is (5, 20), so the top edge runs from right
  // to left and the shape is no usable page.
  test::WriteFile(folder / "scan02.crn", "10 20 5 20 10 300 600 300");
  const String bitonal(folder / "scan03.bmp");
  ASSERT_EQ(WriteDumpBmpFile(bitonal.c_str(), test::InFormat(PaleScan(0, 3).image, PixelFormat::kBitonal)), kOk);
  // The bad corners and the bitonal scan appear twice, once for generating and once for testing,
  // and must give the same code both ways. A test scan may lack a corner file, but one that is
  // there has to be usable.
  const struct {
    const char* profile;
    bool generate;
    Vector<String> names;
    int code;
  } cases[] = {
      {"pds", true, good, -1},
      {other_extension.c_str(), true, good, kCannotOpen.code()},
      {empty.c_str(), true, bad_corners, kDegenerate.code()},
      {empty.c_str(), false, bad_corners, kDegenerate.code()},
      {empty.c_str(), true, {bitonal}, kInvalidParameter.code()},
      {empty.c_str(), false, {bitonal}, kInvalidParameter.code()},
      {undecided.c_str(), false, {WriteTarget(folder, "scan04b.bmp", PaleScan(1, 4), false)}, kDegenerate.code()},
  };
  for (const auto& [profile, generate, names, code] : cases) {
    std::array<char, 20000> messages{};
    // The names are const in this loop, while the tests go in as a list that can be changed, so
    // they get a copy.
    Vector<String> tests = names;
    ProfilerRun run{.input_profile = profile,
                    .generate = generate,
                    .test = !generate,
                    .targets = names,
                    .tests = tests,
                    .log = {MessageBuffer(messages), false}};
    String unused;
    EXPECT_EQ(RunPageDetectProfiler(run, unused).code(), code) << profile << " " << names[0] << messages.data();
  }
}

TEST(PageDetectProfiler, PairsTheFacesOfASheetAFirst) {
  // A true flag marks the first image of a pair, and the entry after it is its back; images
  // without a partner keep their order. So "scan2b, x, scan2a" becomes "scan2a, scan2b, x" with
  // the flags true, false, false. Case matters for the back: "scan2A" pairs with "scan2b" but not
  // with "scan2B".
  const struct {
    std::vector<const char*> names;
    std::vector<const char*> paired;
    std::vector<bool> flags;
  } cases[] = {
      {{"scan2b.tif", "x.tif", "scan2a.tif"}, {"scan2a.tif", "scan2b.tif", "x.tif"}, {true, false, false}},
      {{"scan2a.tif", "x.tif", "scan2b.tif"}, {"scan2a.tif", "scan2b.tif", "x.tif"}, {true, false, false}},
      {{"scan2b.tif", "scan2a.tif"}, {"scan2a.tif", "scan2b.tif"}, {true, false}},
      {{"scan2A.tif", "scan2B.tif"}, {"scan2A.tif", "scan2B.tif"}, {false, false}},
      {{"scan2A.tif", "y.tif", "scan2b.tif", "z.tif"},
       {"scan2A.tif", "scan2b.tif", "y.tif", "z.tif"},
       {true, false, false, false}},
  };
  for (const auto& [names, paired, flags] : cases) {
    Vector<String> list(names.begin(), names.end());
    Vector<bool> pair_flags;
    PairTestImages(list, pair_flags);
    EXPECT_EQ(std::vector<String>(list.begin(), list.end()), std::vector<String>(paired.begin(), paired.end()));
    EXPECT_EQ(std::vector<bool>(pair_flags.begin(), pair_flags.end()), flags) << names[0];
  }
}

}  // namespace
}  // namespace yelm
