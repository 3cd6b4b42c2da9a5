/*
 * Draws on blank or random images and compares the outcome with art strings or with per-pixel
 * predicates. Drawn gives each callback a white page and reduces the result to two levels, so one
 * picture can serve several pixel formats. Where exact edges are not fixed, the expectation comes
 * from the geometry functions instead. The test with extreme coordinates checks no pixels: it
 * passes if the calls return.
 */
#include <cmath>

#include "imaging/drawing/fills.h"
#include "imaging/drawing/outlines.h"
#include "imaging/drawing/pasting.h"
#include "imaging/geometry/tetragon.h"
#include "per_pixel.h"

namespace yelm::test {
namespace {

using Art = std::vector<std::string>;

// Shows what `draw` blackens.
Art Drawn(Size size, PixelFormat format, const std::function<void(MutableImageView)>& draw) {
  // The page starts white because the callers draw with the default colour, which shows up as
  // black in their art.
  Image image(size, format, {300, 300}, kWhite);
  draw(image);
  return ToArt(InFormat(image, PixelFormat::kBitonal));
}

TEST(Drawing, PaintsTheSameShapesInEveryFormat) {
  for (const PixelFormat format : kAllFormats) {
    EXPECT_EQ(Drawn({14, 5}, format,
                    [](MutableImageView image) {
                      // Shapes may leave the 14 by 5 page. The disc loses its column -1, the
                      // rectangle from column 20 on must leave no trace, and the segment starts at
                      // row 5, one below the last row.
                      FillDisc(image, {1, 2}, 5, {});
                      FillRect(image, {20, 0, 30, 4}, {});
                      DrawRectOutline(image, {5, 0, 8, 3}, {});
                      DrawSegment(image, {13, 5}, {10, 0}, {});
                    }),
              (Art{".#...####.#...", "####.#..#.#...", "####.#..#..#..", "####.####..#..", ".#..........#."}));
    EXPECT_EQ(Drawn({18, 1}, format,
                    [](MutableImageView image) {
                      // The pattern repeats after 12 columns: the dot at column 4 returns at 16,
                      // with a dash of five from 8 to 12 between them.
                      DrawLineAlongX(image, 0, 0, {9, 12, true}, {});
                    }),
              Art{"#...#...#####...#."});
  }
}

TEST(Drawing, FillsOutsideATetragonAndJustInsideIt) {
  const auto fill = [](MutableImageView image) { FillOutsideTetragon(image, ImageCorners(image.size()), {}); };
  EXPECT_EQ(Drawn({9, 3}, PixelFormat::kBgr, fill), (Art{"#########", "##.....##", "#########"}));
  // The tetragon spans the image itself, yet a margin is still blackened. In a bitonal image the
  // right margin is three columns wide instead of two.
  EXPECT_EQ(Drawn({9, 3}, PixelFormat::kBitonal, fill), (Art{"#########", "##....###", "#########"}));

  // The two pages lean in opposite directions, so each side is met with both signs of slope.
  for (const Tetragon& page :
       {Tetragon{{30, 10}, {110, 30}, {10, 90}, {90, 110}}, {{10, 30}, {90, 10}, {30, 110}, {110, 90}}}) {
    Image image({120, 120}, PixelFormat::kGray, {300, 300}, kWhite);
    FillOutsideTetragon(image, page, {});
    const Tetragon core = SetTetragonShrunk(page, 5, 200);
    // Pixels outside the page must be black and those in the core, 5 pixels further in, white. The
    // band between is compared with itself, so either colour passes there.
    EXPECT_TRUE(HasSamples(image, image.size(), [&](int x, int y, int c) -> int {
      if (!IsPointInTetragon(page, x, y)) return kBlack;
      return IsPointInTetragon(core, x, y) ? kWhite : SampleAt(image, x, y, c);
    }));
  }
}

TEST(Drawing, StretchesAMaskAndAddsBoundedNoise) {
  const Image mask = FromArt({"#.", ".#"});
  // Colour goes where the mask is white. Five rows do not divide evenly by two, so the upper mask
  // row gets two and the lower one three.
  EXPECT_EQ(Drawn({4, 5}, PixelFormat::kGray, [&](MutableImageView image) { PaintMaskWithColor(image, mask, {}); }),
            (Art{"..##", "..##", "##..", "##..", "##.."}));

  Image image({500, 1}, PixelFormat::kGray, {300, 300});
  FillRectWithNoise(image, image.bounds(), {253}, {4});
  const auto [darkest, brightest] = std::minmax_element(image.row(0), image.row(0) + 500);
  // Noise of up to 4 around 253 spans 249 to 257, and the top is cut to 255 instead of wrapping.
  // The unary plus turns bytes into ints for the comparison.
  EXPECT_EQ(std::pair(+*darkest, +*brightest), std::pair(249, 255));
}

TEST(Drawing, SurvivesWildCoordinates) {
  ForEachRandomImage(kAllFormats, [](ImageView source) {
    Image image = CopyImageRecord(source);
    // These cover a collapsed shape, corners close to the int limit, values far beyond it and a
    // coordinate that compares false with everything.
    for (const double far : {0.0, 40.0, -40.0, 2.147e9, 1e300, std::nan("")}) {
      const Tetragon outline{{-far, 1}, {far, -far}, {3, far}, {far, 5}};
      const TetragonSides sides = ComputeSidesFromCorners(outline);
      FillTetragon(image, outline, {});
      FillPolygon(image, outline, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {});
      FillOutsideTetragon(image, outline, {});
      DrawTetragon(image, OutlineStyle::kPreview, {outline, outline});
      DrawTetragon(image, OutlineStyle::kDetection, {outline, outline, &sides});
    }
    // Adding half the diameter to this centre exceeds an int, as does subtracting the radius from
    // the next one.
    FillDisc(image, {INT_MAX, -5}, INT_MAX, {}, {9, 9, 9});
    DrawCircle(image, {INT_MIN, 0}, 50, {}, true);
    for (const Size size : {Size{3, 3}, {900, 1}})
      PaintMaskWithColor(image, RandomImage(size, PixelFormat::kBitonal), {});
  });
}

TEST(Pasting, ChangesOnlyThePixelsBelow) {
  ForEachRandomImage(kAllFormats, [](ImageView image) {
    const Image before = RandomImage({90, 270}, image.format(), 2);
    Image target = CopyImageRecord(before);
    // A negative offset and one whose sum with the height overflows are refused. The final
    // comparison covers the whole target, so traces they left outside the pasted area would show.
    EXPECT_EQ(PasteImage(image, target, -1, 0), kInvalidParameter);
    EXPECT_EQ(PasteImage(image, target, 0, INT_MAX), kInvalidParameter);
    EXPECT_EQ(PasteImage(image, target, 3, 2), kOk);
    EXPECT_TRUE(HasSamples(target, target.size(), [&](int x, int y, int c) {
      return image.bounds().Contains(x - 3, y - 2) ? SampleAt(image, x - 3, y - 2, c) : SampleAt(before, x, y, c);
    }));
  });
}

}  // namespace
}  // namespace yelm::test
