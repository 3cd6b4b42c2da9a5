/*
 * Runs the geometry, background and sharpening steps on a grey page that carries one black mark,
 * and finds the mark again in the result. Most tests put a page and made-up detection results into
 * a store, run a module on it and read back both the pixels and the stored records. The mark shows
 * where the pixels went, so barcode corners and the index image can be checked against it. Output
 * colour and sharpening go through the whole page call instead.
 */
#include <gtest/gtest.h>

#include "cleanup/background/background_detect_module.h"
#include "cleanup/background/background_fill_module.h"
#include "cleanup/deskew/deskew_module.h"
#include "cleanup/geometry/border_crop_module.h"
#include "cleanup/geometry/final_image_module.h"
#include "cleanup/geometry/quarter_turn_module.h"
#include "cleanup/geometry/square_pixels_module.h"
#include "imaging/geometry/tetragon.h"
#include "imaging/marks/region_search.h"
#include "pagegeom/outline/rotated_rect.h"
#include "records/barcodes.h"
#include "records/image_keys.h"
#include "records/index_image.h"
#include "stored_page.h"
#include "support/page_call.h"

namespace yelm::test {
namespace {

// The mark is 100 by 50 pixels and off centre, so a wrong turn or shift moves its box.
constexpr Rect kMark{60, 40, 159, 89};

Image MarkedPage(PixelFormat format) {
  Image page({300, 400}, PixelFormat::kGray, {200, 200}, 240);
  FillBox(page, kMark, {0, 0, 0});
  return InFormat(page, format);
}

// The ink that lies clear of the image's border.
Rect InkBox(ImageView image, int border = 0) {
  const Image bitonal = InFormat(image, PixelFormat::kBitonal);
  // A negative growth shrinks the rectangle. Ink outside it is whitened first, or the dark rim of
  // a scan would stretch the box.
  const Rect inner = bitonal.bounds().Grown(-border, -border);
  for (int y = 0; y < bitonal.height(); ++y) {
    for (int x = 0; x < bitonal.width(); ++x) {
      if (!inner.Contains(x, y)) SetWhite(bitonal.row(y), x);
    }
  }
  return FindBlackBoundingBox(bitonal);
}

void StoreBarcode(StoredPage& store, const Tetragon& corners) {
  CBarcode::YRM_SaveResults(store, Bag::kFrontImage, {{.valid = true, .corners = corners}});
}

Tetragon StoredBarcode(const StoredPage& store) {
  return CBarcode::YRM_LoadResults(store, Bag::kFrontImage)[0].corners;
}

void StoreOutline(StoredPage& store, const Tetragon& corners, double degrees, int deskew_type) {
  store.EditDetected([&](PageDetectResults& results) {
    PageBoundary boundary;
    AddTetragonOutline(boundary, corners);
    // The angles and the page corners are filled in before the fit, which takes the deskew record
    // and the boundary as arguments.
    results.deskew = {.PageAngle = degrees, .Angle = degrees, .DeskewType = deskew_type};
    results.page = corners;
    results.use_page = FitPageRectangle(0.01, store.image().size(), boundary, nullptr, results.deskew);
  });
}

TEST(Deskew, StraightensEveryFormatByEveryMethod) {
  enum class Way { kRotation, kFastRotation, kShears, kScaled };
  for (const PixelFormat format : kAllFormats) {
    for (const double degrees : {-3.0, 0.3, 4.0}) {
      for (const Way way : {Way::kRotation, Way::kFastRotation, Way::kShears, Way::kScaled}) {
        SCOPED_TRACE(testing::Message() << int(format) << " " << degrees << " " << int(way));
        const Scan scan = ScanPage(MarkedPage(PixelFormat::kGray), {.skew_degrees = degrees, .border = 30});
        StoredPage store(InFormat(scan.image, format));
        // Only the shear way changes the stored type. The other three are rotations, told apart by
        // the two switches below.
        StoreOutline(store, scan.corners, degrees, way == Way::kShears ? kDeskewByShears : kDeskewByRotation);
        store.Set("CSkwCor.Do_Fast_Rotation.Bool", way == Way::kFastRotation);
        store.Set("CSkewDetect.do_scale_to_dpi.Bool", way == Way::kScaled);
        ASSERT_EQ(CSkwCorr::YRM_ProcessProc(store), kOk);

        // The scaled way goes from 200 to 300 dpi, so the 300 pixel width becomes about 450.
        const double factor = way == Way::kScaled ? 1.5 : 1;
        Tetragon mark = ToTetragon(kMark);
        // Read after the run, as the page corner now refers to the new image. The mark is scaled
        // before it is moved because this origin is already in output pixels.
        const Point origin = store.Detected().page.top_left;
        ScaleTetragon(mark, factor, factor);
        OffsetTetragon(mark, origin.x, origin.y);
        EXPECT_EQ(store.image().format(), format);
        EXPECT_EQ(store.image().x_dpi(), 200 * factor);
        EXPECT_NEAR(store.image().width(), 300 * factor, 10);
        // Leaving out 15 pixels at the border keeps remains of the scanner rim out of the box.
        // Shears are allowed a larger error than the rotations.
        EXPECT_LT(CornerError(ToTetragon(InkBox(store.image(), 15)), mark), way == Way::kShears ? 4 : 2.9);
      }
    }
  }
}

TEST(Deskew, CropsToThePixelAndPadsWhatTheImageLacks) {
  for (const PixelFormat format : kAllFormats) {
    for (const PixelPoint shift : {PixelPoint{0, 0}, {-13, -5}, {11, 7}, {-5000, 0}}) {
      StoredPage store(MarkedPage(format));
      store.EditDetected([&](PageDetectResults& results) {
        results.deskew = {.ShiftX = 1.0 * shift.x, .ShiftY = 1.0 * shift.y, .RotWidth = 350, .RotHeight = 200};
        results.scanner_bkg.median = {200, 200, 200};
      });
      ASSERT_EQ(CSkwCorr::YRM_ProcessProc(store), kOk);
      ASSERT_EQ(store.image().size(), (Size{350, 200}));
      // The output is 350 wide but the page has 300 columns, so even with the shift of 11 this
      // corner is padding. It takes the background median of 200, or white when bitonal.
      EXPECT_EQ(PixelAt(store.image(), 349, 199)[0], store.image().is_bitonal() ? 255 : 200);
      if (shift.x > -300) {
        // A shift of -13, -5 moves the mark to 47, 35, 146, 84. With -5000 no ink is left to look
        // for.
        EXPECT_EQ(InkBox(store.image()), kMark.Shifted(shift.x, shift.y));
      }
    }
  }
}

TEST(Deskew, KeepsTheColourThatColourDetectionAskedFor) {
  StoredPage store(MarkedPage(PixelFormat::kBgr));
  store.Set(kOutputColorFormatKey, 3);
  store.SetIntAttribute(Bag::kFrontImage, kOutputColorFormatKey, 1);
  ASSERT_EQ(CSkwCorr::YRM_ProcessProc(store), kOk);
  EXPECT_TRUE(store.image().is_color());
}

TEST(GrayOutput, IsDeliveredWholeWhateverElseIsAskedFor) {
  for (const std::string& extra : {std::string(), Setting("WZT.Analyze.Color.Enable", 1)}) {
    const ProcessedPage result = ProcessPage(kAsIs + "_DoGrayOutput_ " + extra, MarkedPage(PixelFormat::kBgr));
    // The page holds only neutral tones, so turning it to colour and back must give the same grey
    // pixels.
    EXPECT_TRUE(SamePixels(result.front, MarkedPage(PixelFormat::kGray)));
  }
}

TEST(Geometry, ResultsAndIndexFollowThePixels) {
  struct Case {
    Status (*module)(AttributeStore&);
    std::vector<std::pair<const char*, int>> settings;
    Size size;
    bool moves_index;
  };
  // Quarter turns add up: 3 and 3 make 6, a half turn, which keeps 300 by 400. Cropping 13 from
  // each side takes 26 off both lengths. Halving 200 dpi halves both sides, while giving both
  // final lengths sets 200 by 500 without keeping the proportions.
  const Case cases[] = {
      {CRotate::YRM_ProcessProc, {{"DetectOrientation.Found.Front", 1}}, {400, 300}, true},
      {CRotate::YRM_ProcessProc,
       {{"DetectOrientation.Found.Front", 3},
        {"CAOrient.Processing_Done.Bool", 1},
        {"DetectOrientation.AdditionalRotation", 3}},
       {300, 400},
       true},
      {CBrdCrop::YRM_ProcessProc,
       {{"auto_deskew", 1}, {"auto_crop", 1}, {"EdgeCleanup.enable", 1}, {"CBrdCrop.Crop_Dist.Int", 13}},
       {274, 374},
       true},
      {CFinalImg::YRM_ProcessProc, {{"CFinalImg.final_image_dpi.Int", 100}}, {150, 200}, false},
      {CFinalImg::YRM_ProcessProc, {{"CFinalImg.final_image_larger_pixel_dim.Int", 399}}, {300, 399}, false},
      {CFinalImg::YRM_ProcessProc,
       {{"CFinalImg.final_image_smaller_pixel_dim.Int", 200}, {"CFinalImg.final_image_larger_pixel_dim.Int", 500}},
       {200, 500},
       false}};
  for (const PixelFormat format : kAllFormats) {
    for (const Case& test : cases) {
      SCOPED_TRACE(testing::Message() << int(format) << " " << test.settings.back().first);
      StoredPage store(MarkedPage(format));
      StoreBarcode(store, ToTetragon(kMark));
      // A marked page serves as the index image, so that its own ink box tells whether it was
      // moved.
      store.SetImageAttribute(Bag::kFrontSide, kIndexImageKey, MarkedPage(PixelFormat::kGray));
      for (const auto& [key, value] : test.settings) store.Set(key, value);
      ASSERT_EQ(test.module(store), kOk);
      EXPECT_EQ(store.image().size(), test.size);
      EXPECT_LT(CornerError(StoredBarcode(store), ToTetragon(InkBox(store.image()))), 1.5);
      // Turns and crops must carry the index along. Final scaling leaves it alone, so the mark is
      // still at its first place.
      EXPECT_EQ(InkBox(IndexImageOf(store, store.image())), test.moves_index ? InkBox(store.image()) : kMark);
    }
  }
}

TEST(Geometry, SquaringThePixelsMovesWhatTheCallerSupplied) {
  StoredPage store(MarkedPage(PixelFormat::kBitonal));
  store.image().set_resolution({200, 100});
  StoreBarcode(store, ToTetragon(kMark));
  store.SetDoubleAttribute(Bag::kFrontImage, "CSkewDetect.external_page_corner_br_y.double", 399);
  ASSERT_EQ(CDPICorr::YRM_ProcessProc(store), kOk);
  EXPECT_EQ(store.image().size(), (Size{300, 800}));
  EXPECT_LT(CornerError(StoredBarcode(store), ToTetragon(InkBox(store.image()))), 1.5);
  // Going from 100 to 200 dpi vertically doubles the rows, so 399 becomes 798.
  EXPECT_EQ(store.GetDoubleAttribute(Bag::kFrontImage, "CSkewDetect.external_page_corner_br_y.double"), 798);
}

TEST(ScannerBackground, IsPaintedAndLabelledButPrintIsNot) {
  const Scan scan = ScanPage(MarkedPage(PixelFormat::kBgr), {.border = 20});
  StoredPage store(scan.image);
  store.Set("CSBkgFil.Enable");
  store.EditDetected([](PageDetectResults& results) {
    results.scanner_bkg.median = {15, 15, 15};
    results.page_color = {210, 220, 230};
  });
  ASSERT_EQ(CSBkgDet::YRM_ProcessProc(store), kOk);
  ASSERT_EQ(CSBkgFil::YRM_ProcessProc(store), kOk);
  EXPECT_EQ(PixelAt(store.image(), 5, 5), (Bgr{210, 220, 230}));
  // With the border of 20 this point is 100, 60 on the page, inside the black mark. It is nearly
  // as dark as the background median of 15 and must still keep its colour.
  EXPECT_EQ(PixelAt(store.image(), 120, 80), PixelAt(scan.image, 120, 80));
  EXPECT_EQ(IndexImageOf(store, store.image()).row(5)[5], kScannerBackgroundLabel);
  EXPECT_EQ(IndexImageOf(store, store.image()).row(80)[120], kNoLabel);
}

TEST(Sharpen, RefusesAnUnknownStrength) {
  const Image page = MarkedPage(PixelFormat::kGray);
  const std::string sharpen = kAsIs + Setting("CSharpen.Enable", 1);
  // Without a strength setting the page must change, which shows that the refusal below is due to
  // the value 3.
  EXPECT_FALSE(SamePixels(ProcessPage(sharpen, page).front, page));
  EXPECT_EQ(ProcessPage(sharpen + Setting("CSharpen.Slider_Pos.Int", 3), page).status, kInvalidParameter.code());
}

}  // namespace
}  // namespace yelm::test
