/*
 * Checks how metadata text, one "Name: value" line per tag, is stored in JPEG and TIFF files and
 * read back, and how camera tokens are drawn from it. The Metadata tests write a small image with
 * such text, then read it with the library and let exiftool inspect or change the same file. The
 * last test needs no file: it passes text straight to YELM_LoadRelevantMetadata.
 */
#include <gmock/gmock.h>

#include "core/text.h"
#include "imagefiles/image_file.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

using enum ImageFileType;
using testing::HasSubstr;
using testing::Not;

// The lines are spelled as the reader prints them, so they serve as input and as expected output.
// 40000 fits 16 bits only without a sign, while -5/1 needs a signed fraction.
constexpr const char* kLines[] = {"Manufacturer: Acme\n",
                                  "Model: Lens 7\n",
                                  "Exposure Time: 1/60\n",
                                  "ISO Speed Rating: 40000\n",
                                  "EXIF Version: 48, 50, 50, 48\n",
                                  "Shutter Speed Value: -5/1\n",
                                  "Subject Area: 1, 2, 3\n",
                                  "GPS Latitude Reference: N\n",
                                  "GPS Latitude: 48/1, 8/1, 2260/100\n"};

class Metadata : public testing::Test {
 protected:
  Status Write(ImageFileType type, std::string_view text) {
    return WriteImageFile(path_.c_str(), type, image_, {.metadata = text});
  }
  // Only the output is returned; a failing exit code goes unnoticed here. With -n exiftool prints
  // and takes plain numbers.
  std::string Exiftool(const std::string& arguments) {
    return test::RunCommand("exiftool -n " + arguments + " " + path_).output;
  }

  test::ScratchFolder folder_;
  const std::string path_ = folder_ / "photo";
  // The sides differ, so a quarter turn shows in the size.
  const Image image_{{40, 24}, PixelFormat::kBgr, {72, 72}};
};

TEST_F(Metadata, SurvivesBothKindsAndIsUnderstoodOutside) {
  std::string text;
  for (const char* line : kLines) text += line;
  for (const ImageFileType type : {kJpeg, kTiff}) {
    ASSERT_EQ(Write(type, text), kOk);
    const std::string read(ReadImageFile(path_.c_str())->metadata);
    for (const char* line : kLines) EXPECT_THAT(read, HasSubstr(line));
    EXPECT_THAT(read, HasSubstr("Metadata Version 1.0:\nDo Not Check: \n"));
    // The latitude is 48 + 8 / 60 + 22.6 / 3600 = 48.13961 degrees.
    EXPECT_EQ(Exiftool("-s3 -Model -ISO -SubjectArea -GPS:GPSLatitude"), "Lens 7\n40000\n1 2 3\n48.1396111111111\n");
    EXPECT_THAT(Exiftool("-validate -warning -a"), Not(testing::ContainsRegex("Odd|Non-standard|Bad|sequence")));
  }
}

TEST_F(Metadata, CountsAreCheckedUnlessTheTextCameFromAFile) {
  // A latitude needs three values. The status reports the bad line, yet the picture is written
  // without it, as the next read shows.
  EXPECT_EQ(Write(kJpeg, "GPS Latitude: 1/1 2/1\n"), kBadMetadata);
  EXPECT_THAT(ReadImageFile(path_.c_str())->metadata.c_str(), Not(HasSubstr("GPS")));
  // The closing line, which the reader itself adds to its text, switches the count check off. The
  // 3 is not a fraction and does not come back.
  EXPECT_EQ(Write(kJpeg, "GPS Latitude: 1/1 2/1 3\nDo Not Check: \n"), kOk);
  EXPECT_THAT(ReadImageFile(path_.c_str())->metadata.c_str(), HasSubstr("GPS Latitude: 1/1, 2/1\n"));
  // The length of a JPEG segment has 16 bits, so 70000 characters cannot fit.
  EXPECT_EQ(Write(kJpeg, "Artist: " + std::string(70000, 'a') + "\n"), kBadMetadata);
}

TEST_F(Metadata, ShortTextKeepsWholeLinesAndItsHeader) {
  ASSERT_EQ(Write(kJpeg, "Artist: " + std::string(90, 'a') + "\nFlash: 16\n"), kOk);
  EXPECT_EQ(ReadImageBuffer(AsBytes(test::ReadFile(path_)), {.metadata_capacity = 100})->metadata,
            "Flash: 16\nMetadata Version 1.0:\nDo Not Check: \n");
}

TEST_F(Metadata, LayoutComesFromTagsAndNotFromStrings) {
  // The value looks like an orientation line, but the image must not turn for it.
  ASSERT_EQ(Write(kJpeg, "Artist: Orientation: 6\n"), kOk);
  EXPECT_EQ(ReadImageFile(path_.c_str())->image.size(), image_.size());
  // Orientation 6 is a quarter turn, so the sides and the two resolutions must change places. With
  // -E the &#10; becomes a line break inside the value, which has to be read as a space, or it
  // would split the line.
  Exiftool("-E -Orientation=6 -EXIF:XResolution=200 -EXIF:YResolution=100 -EXIF:ResolutionUnit=2 '-Make=a&#10;b'");
  const auto loaded = ReadImageFile(path_.c_str());
  EXPECT_EQ(loaded->image.size(), (Size{24, 40}));
  EXPECT_EQ(loaded->image.resolution(), (Resolution{100, 200}));
  EXPECT_THAT(loaded->metadata.c_str(), HasSubstr("Manufacturer: a b\n"));
}

TEST(RelevantMetadata, GivesCameraTokensAndNoOthers) {
  test::InitLibrary();
  // A focal length of 43/10 is printed eight wide with three decimals. A zero denominator or a
  // line without its newline gives no token. A value is cut at an underscore, which would
  // otherwise begin a token of its own, and angle brackets are taken out. The last case keeps 63
  // of 600 characters.
  const std::pair<std::string, std::string> cases[] = {
      {"Manufacturer: Acme\nModel: X 1\nLens Focal Length: 43/10\n",
       "_DeviceMake_Acme_DeviceModel_X 1_CameraFocalLength_   4.300\n"},
      {"Model: X\nLens Focal Length: 43/0\nManufacturer: unended", "_DeviceModel_X"},
      {"Manufacturer: a_SaveFrontImage_</etc/x>\n", "_DeviceMake_a"},
      {"Manufacturer: Save[Front]Image\nModel: </etc/x>\n", "_DeviceModel_/etc/x"},
      {"Model: " + std::string(600, 'm') + "\n", "_DeviceModel_" + std::string(63, 'm')}};
  for (const auto& [metadata, tokens] : cases) {
    // Tokens are added behind what the string already holds, so the space must still be there.
    char operations[257] = " ";
    EXPECT_EQ(YELM_LoadRelevantMetadata(metadata.c_str(), operations), 0);
    EXPECT_EQ(operations, " " + tokens);
  }
}

}  // namespace
}  // namespace yelm
