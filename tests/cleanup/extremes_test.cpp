/*
 * Sends tiny random pages and unusable settings through the whole page call with many steps
 * switched on at once. Tiny pages may fail, but a status and an image must agree. Unusable
 * settings must be refused with the invalid parameter code.
 */
#include <gtest/gtest.h>

#include "stored_page.h"
#include "support/page_call.h"

namespace yelm::test {
namespace {

const std::string kEverything =
    "_DoHoleFill_ _DoBlankPageDetection_ _DoMergeFrontBack_ _Do90DegreeRotation_1 _FinalImageDPI_150 _DoSharpen_2 " +
    Setting("CSBkgFil.Enable", 1) + Setting("Merge.Max.Paper.Size", 4194304);

TEST(Extremes, TinyPagesOfAnyResolutionGiveAStatus) {
  for (const PixelFormat format : kAllFormats) {
    for (const Size size : {Size{1, 1}, {9, 2}, {3, 70}, {61, 47}}) {
      for (const Resolution resolution : {Resolution{25, 25}, {200, 100}, {1200, 1200}, {INT_MAX, INT_MAX}}) {
        Image page = RandomImage(size, format);
        page.set_resolution(resolution);
        const ProcessedPage result = ProcessPage(kAsIs + kEverything + Setting("CBlkPage.Step_In.Int", 0), page, page);
        // Holds in both directions: a negative status comes without an image, and any other status
        // comes with one.
        EXPECT_EQ(result.front.empty(), result.status < 0);
      }
    }
  }
}

TEST(Extremes, SettingsThatCannotWorkAreRefused) {
  const Image page = RandomImage({60, 60}, PixelFormat::kGray);
  // The same call must succeed first, so that a refusal below can only come from the one key set
  // to 0.
  ASSERT_EQ(ProcessPage(kAsIs + kEverything, page, page).status, 0);
  for (const char* key : {"CHoleFil.Smooth_Dist.Int", "CHoleFil.Max_Num_Local_Bkg.Int",
                          "CBlkPage.Match_Block_Width.Int", "CBlkPage.Match_Block_Height.Int"}) {
    EXPECT_EQ(ProcessPage(kAsIs + kEverything + Setting(key, 0), page, page).status, kInvalidParameter.code()) << key;
  }
  // Grey weights that add up to nothing, where a colour page is turned grey before the rotation and for delivery.
  const Image color = RandomImage({60, 60}, PixelFormat::kBgr);
  const std::string no_weights = Setting("CBinarize.Wei_Blue_To_Gray.Int", 0) +
                                 Setting("CBinarize.Wei_Green_To_Gray.Int", 0) +
                                 Setting("CBinarize.Wei_Red_To_Gray.Int", 0);
  for (const std::string& road : {kStraighten + "_DoBinarization_ ", kAsIs + "_DoGrayOutput_ _DoScannerBkgFill_ "}) {
    // Each road has to work with its normal weights before the zero weights are tried, which ties
    // the refusal to them.
    ASSERT_EQ(ProcessPage(road, color).status, 0) << road;
    EXPECT_EQ(ProcessPage(road + no_weights, color).status, kInvalidParameter.code()) << road;
  }
}

}  // namespace
}  // namespace yelm::test
