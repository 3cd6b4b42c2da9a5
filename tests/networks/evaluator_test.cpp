/*
 * Follows a glyph from pixels to class scores: a box is fitted into a square grid, the grid gives
 * a feature vector, and a network turns that into one score per class. The stages are checked
 * against hand-worked cells or a second way to the same result, such as a floating-point
 * evaluation read straight from the weights.
 */
#include "networks/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "imaging/geometry/measures.h"
#include "networks/network_tables.h"
#include "support/environment.h"
#include "support/pages.h"

namespace yelm {
namespace {

const NetworkTable& Characters() {
  test::InitLibrary();
  return **NetworkSlotTable();
}

GlyphGrid RandomGlyph(int seed) {
  const Image image = test::RandomImage({9, 11}, PixelFormat::kBitonal, seed);
  return NormalizeGlyph(image, image.bounds());
}

GlyphGrid TurnedClockwise(const GlyphGrid& glyph) {
  GlyphGrid turned{};
  for (int y = 0; y < kGridSide; ++y) {
    for (int x = 0; x < kGridSide; ++x) turned[y][x] = glyph[kGridSide - 1 - x][y];
  }
  return turned;
}

Rect InkOf(const GlyphGrid& glyph) {
  PointBox ink;
  for (int y = 0; y < kGridSide; ++y) {
    for (int x = 0; x < kGridSide; ++x) {
      if (glyph[y][x] == 255) AddPointToBox(ink, x, y);
    }
  }
  return ink.box;
}

// The fit scales the chosen side to 20 cells, 2 to 21, and turns the glyph a quarter clockwise. A
// box of 40 by 10 thus becomes 20 by 5 and stands upright in columns 10 to 14. Fitted by width it
// lies at the right instead, where the top of the box ends up; fitted by height it is cut to the
// 20 cells.
TEST(Glyph, IsFittedTurnedAndCentred) {
  const struct {
    Size box;
    GlyphFit fit;
    Rect ink;
  } kCases[] = {
      {{20, 20}, GlyphFit::kLargerSide, {2, 2, 21, 21}}, {{40, 10}, GlyphFit::kLargerSide, {10, 2, 14, 21}},
      {{10, 40}, GlyphFit::kLargerSide, {2, 9, 21, 13}}, {{1, 1}, GlyphFit::kLargerSide, {2, 2, 21, 21}},
      {{7, 7}, GlyphFit::kLargerSide, {2, 2, 21, 21}},   {{3100, 3100}, GlyphFit::kLargerSide, {2, 2, 21, 21}},
      {{40, 10}, GlyphFit::kWidth, {17, 2, 21, 21}},     {{40, 10}, GlyphFit::kHeight, {2, 2, 21, 21}}};
  for (const auto& [size, fit, ink] : kCases) {
    const Image black(size, PixelFormat::kBitonal, {});
    // The box reaches 5 pixels past the image on each side, and that margin must not shrink the
    // ink.
    EXPECT_EQ(InkOf(NormalizeBitonalGlyph(black, black.bounds().Grown(5, 5), fit)), ink) << size.width;
  }

  Image grey({40, 40}, PixelFormat::kGray, {});
  grey.row(0)[0] = 200;
  grey.row(39)[1] = 100;
  const GlyphGrid glyph = NormalizeGlyph(grey, grey.bounds());
  // Two by two pixels make one cell: 200 / 4 = 50 and 100 / 4 = 25. The top left pixel comes out
  // at the top right, the bottom left one at the top left.
  EXPECT_EQ(glyph[2][21], 50);
  EXPECT_EQ(glyph[2][2], 25);
}

TEST(Glyph, ShiftsByOneCell) {
  GlyphGrid glyph{};
  glyph[5][7] = 255;
  // Entry 0 stays in place, 1 to 8 are the eight neighbours, and 9, beyond them, must leave the
  // glyph alone.
  const PixelPoint kMoved[] = {{7, 5}, {6, 5}, {8, 5}, {7, 4}, {7, 6}, {6, 4}, {8, 4}, {6, 6}, {8, 6}, {7, 5}};
  for (int direction = 0; direction < Count(kMoved); ++direction) {
    const auto [x, y] = kMoved[direction];
    EXPECT_EQ(InkOf(ShiftGlyph(glyph, direction)), (Rect{x, y, x, y}));
  }
}

TEST(Features, TurnWithTheGlyph) {
  const RecognitionNetwork& preprocessing = Characters()[kPreprocessingSlot];
  const FeatureVector turned = RotateFeatureGrid(ExtractFeatures(RandomGlyph(1), preprocessing));
  const FeatureVector expected = ExtractFeatures(TurnedClockwise(RandomGlyph(1)), preprocessing);
  // Negating a sum that was rounded down costs one unit.
  for (int i = 0; i < kNetworkInputs; ++i) EXPECT_NEAR(turned[i], expected[i], 1) << i;
}

TEST(Evaluator, AgreesWithTheDefinitionInFloatingPoint) {
  const RecognitionNetwork& network = Characters()[kGenericSlot];
  for (int seed = 1; seed <= 20; ++seed) {
    const FeatureVector features = ExtractFeatures(RandomGlyph(seed), Characters()[kPreprocessingSlot]);
    std::vector<double> nodes(features.begin(), features.end());
    nodes.resize(network.header.node_count);
    for (const NetworkLayer& layer : std::span(network.layers).first(network.layer_count)) {
      std::vector<int16_t> weights(layer.input_count + 1);
      for (int k = 0; k < layer.output_count; ++k) {
        // An output node has its bias first and then one weight per input. Offsets count 16-bit
        // words, hence the factor 2.
        std::memcpy(weights.data(), network.weights + 2 * (layer.weight_offset + k * weights.size()),
                    2 * weights.size());
        double sum = std::ldexp(weights[0], layer.input_shift);
        for (int i = 0; i < layer.input_count; ++i) {
          // Inputs form a block cut out of wider rows: with a row length of 3 and a stride of 10,
          // input 4 is node input_start + 11.
          sum += weights[i + 1] *
                 nodes[layer.input_start + i / layer.row_length * layer.row_stride + i % layer.row_length];
        }
        // The net input is rounded down to a 256th and the sigmoid to a 4096th, so a net input of
        // 0 gives 2048. Without the same two roundings the scores could not be compared for
        // equality.
        const double net_input = std::floor(std::ldexp(sum, 8 - layer.weight_shift - layer.input_shift)) / 256;
        nodes[layer.output_start + k] = std::round(4096 / (1 + std::exp(-net_input)));
      }
    }
    const ClassScores scores = EvaluateNetworkLayers(features, network);
    for (int i = 0; i < Count(scores.classes); ++i)
      ASSERT_EQ(scores.values[i], nodes[network.header.first_output + i] / 4096);
  }
}

TEST(Evaluator, AveragesVariantsOfTheSelectedSlots) {
  const NetworkTable& table = **PrepareOrientationNetworks();
  const GlyphGrid glyph = RandomGlyph(3);
  const FeatureVector features = ExtractFeatures(glyph, table[kPreprocessingSlot]);
  const ClassScores plain = EvaluateNetworkLayers(features, table[2]);
  const ClassScores turned = EvaluateNetworkLayers(RotateFeatureGrid(features), table[2]);

  const NetworkScores scores =
      EvaluateNetworks(glyph, table, ~SlotBit(3), {Variants::Kind::kTurnsAndScores, 2}, /*tagged_only=*/true);
  for (int i = 0; i < 4; ++i) {
    // Turning the glyph moves the four classes on by one, so class 3 is averaged with class 0 of
    // the turned scores.
    EXPECT_EQ(scores[2].values[i], (plain.values[i] + turned.values[(i + 1) % 4]) / 2);
    EXPECT_EQ(scores[1].values[i] + scores[3].values[i], 0);
  }
  EXPECT_TRUE(scores[7].classes.empty());
  // A negative count has to act as no variants at all.
  EXPECT_EQ(EvaluateNetwork(glyph, table, 2, {.count = INT_MIN}).values, plain.values);
}

}  // namespace
}  // namespace yelm
