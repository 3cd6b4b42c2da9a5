/*
 * Runs page detection and its separate stages on made-up scans and photos whose true corners are
 * known, and compares what comes back with that truth. The detection tests build an image, wrap it
 * with settings in a SheetFace, call RunPageDetection and read the face's results. The face refers
 * to the caller's image, which detection may cut, scale or warp in place, so tests that need the
 * input afterwards keep a copy or note its size. The remaining tests call the module, camera
 * preview, outline completion, quality checks, illumination and dpi estimate directly. Tolerances
 * are in pixels, degrees or inches according to the value compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "imaging/geometry/tetragon.h"
#include "imaging/turning/quarter_turns.h"
#include "pagedetect/camera/outline_completion.h"
#include "pagedetect/page_detect_module.h"
#include "pagedetect/page_detection.h"
#include "pagedetect/page_image/document_dpi.h"
#include "pagedetect/page_image/illumination.h"
#include "pagedetect/page_image/quality_checks.h"
#include "pagedetect/page_image/rectify_and_scale.h"
#include "pagegeom/maps/input_coordinate_map.h"
#include "pagegeom/rectify/warps.h"
#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm {
namespace {

// Built once and shared by the tests, hence const: whoever wants to draw on it has to copy it
// first. The page has one byte per pixel, which the blur below and Photo rely on when they walk
// its rows.
const Image& SmallPage() {
  static const Image page = test::MakeTextPage({.width_inches = 4.25, .height_inches = 5.5, .dpi = 150}).image;
  return page;
}

const Image& BlurredSmallPage() {
  static const Image blurred = [] {
    Image page = CopyImageRecord(SmallPage());
    // Each pass replaces a pixel by the rounded mean of itself and its right, lower and lower
    // right neighbours. Working in place is sound because those three are not yet rewritten when
    // they are read. The last row and column keep their values. A pass moves the print half a
    // pixel up and left, about 15 pixels after 30 passes.
    for (int pass = 0; pass < 30; ++pass) {
      for (int y = 0; y + 1 < page.height(); ++y) {
        uint8_t *row = page.row(y), *next = page.row(y + 1);
        for (int x = 0; x + 1 < page.width(); ++x) row[x] = (row[x] + row[x + 1] + next[x] + next[x + 1] + 2) / 4;
      }
    }
    return page;
  }();
  return blurred;
}

// The order is top left, top right, bottom left, bottom right, not a walk around the outline. The
// top edge spans 570 columns and the bottom one 740, so the page looks tilted away from the
// camera.
constexpr Tetragon kPhotoCorners{{190, 130}, {760, 170}, {110, 990}, {850, 960}};

// The page is laid into the top left of a grey canvas and warped so that its corners land on the
// given ones. The homography runs from photo to page, because the warp looks up a source point for
// each output pixel. Canvas and fill share the level 50, so the surroundings come out even. Noise
// is added last, so the warp does not smooth it.
Image Photo(const Tetragon& corners = kPhotoCorners) {
  Image canvas({960, 1120}, PixelFormat::kGray, {72, 72}, 50);
  const Image& page = SmallPage();
  for (int y = 0; y < page.height(); ++y) std::copy_n(page.row(y), page.width(), canvas.row(y));
  const Homography to_page = *ComputeHomographyFromCorners({.from = corners, .to = ImageCorners(page.size())});
  Image photo = *RectifyTetragonByHomography(canvas, to_page, {canvas.size(), {50, 50, 50}});
  test::AddNoise(photo, 2);
  return test::InFormat(photo, PixelFormat::kBgr);
}

// The image must outlive the face, which keeps referring to it. Cropping and deskewing are
// switched on over the profile's defaults; a test that wants anything else changes the settings
// before the run.
SheetFace FaceOf(Image& image, DetectionProfile profile = DetectionProfile::kScanner) {
  SheetFace face{SetDefaultPageDetectSettings(profile, image.bits()), image};
  face.settings.auto_crop = face.settings.auto_deskew = true;
  return face;
}

TEST(PageDetection, FindsAScannedPageInEveryFormatAndWorkImage) {
  using enum PixelFormat;
  const struct {
    PixelFormat format;
    WorkImage work;
    // One grey level for all three channels of the surroundings. The value 170 stands for a light
    // backing, 15 for a dark one.
    uint8_t backing;
    double degrees;
  } cases[] = {{kGray, WorkImage::kOriginal, 15, 3},  {kBgr, WorkImage::kOriginal, 15, -12},
               {kBgrx, WorkImage::kOriginal, 170, 1}, {kBitonal, WorkImage::kBitonal, 15, -4},
               {kBgr, WorkImage::kBitonal, 15, 2},    {kGray, WorkImage::kEdgeMap, 15, 5}};
  for (const auto& [format, work, backing, degrees] : cases) {
    SCOPED_TRACE(degrees);
    const test::Scan scan =
        test::ScanPage(SmallPage(), {.skew_degrees = degrees, .backing = {backing, backing, backing}});
    Image image = test::InFormat(scan.image, format);
    SheetFace face = FaceOf(image);
    face.settings.use_image = work;
    face.settings.background.diff_image = {129, {129, 129, 129}, {255, 255, 255}};
    // No side is searched for filler bands, so nothing is cut from the edges and the outline can
    // be compared directly with the corners of the scan.
    face.settings.filler.correct = {};
    ASSERT_EQ(RunPageDetection(nullptr, face), kOk);
    EXPECT_NEAR(face.results.deskew.Angle, degrees, 0.1);
    EXPECT_LT(test::CornerError(face.results.lms, scan.corners), 7);
    EXPECT_LT(test::CornerError(face.results.use_page, scan.corners), 9);
    EXPECT_EQ(face.results.lms_current, face.results.lms);
    // The limit lies above both backings, 15 and 170, so a colour sampled beside the page would
    // fail here.
    EXPECT_GT(face.results.page_color[kGreen], 230);
  }
}

// Finding no page is not an error: the status stays kOk, the confidence is 0 and the outlines fall
// back to the corners of the image. The sizes go down to a single pixel, to cover images too small
// to scan.
TEST(PageDetection, GivesTheWholeImageWhenThereIsNoPage) {
  for (const DetectionProfile profile : {DetectionProfile::kScanner, DetectionProfile::kCamera}) {
    for (const Size size : {Size{1, 1}, Size{30, 200}, Size{100, 96}, Size{400, 300}}) {
      Image image(size, PixelFormat::kBgr, {100, 100}, 90);
      SheetFace face = FaceOf(image, profile);
      const Status status = RunPageDetection(nullptr, face);
      ASSERT_EQ(status, kOk);
      EXPECT_EQ(face.results.deskew.Confidence, 0);
      EXPECT_EQ(face.results.lms, ImageCorners(size));
      EXPECT_EQ(face.results.crop, ImageCorners(size));
      EXPECT_EQ(face.results.lms_current, ImageCorners(size));
    }
  }
}

TEST(PageDetection, RectifiesAPhotoAndTakesItsBarcodesAlong) {
  Image photo = Photo();
  SheetFace face = FaceOf(photo, DetectionProfile::kCamera);
  face.settings.rectify.do_rectangularization = true;
  face.settings.document.document_smaller_dim = 4.25;
  face.settings.document.document_larger_dim = 5.5;
  // The barcode's corners are those of the page itself, so after the warp they must lie on the
  // corners of the new image.
  face.barcodes = {{.accepted = true, .reading_start = {400, 500}, .corners = kPhotoCorners, .external = true}};
  const CharacterShapeSettings shape;
  ASSERT_EQ(RunPageDetection(&shape, face), kOk);
  ASSERT_TRUE(face.results.rect_dev_corrected);
  EXPECT_LT(test::CornerError(face.results.lms, kPhotoCorners), 4);
  // The warped image, measured in inches by its own resolution, has to match the document size set
  // above. That ties pixel size and dpi together: a wrong value in either one fails.
  EXPECT_NEAR(1.0 * photo.width() / photo.x_dpi(), 4.25, 0.06);
  EXPECT_NEAR(1.0 * photo.height() / photo.y_dpi(), 5.5, 0.06);
  // The surroundings have level 50, so a warp that left some of them along the top edge would show
  // up as dark pixels in this strip.
  EXPECT_EQ(test::CountDarkPixels(photo, {8, 8, photo.width() - 9, 40}), 0);
  EXPECT_LT(test::CornerError(face.barcodes[0].corners, ImageCorners(photo.size())), 8);
  // The photo has been replaced by its warped version, so the input size is written out. The map
  // leads the moved reading start back to the input, where its y was 500.
  const auto map = BuildInputCoordinateMap(face.results, {{960, 1120}, photo.size()});
  EXPECT_NEAR(MapPointToInputImage(*map, face.barcodes[0].reading_start)->y, 500, 0.5);
}

// A warp draws three bytes of a pixel; the spare fourth one of each keeps what the photo had there, under a coloured
// fill as well.
TEST(PageDetection, KeepsTheSpareByteOfEveryRowOfARectifiedPhoto) {
  Image photo = test::InFormat(Photo(), PixelFormat::kBgrx);
  for (int y = 0; y < photo.height(); ++y) {
    // The spare byte holds the row number modulo 256, so a byte carried over from another row is
    // noticed, save for rows a multiple of 256 apart.
    for (int x = 0; x < photo.width(); ++x) photo.pixel(x, y)[3] = static_cast<uint8_t>(y);
  }
  const std::string fill =
      test::Setting("CSkwCor.Fill_Color_Scanner_Bkg.Bool", 0) + test::Setting("CSkwCor.Fill_Color_Blue.Byte", 90) +
      test::Setting("CSkwCor.Fill_Color_Green.Byte", 10) + test::Setting("CSkwCor.Fill_Color_Red.Byte", 200);
  const test::ProcessedPage page = test::ProcessPage("_DeviceType_2 " + fill, photo);
  ASSERT_EQ(page.status, 0);
  ASSERT_TRUE(page.Json()["Page Detection"]["Tetragon"]["Rectangularized"]);
  ASSERT_EQ(page.front.channels(), 4);
  int filled = 0;
  for (int y = 0; y < page.front.height(); ++y) {
    const uint8_t* pixel = page.front.pixel(page.front.width() - 1, y);
    // The fill colour set above appears here as blue 90, green 10, red 200. Counting it in the
    // last column proves that the spare byte was also checked on filled pixels, not just on those
    // drawn from the photo.
    filled += pixel[0] == 90 && pixel[1] == 10 && pixel[2] == 200;
    ASSERT_EQ(pixel[3], static_cast<uint8_t>(y)) << y;
  }
  EXPECT_GT(filled, 0);
}

TEST(PageDetection, CropsAroundAPhotographedPageThatIsNotWarped) {
  Image photo = Photo();
  SheetFace face = FaceOf(photo, DetectionProfile::kCamera);
  ASSERT_EQ(RunPageDetection(nullptr, face), kOk);
  EXPECT_TRUE(face.results.rect_dev_detected);
  Tetragon kept = face.results.use_page;
  // A negative margin grows the outline by 12 pixels, which is the tolerance: the true corners may
  // lie that far outside the detected page.
  ShrinkTetragon(kept, -12);
  for (const Corner corner : kCorners) EXPECT_TRUE(IsPointInTetragonBySides(kept, kPhotoCorners.*corner));
}

TEST(PageDetection, RejectsAPhotoWithoutAPageOnlyWhenAsked) {
  Image image({400, 300}, PixelFormat::kGray, {72, 72}, 90);
  SheetFace face = FaceOf(image, DetectionProfile::kCamera);
  // The same kind of plain image gives kOk and a whole-image outline by default; this switch alone
  // turns the outcome into kPageRejected.
  face.settings.rectify.abort_if_page_reject = true;
  EXPECT_EQ(RunPageDetection(nullptr, face), kPageRejected);
}

TEST(PageDetection, EndsWhenHalvingMissesTheFinestStep) {
  Image noise = test::RandomImage({300, 300}, PixelFormat::kGray);
  for (const DetectionProfile profile : {DetectionProfile::kScanner, DetectionProfile::kCamera}) {
    SheetFace face = FaceOf(noise, profile);
    // 28 halves to 14, 7 and then 3, passing over 8, 4 and 2. A loop waiting to meet such a step
    // exactly would not end, so refinement has to stop once it gets past its finest step. Noise
    // gives the scans plenty of false edges to follow meanwhile.
    face.settings.scan.step = {28, 28};
    EXPECT_EQ(RunPageDetection(nullptr, face), kOk);
  }
}

TEST(PageDetection, TakesAGivenOutlineOrRefusesIt) {
  const Tetragon corners{{100, 100}, {1100, 120}, {90, 1500}, {1110, 1490}};
  // The image is only 60 by 60 pixels, far smaller than the outlines handed in, so a given outline
  // need not lie inside it. A refusal comes back as the status in place of the results.
  const auto run = [](const ExternalGeometrySettings& external) -> Result<PageDetectResults> {
    Image image({60, 60}, PixelFormat::kGray, {100, 100});
    SheetFace face = FaceOf(image);
    face.settings.external = external;
    YELM_TRY(RunPageDetection(nullptr, face));
    return face.results;
  };
  // The angle is the mean tilt of the four sides: top 1.1458, bottom -0.5617, left 0.4092 and
  // right -0.4182 degrees add up to 0.5751, and a quarter of that is 0.14377.
  EXPECT_NEAR(run({true, false, corners})->deskew.Angle, 0.14377, 1e-4);
  EXPECT_LT(test::CornerError(run({false, true, {}, ComputeSidesFromCorners(corners)})->lms, corners), 1e-6);
  // Corners and sides are alternatives, so asking for both is refused. So are an outline only 24
  // pixels wide, one a billion pixels wide, and a side with a coefficient that is not a number.
  EXPECT_EQ(run({true, true, corners}).status(), kBadOutline);
  EXPECT_EQ(run({true, false, ToTetragon({0, 0, 24, 50})}).status(), kBadOutline);
  EXPECT_EQ(run({true, false, ToTetragon({0, 0, 1'000'000'000, 50})}).status(), kBadOutline);
  EXPECT_EQ(run({false, true, {}, {{NAN, 0, 0}, {}, {}, {}}}).status(), kBadOutline);
}

TEST(PageDetection, CutsFillerBandsAndPutsThemBackWithoutACrop) {
  test::Scan scan = test::ScanPage(SmallPage(), {.skew_degrees = 2});
  test::FillBox(scan.image, {0, 0, 9, scan.image.height() - 1}, {99, 99, 99});
  for (const bool crop : {true, false}) {
    // Detection changes the image, so each round starts from a copy and the scan stays as the
    // reference for the pixel comparison.
    Image image = CopyImageRecord(scan.image);
    SheetFace face = FaceOf(image);
    face.settings.auto_crop = crop;
    face.settings.filler = {.correct = {1, 0, 0, 0}, .keep_filler_if_no_crop = true};
    ASSERT_EQ(RunPageDetection(nullptr, face), kOk);
    // The band fills columns 0 to 9, ten in all, and the two columns next to it are cut as well,
    // which makes 12.
    EXPECT_EQ(face.results.Found_Band.left, 12);
    EXPECT_EQ(test::SamePixels(image, scan.image), !crop);
    // The outline refers to the image after the cut. It has to be moved by the width of the band
    // before it can be compared with the corners of the scan.
    ShiftOutlineToInputImage(face.results);
    EXPECT_LT(test::CornerError(face.results.lms, scan.corners), 5);
  }
}

// A scanner's filler meets the scan along a whole line, and the two lines next to it go with it; a page that runs into
// the band's colour keeps every line of its marks.
TEST(PageDetection, CutsAFillerBandButNoMarkOfThePage) {
  const struct {
    int filler_rows;  // white below the paper
    int paper_rows;   // below the mark
    int band;
  } kCases[] = {{20, 7, 22}, {0, 19, 19}, {0, 1, 1}};
  for (const auto& [filler_rows, paper_rows, band] : kCases) {
    Image image({300, 200}, PixelFormat::kGray, {150, 150}, 230);
    // For 20, 7, 22 the mark ends at row 199 - 20 - 7 = 172, paper fills rows 173 to 179 and
    // filler rows 180 to 199; the cut takes the 20 filler rows and two of paper. For 0, 19, 19 the
    // mark ends at row 180, and the 19 rows under it go without the extra two, which would cut
    // into the mark.
    const int mark_bottom = image.height() - 1 - filler_rows - paper_rows;
    test::FillBox(image, {40, mark_bottom - 30, 120, mark_bottom}, {20, 20, 20});
    if (filler_rows > 0) test::FillBox(image, {0, image.height() - filler_rows, 299, 199}, {255, 255, 255});
    SheetFace face = FaceOf(image);
    face.settings.filler.correct = {0, 0, 0, 1};
    ASSERT_EQ(RunPageDetection(nullptr, face), kOk);
    EXPECT_EQ(face.results.Found_Band.bottom, band) << filler_rows << " " << paper_rows;
  }
}

TEST(PageDetection, CutsOutATextSnippet) {
  Image image({1000, 800}, PixelFormat::kGray, {200, 200}, 200);
  SheetFace face = FaceOf(image);
  face.settings.snippet = {.recognize_text_snippet = true, .box = {100, 100, 300, 150}};
  ASSERT_EQ(RunPageDetection(nullptr, face), kOk);
  // The box gives left, top, right and bottom, and 50 pixels are kept on each side: 300 - 100 + 2
  // * 50 = 300 wide and 150 - 100 + 2 * 50 = 150 high. The region of interest is the box less the
  // offset, so 100 becomes 50 and 300 becomes 250.
  EXPECT_EQ(image.size(), (Size{300, 150}));
  EXPECT_EQ(face.results.snippet_offset, (PixelPoint{50, 50}));
  EXPECT_EQ(face.results.roi, ToTetragon({50, 50, 250, 100}));
  EXPECT_TRUE(face.results.use_roi);
}

TEST(PageDetection, ReducesByTheFirstFactorThatKeepsTheMinimumResolution) {
  const test::Scan scan = test::ScanPage(SmallPage());
  // From 150 dpi a minimum of 50 allows a third, 99 allows two thirds, and 100 already needs three
  // quarters, giving 112. Minimums of 120 and 13 both leave the resolution as it was.
  for (const auto& [minimum, dpi] : {std::pair{50, 50}, {99, 100}, {100, 112}, {120, 150}, {13, 150}}) {
    Image image = CopyImageRecord(scan.image);
    SheetFace face = FaceOf(image);
    face.settings.scaling = {.determine_scaling_factor = true, .minimum_dpi = minimum};
    ASSERT_EQ(RunPageDetection(nullptr, face), kOk);
    EXPECT_EQ(image.x_dpi(), dpi);
    EXPECT_NEAR(face.results.deskew.RotHeight, 5.5 * dpi, 7);
    // The outline stays in the pixels of the unreduced scan, whereas RotHeight above follows the
    // reduced resolution.
    EXPECT_LT(test::CornerError(face.results.lms, scan.corners), 5);
  }
}

TEST(PageDetectModule, CarriesTheFrontOverToABackThatShowsNothing) {
  test::Scan scan = test::ScanPage(SmallPage(), {.skew_degrees = 3});
  // Read before the image is moved into the store, as the scan no longer holds it after that.
  const Size size = scan.image.size();
  AttributeStore store;
  store.SetPageImage(Face::kBack, CreateImageLike(scan.image, 15));
  store.SetPageImage(Face::kFront, std::move(scan.image));
  store.SetIntAttribute(Bag::kCommon, "auto_deskew", 1);
  for (const Face face : kFaces) {
    store.SetCurrentSide(face);
    ASSERT_EQ(CSkewDetect::YRM_ProcessProc(store), kOk);
  }
  const PageDetectResults back = CSkwDet::YRM_LoadResults(store, Bag::kBackSide, size);
  EXPECT_NEAR(back.deskew.Angle, -3, 0.1);
  // Seen from behind, the sheet is mirrored: the front's right edge becomes the back's left one,
  // at the image width less its x, and the skew changes sign.
  EXPECT_NEAR(back.lms.top_left.x, size.width - scan.corners.top_right.x, 4);
  EXPECT_EQ(back.lms_current, back.lms);
}

TEST(CameraPreview, AnswersInTheFramesPixels) {
  const Image photo = Photo();
  Tetragon corners{};
  ImageRecord outline{};
  ASSERT_EQ(YELM_FastCameraPreview({}, AliasRecord(photo), 2, &outline, &corners), YELM_OK);
  EXPECT_LT(test::CornerError(corners, kPhotoCorners), 12);
  EXPECT_EQ(Checked(outline)->size(), photo.size());
  // The preview hands over an image record that the caller has to free.
  FreeImageRecord(outline);
  EXPECT_EQ(YELM_FastCameraPreview({100, 600, 200, 1}, AliasRecord(photo), 1, nullptr, &corners), -3);
}

TEST(OutlineCompletion, PlacesMissingSidesInsideTheBorders) {
  const TetragonSides lines{{0, -0.1, 200}, {0, -0.1, 700}, {0, 0.1, 100}, {0, 0.1, 600}};
  const auto complete = [&](PerSide<bool> found, int vertices) {
    CameraSides sides{found, lines, lines};
    PageBoundary boundary;
    EXPECT_TRUE(CompleteOutline({1001, 801}, 35, sides, boundary));
    // Counts the corners that a placed side takes part in: a missing bottom touches two, right and
    // bottom together three, left and right together all four.
    EXPECT_EQ(Count(boundary.vertices), vertices);
    return sides.curves;
  };
  // The right side, x = 700 - 0.1y, meets the last row, 800, at x = 620. There the new bottom
  // stands 35 pixels inside the border, at 765. Likewise the top, y = 100 + 0.1x, meets the last
  // column at y = 200, where a new right side stands at 1000 - 35 = 965.
  EXPECT_NEAR(complete({true, true, true, false}, 2).bottom.At(620), 765, 1e-9);
  EXPECT_NEAR(complete({false, false, true, true}, 4).left.At(600), 35, 1e-9);
  EXPECT_NEAR(complete({true, false, true, false}, 3).right.At(200), 965, 1e-9);
  EXPECT_EQ(complete({true, false, false, false}, 4).top, (SideEquation{0, 0, 35}));

  CameraSides leaving{{true, true, true, false}, lines, lines};
  leaving.lines.left = leaving.curves.left = {0, 0.05, 200};
  // On the last row this side is still at 1200 - 0.2 * 800 = 1040, beyond the last column, 1000.
  // It lies outside the image on all its rows, so the outline cannot be completed and no vertices
  // are left behind.
  leaving.lines.right = leaving.curves.right = {0, -0.2, 1200};
  PageBoundary boundary;
  EXPECT_FALSE(CompleteOutline({1001, 801}, 35, leaving, boundary));
  EXPECT_TRUE(boundary.vertices.empty());
}

TEST(QualityChecks, TellSharpFromBlurredPrint) {
  const QualityCheckSettings settings{.do_blur_check = true};
  const Tetragon page = ImageCorners(SmallPage().size());
  PageDetectResults results;
  ASSERT_EQ(PreviewQualityChecks(settings, SmallPage(), page, results), kOk);
  EXPECT_FALSE(results.image_blurry || results.image_oversaturated || results.image_undersaturated);

  // The results object is used again, so the check has to overwrite the verdict of the sharp page.
  // A higher score means more blur.
  ASSERT_EQ(PreviewQualityChecks(settings, BlurredSmallPage(), page, results), kOk);
  EXPECT_TRUE(results.image_blurry);
  EXPECT_GT(results.image_blur_score, 80);
}

TEST(QualityChecks, RunInAFullDetectionToo) {
  for (const bool preview : {false, true}) {
    Image image = test::ScanPage(BlurredSmallPage(), {.skew_degrees = 2}).image;
    SheetFace face = FaceOf(image);
    face.settings.do_preview = preview;
    face.settings.quality.do_blur_check = true;
    ASSERT_EQ(RunPageDetection(nullptr, face), kOk);
    EXPECT_TRUE(face.results.image_blurry);
    EXPECT_GT(face.results.image_blur_score, 80);
  }
}

// The least size is checked once every step has run: a page too small still tells the caller of them all.
TEST(PageImage, IsCheckedForItsLeastSizeOnceEveryStepIsReported) {
  Image image({20, 30}, PixelFormat::kGray, {100, 100}, 200);
  SheetFace face = FaceOf(image, DetectionProfile::kCamera);
  face.settings.tone.correct_illumination = false;
  Progress progress({}, 0, 100);
  face.settings.progress = &progress;
  DetectedPage detected;
  // The outline is filled in by hand, so this stage runs without a detection before it.
  detected.outline = {true, ImageCorners(image.size()), ImageCorners(image.size())};
  EXPECT_EQ(RectifyAndScalePageImage(face.settings, nullptr, face, detected), kBadSize);
  EXPECT_EQ(progress.step_count(), 3);
}

TEST(Illumination, IsEvenedOutAroundAColoredPatch) {
  Image image({640, 640}, PixelFormat::kBgr, {100, 100});
  for (int x = 0; x < 640; ++x) {
    const auto level = static_cast<uint8_t>(150 + x / 8);
    test::FillBox(image, {x, 0, x, 639}, {level, level, level});
  }
  test::FillBox(image, {200, 200, 400, 400}, {60, 110, 250});
  const auto model = EstimateIlluminationModel(image, ImageCorners(image.size()), 64);
  // The model is wrapped twice: the call may fail, or succeed without finding a model, as it does
  // below with 129 in place of 64. Both have to be checked before use.
  ASSERT_TRUE(model.ok() && model->has_value());
  ApplyIlluminationCorrection(100, **model, image);
  // Before the correction these pixels have red levels 150 + 10 / 8 = 151 and 150 + 620 / 8 = 227,
  // on either side of the patch.
  EXPECT_NEAR(image.pixel(10, 300)[kRed], image.pixel(620, 300)[kRed], 4);
  EXPECT_FALSE(EstimateIlluminationModel(image, ImageCorners(image.size()), 129)->has_value());
}

TEST(DocumentDpi, FollowsKnownFormatsAndOtherwiseThePrint) {
  Image page =
      test::MakeTextPage({.width_inches = 4, .height_inches = 4, .margin_inches = 0.3, .pen = {.points = 14}}).image;
  // The image claims 72 dpi, so none of the expected answers can come from its own resolution.
  page.set_resolution({72, 72});
  const auto estimate = [&](Size size) { return *EstimateDocumentDpi(page, {}, {ImageCorners(page.size()), size}); };
  // 2550 by 3300 is Letter, 8.5 by 11 inches, at 300 dpi; 2480 by 3508 is A4, and 1050 by 600 a
  // card of 3.5 by 2 inches. The square further down fits no such format and is judged by its
  // print, hence the wide tolerance.
  EXPECT_EQ(estimate({2550, 3300}), 300);
  EXPECT_EQ(estimate({2480, 3508}), 300);
  EXPECT_EQ(estimate({1050, 600}), 300);
  EXPECT_NEAR(estimate({3000, 3000}), 280, 50);
}

// Cards and cheques are printed along their long side, receipts across their short one, whichever way the image
// holds them: an 8.5 x 3.666 inch cheque of 1700 x 733 pixels is one at 200 dpi, landscape with upright print or
// portrait with the print turned, while a strip of those proportions printed across is a till receipt.
TEST(DocumentDpi, TellsAChequeByItsPrintRunningAlongTheLongSide) {
  Image upright =
      test::MakeTextPage({.width_inches = 4, .height_inches = 4, .margin_inches = 0.3, .pen = {.points = 14}}).image;
  upright.set_resolution({200, 200});
  Image turned = RotateImage90(upright);
  turned.set_resolution({200, 200});
  const auto estimate = [](ImageView page, Size size) {
    return *EstimateDocumentDpi(page, {}, {ImageCorners(page.size()), size, true});
  };
  EXPECT_EQ(estimate(upright, {1700, 733}), 200);
  EXPECT_EQ(estimate(turned, {733, 1700}), 200);
  // Its large print makes the strip less than 2.7 inches wide by the print: a receipt of 2.25 inches.
  EXPECT_EQ(estimate(upright, {733, 1700}), 326);
  // 733 pixels over 2.25 inches give 325.8, rounded to 326, and turning image and print together
  // must not change that.
  EXPECT_EQ(estimate(turned, {1700, 733}), 326);
}

}  // namespace
}  // namespace yelm
