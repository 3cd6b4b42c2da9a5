/*
 * Runs picture detection and halftone rendering on pages with a synthetic photo of known position,
 * and checks the results against its box. Block regions are also reshaped on a hand-made grid,
 * without a page. Halftoning is tried first on bare images with a hand-filled index image, then
 * through whole page calls. One more test saves picture and barcode lists to an attribute store
 * and loads them back.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "binarize/pictures/halftone.h"
#include "binarize/pictures/picture_detection.h"
#include "binarize/pictures/region_merging.h"
#include "binarize/pictures/region_splitting.h"
#include "core/arithmetic.h"
#include "imaging/geometry/tetragon.h"
#include "records/barcodes.h"
#include "records/color_objects.h"
#include "records/index_image.h"
#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm {
namespace {

constexpr Rect kPhoto{205, 333, 611, 648};

Image PageWithPhoto(PixelFormat format) {
  const Image page = test::InFormat(
      test::MakeTextPage({.width_inches = 3, .height_inches = 3, .margin_inches = 0.2}).image, PixelFormat::kBgr);
  // This light margin, 45 pixels wide, wipes out any text beside the photo, so that the box found
  // can be compared exactly.
  test::FillBox(page, kPhoto.Grown(45, 45), {240, 240, 240});
  ForEachCell(kPhoto, [&](int x, int y) {
    // The sine keeps each channel between 40 and 190, which fits a byte. The channels get
    // different phases, which gives the photo its colours.
    const auto wave = [](double phase) { return static_cast<uint8_t>(115 + 75 * std::sin(phase)); };
    test::FillBox(page, {x, y, x, y}, {wave(x / 50.0), wave((x + y) / 70.0), wave(y / 40.0)});
  });
  return test::InFormat(page, format);
}

TEST(Pictures, APhotoAmongTextIsFoundToThePixel) {
  for (const auto& [format, kind] : {std::pair{PixelFormat::kBgr, ColorObjectKind::ColorPicture},
                                     {PixelFormat::kGray, ColorObjectKind::GrayPicture}}) {
    const Image page = PageWithPhoto(format);
    for (const Rect& outline : {page.bounds(), page.bounds().Grown(-25, -25)}) {
      const Pictures pictures = DetectColorObjects({}, ToTetragon(outline), page);
      ASSERT_EQ(pictures.objects.items.size(), page.is_gray() ? 2U : 1U) << "a grey page is monochrome too";
      EXPECT_EQ(pictures.objects.items[0].kind, kind);
      EXPECT_EQ(pictures.objects.items[0].box, kPhoto);
      // Rect corners are inclusive, so the photo has 407 * 316 = 128612 pixels and the mask may be
      // off by about 643.
      EXPECT_NEAR(test::CountDarkPixels(pictures.mask, page.bounds()), kPhoto.area(), kPhoto.area() / 200);
    }
  }
}

// The rows in which the page runs off the image are no part of it, though the photo goes on there.
TEST(Pictures, RowsThatTheImageBorderCutsAreLeftOut) {
  const Image page = PageWithPhoto(PixelFormat::kBgr);
  // This is row 490. The right side gains 10 pixels in the 480 rows from row 10 to here, so over
  // all its 879 rows it gains 18.3 and ends 8.3 pixels outside the image.
  const int middle = (kPhoto.top + kPhoto.bottom) / 2;
  const double width = page.width();
  // The right side leaves the image at the photo's middle row.
  const Tetragon outline{{10, 10}, {width - 10, 10}, {10, 889.0}, {width - 10 + 10.0 * 879 / (middle - 10), 889}};
  const Pictures pictures = DetectColorObjects({}, outline, page);
  ASSERT_EQ(pictures.objects.items.size(), 1U);
  const Rect box = pictures.objects.items[0].box;
  EXPECT_EQ(box.top, kPhoto.top);
  EXPECT_LE(box.bottom, middle);
  EXPECT_EQ(test::CountDarkPixels(pictures.mask, {0, middle + 1, page.width() - 1, page.height() - 1}), 0);
}

// Paints the pieces as candidate blocks, labels them, then splits, cuts and merges. Merging comes
// last because it joins what the cuts leave. Boxes of three rows or fewer are dropped, so the rest
// of a thin bridge is not returned.
std::vector<Rect> Reshaped(const std::vector<Rect>& pieces, int combine_gain) {
  BlockGrid grid({80, 80}, kPlainBlock);
  for (const Rect& piece : pieces) ForEachCell(piece, [&](int x, int y) { grid(x, y) = kCandidateBlock; });
  BlockRegions regions = LabelBlockRegions(grid, {});
  RegionSplitter splitter(grid, regions, {2, combine_gain, 1000}, 100);
  splitter.SplitAll(2);
  splitter.CutQuadrants(112);
  MergeRegionPairs(grid, regions, combine_gain);
  std::vector<Rect> boxes;
  for (const BlockRegion& region : regions) {
    if (region.box.height() > 3) boxes.push_back(region.box);
  }
  return boxes;
}

TEST(Pictures, RegionsAreCutAtBridgesAndJoinedAcrossGaps) {
  // A bridge one row high, in columns 22 to 29, links two large blocks, which must come out apart
  // and without it.
  EXPECT_THAT(Reshaped({{2, 2, 21, 21}, {22, 12, 29, 12}, {30, 10, 49, 39}}, 10),
              testing::UnorderedElementsAre(Rect{2, 2, 21, 21}, Rect{30, 10, 49, 39}));
  // Only column 22 is empty between the first two pieces, so they become one box. The third lies
  // far off and stays alone.
  EXPECT_THAT(Reshaped({{2, 2, 21, 21}, {23, 2, 40, 21}, {60, 60, 70, 70}}, 51),
              testing::UnorderedElementsAre(Rect{2, 2, 40, 21}, Rect{60, 60, 70, 70}));
}

// A count that a setting names, or that an older list left, says nothing about the items stored.
TEST(Pictures, TheStoredListGivesItsOwnLength) {
  AttributeStore store;
  const ColorObjectList pictures{true, {{.box = {1, 2, 30, 40}}, {.box = {50, 2, 80, 40}}, {.box = {1, 50, 9, 60}}}};
  CDetectColorObjects::YRM_SaveResults(store, Bag::kFrontImage, pictures);
  for (const int count : {0, 1, 9}) {
    store.SetIntAttribute(Bag::kFrontImage, "CBinarize.Num_Color_Objects.Int", count);
    EXPECT_EQ(CDetectColorObjects::YRM_LoadResults(store, Bag::kFrontImage).items.size(), 3) << count;
  }
  store.SetIntAttribute(Bag::kBackImage, "CBinarize.Num_Color_Objects.Int", 4);
  EXPECT_TRUE(CDetectColorObjects::YRM_LoadResults(store, Bag::kBackImage).items.empty());

  CBarcode::YRM_SaveResults(store, Bag::kFrontImage, BarcodeResults(2));
  // Saving an empty list has to replace the two barcodes saved just before, whatever the count
  // says afterwards.
  CBarcode::YRM_SaveResults(store, Bag::kFrontImage, {});
  store.SetIntAttribute(Bag::kFrontImage, "CBarcode.NumFound.Int", 2);
  EXPECT_TRUE(CBarcode::YRM_LoadResults(store, Bag::kFrontImage).empty());
}

TEST(Halftone, DotsKeepTheToneAtEveryQuality) {
  // Grey 64 is about a quarter of white, so three quarters of the labelled box turns black: 5184
  // of 6912 pixels.
  const Image source({96, 96}, PixelFormat::kGray, {300, 300}, 64);
  for (int quality = 0; quality <= 6; ++quality) {
    const Image page(source.size(), PixelFormat::kBitonal, {300, 300}, kWhite);
    const Image index_image(source.size(), PixelFormat::kGray, {}, kNoLabel);
    test::FillBox(index_image, {24, 0, 95, 95}, {0x45, 0x45, 0x45});
    ASSERT_EQ(RenderPicturesAsHalftone({quality, 36, 36}, source, page, index_image), kOk);
    EXPECT_NEAR(test::CountDarkPixels(page, page.bounds()), 72 * 96 * 3 / 4, 300) << quality;
    EXPECT_EQ(test::CountDarkPixels(page, {0, 0, 23, 95}), 0);
    // The box held a single label before the call, so a match means that rendering wrote its dots
    // into the index image too.
    EXPECT_TRUE(test::SamePixels(test::InFormat(index_image, PixelFormat::kBitonal), page));
  }
}

TEST(Halftone, ChangesOnlyThePicturesOfABinarizedPage) {
  const Image page = PageWithPhoto(PixelFormat::kBgr);
  const std::string binarize = test::kAsIs + "_DoBinarization_";
  const Image plain = test::ProcessPage(binarize, page).front;
  const Image dotted = test::ProcessPage(binarize + test::Setting("Halftone.Enable", 1), page).front;
  EXPECT_TRUE(test::SamePixels(plain.Rows({0, 300}), dotted.Rows({0, 300})));
  EXPECT_FALSE(test::SamePixels(plain, dotted));
  // A page that came bitonal has no tones to render its pictures from.
  EXPECT_EQ(test::ProcessPage(test::kAsIs + test::Setting("Halftone.Enable", 1), plain).status,
            YELM_ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace yelm
