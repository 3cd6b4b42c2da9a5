/*
 * Checks operations that decide each bitonal pixel from its surroundings: 3x3 growing and
 * shrinking, removal of specks, and smoothing of edges. Morphology is first compared with a rule
 * counted pixel by pixel on random images. The rest goes mostly through ExpectAnywhere, which runs
 * an operation on a small drawing at eight bit offsets, so that code working on whole bytes must
 * give the same answer at each. A last test runs several of the operations on images smaller than
 * their surroundings.
 */
#include <gtest/gtest.h>

#include "imaging/bitonal/despeckle.h"
#include "imaging/bitonal/edge_smoothing.h"
#include "imaging/bitonal/morphology.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

using Art = std::vector<std::string>;
using Operation = void (*)(MutableImageView);

TEST(Morphology, MatchesThePixelRules) {
  for (const int width : {1, 8, 13, 70}) {
    const Image source = test::RandomImage({width, 40}, PixelFormat::kBitonal, width);
    Image dilated = CopyImageRecord(source);
    DilateBitonal3x3(dilated);
    Image eroded = CopyImageRecord(source);
    ErodeBitonal3x3(eroded);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rect around = Rect{x, y, x, y}.Grown(1, 1).ClippedTo(source.bounds());
        // Only rows 1 to 38 of the 40 pass their black on. A pixel in the first or last row is
        // therefore black afterwards only if one of its neighbours in the next row inward was.
        ASSERT_EQ(IsBlack(dilated.row(y), x), test::CountDarkPixels(source, around.ClippedTo({0, 1, width, 38})) > 0);
        // Between their corners the first and last rows keep their pixels. Elsewhere a pixel stays
        // black if its whole neighbourhood inside the image is black, so missing neighbours at the
        // edge do not count against it.
        const bool spared = (y == 0 || y == 39) && x > 0 && x < width - 1;
        ASSERT_EQ(IsBlack(eroded.row(y), x),
                  spared ? IsBlack(source.row(y), x) : test::CountDarkPixels(source, around) == around.area());
      }
    }
  }
}

// The art is tried at every position within a byte, with white around it.
void ExpectAnywhere(Operation operation, const Art& before, const Art& after) {
  // The indents 3 to 10 cover all eight positions in a byte. The margins keep the drawing clear of
  // the image edges, where other rules hold.
  for (int indent = 3; indent < 11; ++indent) {
    const auto placed = [&](Art art) {
      for (std::string& row : art) row = std::string(indent, '.') + row + std::string(10, '.');
      const std::string blank(art[0].size(), '.');
      art.insert(art.begin(), 4, blank);
      art.insert(art.end(), 4, blank);
      return art;
    };
    Image image = test::FromArt(placed(before));
    operation(image);
    EXPECT_EQ(test::ToArt(image), placed(after));
  }
}

TEST(Morphology, ThickeningAndOpening) {
  // White pixels above or below black ones are filled, but a gap of one row between two black
  // pixels stays open: in the third row only the left pixel turns black. The source is a copy, so
  // that new black does not spread further.
  ExpectAnywhere([](MutableImageView image) { ThickenBitonalVertically(CopyImageRecord(image), image); },
                 {"..", ".#", "..", "##", ".."}, {".#", ".#", "#.", "##", "##"});
  ExpectAnywhere(
      [](MutableImageView image) { ASSERT_EQ(ApplyMorphologyInRect(image, image, image.bounds(), {}, false), kOk); },
      {"###..", "#####", "###.."}, {"###..", "###..", "###.."});
  ExpectAnywhere(
      [](MutableImageView image) {
        // The drawing starts at row 4, below four blank rows, so a rectangle ending at row 5
        // shrinks its first two rows and leaves the third alone. The right edge, 99, lies outside
        // the image and must be clipped.
        ErodeBitonal3x3InRect(image, {0, 0, 99, 5});
      },
      {"###", "###", "###"}, {"...", ".#.", "###"});
}

// Size and connectivity are template arguments so that each variant fits the plain function
// pointer Operation.
template <int kSize, Connectivity kConnectivity>
void Despeckle(MutableImageView image) {
  ASSERT_EQ(DespeckleBitonal(image, kSize, kConnectivity), kOk);
}

TEST(Despeckle, RemovesOnlyWhatIsSmallEnough) {
  using enum Connectivity;
  // With diagonals counted, the pair on the right is one component of two pixels and stays;
  // without them, in the next case, both pixels are specks.
  ExpectAnywhere(Despeckle<1, kEight>, {"#..#.", "....#"}, {"...#.", "....#"});
  ExpectAnywhere(Despeckle<1, kFour>, {"#.", ".#"}, {"..", ".."});
  // The size limits the extent in each direction and not the number of pixels: a 2 by 2 block
  // goes, while blocks of 3 by 2 and 2 by 3 stay.
  for (const Operation operation : {Despeckle<2, kEight>, Despeckle<2, kFour>}) {
    ExpectAnywhere(operation, {"##..###..##", "##..###..##", ".........##"},
                   {"....###..##", "....###..##", ".........##"});
  }
  // A block of nine pixels goes at size 3, yet a line of four stays, because it is longer than 3.
  ExpectAnywhere(Despeckle<3, kEight>, {"###.####", "###.....", "###....."}, {"....####", "........", "........"});
}

TEST(Despeckle, CountsByTile) {
  Image image({100, 64}, PixelFormat::kBitonal, {}, kWhite);
  SetBlack(image.row(40), 70);
  Vector<PointBox> tiles(30);
  EXPECT_EQ(FillBitonalDefectsByTile(image, Connectivity::kEight, tiles, 32, 10), 1);
  // Tiles are 32 pixels square with 10 to a row, so the pixel at (70, 40) belongs to 40 / 32 * 10
  // + 70 / 32 = 12.
  EXPECT_EQ(tiles[12].box, (Rect{70, 40, 70, 40}));
}

TEST(EdgeSmoothing, FillsNotchesAndShavesBumps) {
  const Art block(5, "#####");
  for (const Operation operation : {SmoothBitonalImageA, SmoothBitonalImageB}) {
    ExpectAnywhere(operation, {"##.##", "#####", ".###.", "#####", "##.##"}, block);
  }
  // A and B part ways here: a gap with black directly above it is filled by A and left open by B.
  const Art roofed = {"..#..", "##.##", "#####", "#####"};
  ExpectAnywhere(SmoothBitonalImageB, roofed, roofed);
  ExpectAnywhere(SmoothBitonalImageA, roofed, {"..#..", "#####", "#####", "#####"});
  ExpectAnywhere(SmoothBitonalImageC, {"..#..", ".###.", "#####", ".###.", "..#.."},
                 {".....", ".###.", ".###.", ".###.", "....."});
  ExpectAnywhere(FillTwoPixelNotches, {"##..##", "######"}, {"######", "######"});
  ExpectAnywhere(RemoveTwoPixelBumps, {"..##..", "######"}, {"......", "######"});
}

// Results are not compared. The calls only have to return on heights of 1 to 7, and Despeckle
// still asserts kOk.
TEST(LocalRules, StayInsideTinyImages) {
  for (const Operation operation : {SmoothBitonalImageA, SmoothBitonalImageC, Despeckle<1, Connectivity::kFour>,
                                    Despeckle<2, Connectivity::kEight>, Despeckle<2, Connectivity::kFour>}) {
    for (const int width : {1, 8, 9, 32}) {
      for (int height = 1; height < 8; ++height) operation(test::RandomImage({width, height}, PixelFormat::kBitonal));
    }
  }
}

}  // namespace
}  // namespace yelm
