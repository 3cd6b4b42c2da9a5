/*
 * Tests the layered output of scanned pages, in which text and pictures are stored separately to
 * save space. The document tests write a page in each of the three modes, render it with outside
 * programs and compare the result with the original. The separation tests call the single steps
 * directly and check layers, picture boxes, paper whitening and compression rates. ProfileOf
 * supplies the settings for both groups, and ColorPage the demanding page with text, a photograph
 * and noise.
 */
#include <filesystem>

#include "docout/layers/blocks/block_colors.h"
#include "docout/layers/layered_output.h"
#include "docout/layers/page_separation.h"
#include "docout/layers/paper_white.h"
#include "docout/layers/picture_boxes.h"
#include "documents.h"
#include "imaging/color/conversions.h"

namespace yelm::test {
namespace {

using enum PixelFormat;

constexpr int kDpi = 300;
constexpr Bgr kPaper = {225, 238, 242};
constexpr Rect kPhotograph{520, 480, 839, 719};

enum class Mode { kTwoLayers, kPalette, kBlocks };
constexpr Mode kModes[] = {Mode::kTwoLayers, Mode::kPalette, Mode::kBlocks};

CompressionProfile ProfileOf(Mode mode) {
  // The defaults and the quality come first, so that the mode's own settings have the last word.
  // Blocks mode is what remains with no palette and no fixed reduction.
  CompressionProfile profile;
  SetLayeredProfileDefaults(profile);
  EXPECT_EQ(ApplyLayeredQuality(profile, {}, false), kOk);
  if (mode == Mode::kPalette) profile.maskMode = MaskMode::kPalette;
  profile.fixedLayerReduction = mode == Mode::kTwoLayers;
  return profile;
}

// Text in three inks beside a photograph.
Image ColorPage() {
  // An odd width makes sure that rows do not end on a byte or block border.
  Image page({901, 800}, kBgr, {kDpi, kDpi});
  FillBox(page, page.bounds(), kPaper);
  const Bgr inks[] = {{20, 20, 20}, {20, 20, 20}, {30, 30, 190}, {170, 60, 20}};
  for (int line = 0; line < 12; ++line) {
    // The seven long lines start at 80 to 428, above the photograph's top at 480. From the eighth,
    // at 486, they are short to leave it room.
    const char* text = line < 7 ? "Quick brown foxes jump over the dog" : "and five lazy wizards";
    DrawText(page, {50, 80 + 58 * line}, text, {.ink = inks[line % 4]});
  }
  for (int y = kPhotograph.top; y <= kPhotograph.bottom; ++y) {
    for (int x = kPhotograph.left; x <= kPhotograph.right; ++x) {
      // Values swing between 20 and 200 with a different period in each channel, so the colors
      // change gradually and no single ink matches.
      const auto wave = [](double phase) { return static_cast<uint8_t>(110 + 90 * std::sin(phase)); };
      FillBox(page, {x, y, x, y}, {wave(x / 17.0), wave(y / 13.0), wave((x + y) / 29.0)});
    }
  }
  AddNoise(page, 3);
  return page;
}

class Layers : public DocumentTest {
 protected:
  // Renders at kDpi, so the result lines up with the original pixel for pixel.
  Image RenderSharply() const {
    EXPECT_EQ(Run("pdftoppm -r 300 -singlefile doc shown"), "");
    return Load("shown.ppm");
  }
  static void ExpectClose(ImageView shown, ImageView page) {
    double error = 0;
    int64_t inverted_pixels = 0;
    // Leaving out the last row and column keeps the reads within a rendering that is one pixel
    // short.
    for (int y = 0; y < page.height() - 1; ++y) {
      for (int x = 0; x < page.width() - 1; ++x) {
        const Bgr a = PixelAt(shown, x, y), b = PixelAt(page, x, y);
        for (int c = 0; c < 3; ++c) error += std::abs(a[c] - b[c]) / 3.0;
        // Counts pixels where ink and paper have changed places: dark ink at 20 against paper at
        // 238 differs by 218. A low average error alone could hide such spots.
        inverted_pixels += std::abs(a[kGreen] - b[kGreen]) > 190;
      }
    }
    EXPECT_LT(error / page.bounds().area(), 9);
    EXPECT_LT(inverted_pixels, page.bounds().area() / 100);
  }

  const DocumentTarget replace_{.path = path_.c_str()};
};

TEST_F(Layers, EveryModeShowsThePageInFewerBytesThanItsJpeg) {
  const Image page = ColorPage();
  const size_t jpeg_bytes = EncodeImage(ImageFileType::kJpeg, page, {.quality = 50})->size();
  for (const Mode mode : kModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    ASSERT_EQ(WriteLayeredPdfDocument(ProfileOf(mode), page, {}, replace_), kOk);
    ExpectSoundPdf(1);
    // PDF must stay below two thirds of the JPEG's size, while XPS below only has to be smaller
    // than the JPEG.
    EXPECT_LT(std::filesystem::file_size(path_), jpeg_bytes * 2 / 3);
    ExpectClose(RenderSharply(), page);
  }
  for (const Mode mode : kModes) {
    SCOPED_TRACE(static_cast<int>(mode));
    ASSERT_EQ(WriteLayeredXpsDocument(ProfileOf(mode), page, replace_), kOk);
    EXPECT_LT(std::filesystem::file_size(path_), jpeg_bytes);
    EXPECT_EQ(Run("xpstopng -r 96 doc shown"), "");
    ExpectClose(Load("shown-1.png"), page);
  }
}

TEST_F(Layers, LightTextOnDarkBecomesTheMask) {
  const Image page = CopyInvertedPixels(MakeTextPage({2, 2, kDpi, 0.2}).image);
  for (const Mode mode : kModes) {
    ASSERT_EQ(WriteLayeredPdfDocument(ProfileOf(mode), page, {}, replace_), kOk);
    ExpectClose(RenderSharply(), page);
  }
  Image bitonal({80, 10}, kBitonal, {}, kWhite);
  // Copied while still all white, so it marks no pixel as part of a picture.
  const Image no_pictures = CopyImageRecord(bitonal);
  // Columns 0 to 39 are exactly half of the 80, which is not enough. One more column, 410 of 800
  // pixels, tips the page to inverted.
  FillBox(bitonal, {0, 0, 39, 9}, {});
  EXPECT_FALSE(DetectInvertedPage(bitonal, no_pictures));
  FillBox(bitonal, {0, 0, 40, 9}, {});
  EXPECT_TRUE(DetectInvertedPage(bitonal, no_pictures));
}

TEST_F(Layers, FilesOfSeveralPagesAndRequestsAreWritten) {
  const std::string input = folder_ / "pages.tif";
  for (const PixelFormat format : {kBitonal, kGray, kBgr}) {
    ASSERT_EQ(AppendImageFile(input.c_str(), ImageFileType::kTiff, MarkedPage(format)), kOk);
  }
  ASSERT_EQ(ConvertImageFileToPdf(input.c_str(), LayeredQuality{}, {}, replace_), kOk);
  // The bitonal page has lost the mark's red and shows it black; the third page keeps the color.
  ExpectColor(RenderPdf(1), 20, 12, {0, 0, 0});
  ExpectColor(RenderPdf(3), 20, 12, {0, 0, 160});

  const Image page = MarkedPage(kBgr, 200);
  EXPECT_EQ(WriteImageToPdf({page, {}, append_, LayeredQuality{.qualityLevel = 8}}), kInvalidParameter);
  EXPECT_EQ(WriteImageToPdf({page, {}, append_, LayeredQuality{}}), kOk);
  const auto trial = WriteLayeredPdfPageTimed(ProfileOf(Mode::kTwoLayers), page, append_);
  ASSERT_TRUE(trial.ok());
  EXPECT_TRUE(ReadImageBuffer(trial->bitonal_tiff)->image.is_bitonal());
  // Three converted pages, one accepted append and the timed one make five. The refused quality
  // level must not have added a page.
  ExpectSoundPdf(5);
}

TEST_F(Layers, AnyImageIsWritten) {
  for (const Size size : {Size{1, 1}, Size{3, 70}, Size{101, 53}}) {
    // Includes very unequal and the largest possible resolutions, so computing page sizes and
    // reductions must neither overflow nor divide down to nothing.
    for (const Resolution dpi : {Resolution{150, 1}, Resolution{400, 400}, Resolution{INT_MAX, INT_MAX}}) {
      for (Image& page :
           std::array{RandomImage(size, kBgrx), Image(size, kGray, {}, kBlack), Image(size, kBgr, {}, kWhite)}) {
        page.set_resolution(dpi);
        for (const Mode mode : kModes) {
          CompressionProfile profile = ProfileOf(mode);
          profile.paperWhiteBalance = true;
          EXPECT_EQ(WriteLayeredPdfDocument(profile, page, {}, replace_), kOk) << size.width << " at " << dpi.x;
        }
      }
    }
  }
}

TEST(LayerSeparation, PaletteHasTheInksAndKeepsScarceText) {
  const auto page = SeparatePageLayers(ProfileOf(Mode::kPalette), ColorPage());
  ASSERT_EQ(page->pictures.size(), 1u);
  // The box may miss the photograph's edge by up to 4 pixels.
  EXPECT_TRUE(page->pictures[0].Contains(kPhotograph.Grown(-4, -4)));
  // Each ink must have just one layer, although two of every four lines share the dark one. The
  // palette's colors may lie slightly off the ink drawn: 30, 30, 190 comes out as 28, 28, 188.
  for (const Bgr ink : {Bgr{20, 20, 20}, Bgr{28, 28, 188}, Bgr{172, 60, 20}}) {
    const auto is_ink = [&](const LayerRecord& layer) { return PixelAt(layer.colorImage, 0, 0) == ink; };
    EXPECT_EQ(std::ranges::count_if(page->layers, is_ink), 1);
  }
  Image note({200, 200}, kBgr, {kDpi, kDpi}, kWhite);
  // The mark has 6 * 41 = 246 of 40,000 pixels, and so little text must still get a layer.
  FillBox(note, {3, 50, 8, 90}, {});
  EXPECT_EQ(SeparatePageLayers(ProfileOf(Mode::kPalette), note)->layers.size(), 2u);
}

TEST(LayerSeparation, DistantBlocksBecomeLayersOfTheirOwn) {
  Image page({800, 800}, kBgr, {140, 140}, 230);
  FillBox(page, {20, 20, 27, 27}, {0, 0, 100});
  FillBox(page, {772, 772, 779, 779}, {100, 0, 0});
  const auto separated = SeparatePageLayers(ProfileOf(Mode::kBlocks), page);
  EXPECT_EQ(separated->background, (Bgr{230, 230, 230}));
  ASSERT_EQ(separated->layers.size(), 2u);
  const LayerRecord& layer = separated->layers[1];
  // The mark spans 772 to 779, and its layer grows to whole blocks of 16 pixels, 768 to 783.
  EXPECT_EQ(layer.page_box(), (Rect{768, 768, 783, 783}));
  EXPECT_NEAR(PixelAt(layer.colorImage, 0, 0)[kBlue], 100, 2);
  // Building the color by runs must agree with the color found during separation.
  EXPECT_NEAR(PixelAt(*BuildBlockLayerColorByRuns(page, layer), 0, 3)[kBlue], 100, 2);
}

TEST(LayerSeparation, OverlappingPicturesAreDroppedOrTrimmed) {
  const Rect box{10, 10, 50, 50};
  // A box inside another, or equal to it, is dropped. If a box's full breadth lies within the
  // other, it is cut back to the other's edge: in the third case the right side goes from 50 to
  // 30. Boxes that overlap only at a corner both stay.
  const std::pair<Vector<Rect>, Vector<Rect>> cases[] = {
      {{box, box}, {box}},
      {{{20, 20, 30, 30}, box}, {box}},
      {{box, {30, 0, 90, 60}}, {{10, 10, 30, 50}, {30, 0, 90, 60}}},
      {{box, {20, 0, 40, 30}}, {box, {20, 0, 40, 10}}},
      {{box, {40, 40, 70, 70}}, {box, {40, 40, 70, 70}}},
  };
  // Taken by value, because the boxes are changed in place.
  for (auto [boxes, expected] : cases) {
    ResolvePictureOverlaps(boxes);
    EXPECT_EQ(boxes, expected);
  }
}

TEST(LayerSeparation, PaperOfASquareInchBecomesWhite) {
  // At 100 dpi the page covers four square inches and turns white. At 200 dpi it covers exactly
  // one, and its color stays.
  for (const int dpi : {100, 200}) {
    Image page({200, 200}, kBgr, {dpi, dpi});
    FillBox(page, page.bounds(), kPaper);
    BalancePaperWhite(page);
    EXPECT_EQ(PixelAt(page, 0, 0), (dpi == 100 ? Bgr{255, 255, 255} : kPaper));
  }
}

TEST(LayerSeparation, RateFollowsTheShareOfEdges) {
  // With 0.1 as the last argument, the rate is half the share of edges, or all of it when the flag
  // is set. With 10 it comes out higher, at 0.01.
  EXPECT_EQ(ComputeLayerRate(0.003, false, 10), 0.01);
  EXPECT_EQ(ComputeLayerRate(0.003, false, 0.1), 0.0015);
  EXPECT_EQ(ComputeLayerRate(0.003, true, 0.1), 0.003);
}

}  // namespace
}  // namespace yelm::test
