/*
 * Scores glyph grids with small layered networks, using integers up to the final scores. Nine
 * overlapping windows are filtered into a feature vector, which becomes the first nodes of a
 * network; its layers then run in order, each reading nodes and writing others. The public
 * functions choose the slots and hand them over as pointers to zeroed scores, which are summed
 * over the views of the glyph and then divided. Networks must have passed the checks of the
 * loader, because the loops here index nodes and weights without testing.
 */
#include "networks/evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/arithmetic.h"

namespace yelm {
namespace {

constexpr int kNodeOne = 4096;        // the node value that stands for 1
constexpr int kNetInputPlaces = 8;    // binary places of the logistic function's argument
constexpr int kLogisticReach = 4096;  // the function is flat beyond plus and minus 16
constexpr int kLinearExtraShift = 2;  // lets a cell of 255 count as 64
constexpr int kDirections = 4;
constexpr int kHalfFeatures = kWindowFeatures / 2;

// The power series of exp, because std::exp is not constexpr.
constexpr double Exponential(double x) {
  double sum = 1;
  double term = 1;
  for (int n = 1; n < 12; ++n) sum += term *= x / n;
  return sum;
}

// Entry x + 4096 holds the value for argument x / 256. One loop fills both halves, since the
// values for x and -x add up to 1: an argument of 256 gives 2994, and one of -256 gives 4096 -
// 2994 = 1102. The last step, x = 4096, has only a negative entry.
constexpr auto LogisticTable = [] {
  std::array<int16_t, 2 * kLogisticReach> table{};
  const double step = Exponential(-1.0 / (1 << kNetInputPlaces));
  double decay = 1;
  for (int x = 0; x <= kLogisticReach; ++x, decay *= step) {
    const int value = RoundToInt(kNodeOne / (1 + decay));
    if (x < kLogisticReach) table[kLogisticReach + x] = static_cast<int16_t>(value);
    table[kLogisticReach - x] = static_cast<int16_t>(kNodeOne - value);
  }
  return table;
}();

inline int16_t Logistic(int32_t net_input) {
  return LogisticTable[std::clamp(net_input, -kLogisticReach, kLogisticReach - 1) + kLogisticReach];
}

// Copied bytewise because the weights lie wherever the blob puts them, which need not be an even
// address.
inline int16_t WeightAt(const uint8_t* weights, ptrdiff_t index) {
  int16_t weight;
  std::memcpy(&weight, weights + index * sizeof weight, sizeof weight);
  return weight;
}

inline const uint8_t* WeightsFrom(const uint8_t* weights, ptrdiff_t index) { return weights + index * sizeof(int16_t); }

// Unsigned, so that the sums of a careless user network wrap instead of overflowing.
[[gnu::always_inline]] inline int32_t DotProductShifted(const int16_t* inputs, const uint8_t* weights, int length,
                                                        int32_t bias, int shift) {
  uint32_t sum = 0;
#pragma GCC unroll 1  // unrolled first, short sums are not vectorised
  for (int i = 0; i < length; ++i) sum += static_cast<uint32_t>(inputs[i] * WeightAt(weights, i));
  // The sum becomes signed again before the shift, so negative sums keep their sign and round
  // down.
  return static_cast<int32_t>(sum + static_cast<uint32_t>(bias)) >> shift;
}

[[gnu::always_inline]] inline void EvaluateNodes(const int16_t* inputs, int input_count, const NetworkLayer& layer,
                                                 const uint8_t* weights, int16_t* outputs) {
  // The bias is the weight of a constant input of 1, written in the same scale as the other
  // inputs. The cap matters for a shift of 15, where 32768 would not fit into 16 bits.
  const int bias_input = std::min(1 << layer.input_shift, int{INT16_MAX});
  // Products have the binary places of weight and input together; the shift leaves 8 for the
  // logistic table. Shifts of 10 and 12 give 14. The loader demands a sum of at least 8, so this
  // is not negative.
  const int shift = layer.weight_shift + layer.input_shift - kNetInputPlaces;
  // Each output owns input_count + 1 weights in a row, the bias first.
  for (int k = 0; k < layer.output_count; ++k, weights = WeightsFrom(weights, input_count + 1)) {
    const int32_t bias = bias_input * WeightAt(weights, 0);
    outputs[k] = Logistic(DotProductShifted(inputs, WeightsFrom(weights, 1), input_count, bias, shift));
  }
}

// The sizes of the built-in layers get loops of a known length, which are much faster.
YELM_VECTORISED void EvaluateLayerNodes(const int16_t* inputs, const NetworkLayer& layer, const uint8_t* weights,
                                        int16_t* outputs) {
  switch (layer.input_count) {
    case 16:
      return EvaluateNodes(inputs, 16, layer, weights, outputs);
    case 60:
      return EvaluateNodes(inputs, 60, layer, weights, outputs);
    case 80:
      return EvaluateNodes(inputs, 80, layer, weights, outputs);
    default:
      return EvaluateNodes(inputs, layer.input_count, layer, weights, outputs);
  }
}

// Applies the filters of the preprocessing network's first layer to one window. They are linear:
// there is no bias weight and no logistic function, so the weights of consecutive filters are
// exactly one window apart.
YELM_VECTORISED void FilterWindow(const GlyphGrid& glyph, PixelPoint corner, const RecognitionNetwork& preprocessing,
                                  int16_t* features) {
  std::array<uint8_t, kNetworkInputs> window;
  for (int y = 0; y < kWindowSide; ++y) {
    std::memcpy(&window[y * kWindowSide], &glyph[corner.y + y][corner.x], kWindowSide);
  }
  // Widened to 16 bits, the type in which the dot product takes its inputs.
  std::array<int16_t, kNetworkInputs> cells;
  std::copy(window.begin(), window.end(), cells.begin());

  const NetworkLayer& layer = preprocessing.layers[0];
  const int shift = layer.weight_shift + layer.input_shift + kLinearExtraShift;
  for (int k = 0; k < kWindowFeatures; ++k) {
    const uint8_t* weights = WeightsFrom(preprocessing.weights, layer.weight_offset + k * kNetworkInputs);
    features[k] = static_cast<int16_t>(DotProductShifted(cells.data(), weights, kNetworkInputs, 0, shift));
  }
}

void CopyEightShorts(const int16_t* source, int16_t* target) { std::copy_n(source, kHalfFeatures, target); }

// Half a turn negates the features whose filters are odd.
void CopyEightShortsMirrored(const int16_t* source, int16_t* target) {
  constexpr int kSigns[kHalfFeatures] = {-1, -1, 1, 1, -1, -1, 1, 1};
  for (int i = 0; i < kHalfFeatures; ++i) target[i] = static_cast<int16_t>(kSigns[i] * source[i]);
}

void RotateFourScores(ClassScores& scores, int turns) {
  const auto first = scores.values.begin();
  // One turn makes scores a, b, c, d into b, c, d, a. Only the first four classes move, so this
  // suits networks whose first four classes are the directions.
  std::rotate(first, first + turns % kDirections, first + kDirections);
}

// Calls visit(features, turns), with the quarter turns by which the scores are to be turned back.
template <typename Visit>
void ForEachVariant(const GlyphGrid& glyph, const NetworkTable& table, Variants variants, Visit visit) {
  const RecognitionNetwork& preprocessing = table[kPreprocessingSlot];
  FeatureVector features = ExtractFeatures(glyph, preprocessing);
  visit(features, 0);
  for (int variant = 1; variant < variants.count; ++variant) {
    // Shifts start from the original glyph each time and need new features. Turns build on the
    // previous view and only rearrange features, without running the filters again; after four
    // turns the first view returns.
    features = variants.kind == Variants::Kind::kShifts ? ExtractFeatures(ShiftGlyph(glyph, variant), preprocessing)
                                                        : RotateFeatureGrid(features);
    visit(features, variants.kind == Variants::Kind::kTurnsAndScores ? variant : 0);
  }
}

// Scores every network whose entry in `means` is not null.
void AverageOverVariants(const GlyphGrid& glyph, const NetworkTable& table, Variants variants,
                         const std::array<ClassScores*, kNetworkSlots>& means) {
  // At least one view is needed for the division below.
  variants.count = std::clamp(variants.count, 1, Variants::kMaxCount);
  ForEachVariant(glyph, table, variants, [&](const FeatureVector& features, int turns) {
    for (int slot = 0; slot < kNetworkSlots; ++slot) {
      if (means[slot] == nullptr) continue;
      // The features of a view are extracted once and shared by all wanted slots.
      ClassScores variant = EvaluateNetworkLayers(features, table[slot]);
      RotateFourScores(variant, turns);
      for (int i = 0; i < Count(variant.classes); ++i) means[slot]->values[i] += variant.values[i];
    }
  });
  for (ClassScores* mean : means) {
    if (mean == nullptr) continue;
    for (double& score : mean->scores()) score /= variants.count;
  }
}

bool CanScore(const NetworkTable& table, int slot) {
  // The preprocessing slot holds filters rather than a classifier, so it cannot be scored.
  return slot > kPreprocessingSlot && slot < kNetworkSlots && table[slot].loaded();
}

}  // namespace

FeatureVector ExtractFeatures(const GlyphGrid& glyph, const RecognitionNetwork& preprocessing) {
  constexpr int kStep = kWindowSide / 2;
  FeatureVector features;
  for (int window = 0; window < Square(kWindowsAcross); ++window) {
    // Corners lie at 0, 6 and 12, so the last window ends at the grid's edge. Window 5, for
    // example, starts at x = 12, y = 6.
    const PixelPoint corner{window % kWindowsAcross * kStep, window / kWindowsAcross * kStep};
    FilterWindow(glyph, corner, preprocessing, &features[window * kWindowFeatures]);
  }
  return features;
}

FeatureVector RotateFeatureGrid(const FeatureVector& features) {
  FeatureVector turned;
  for (int row = 0; row < kWindowsAcross; ++row) {
    for (int column = 0; column < kWindowsAcross; ++column) {
      // A clockwise turn brings the bottom left window to the top left: row 0, column 0 reads from
      // row 2, column 0.
      const int16_t* source = &features[((kWindowsAcross - 1 - column) * kWindowsAcross + row) * kWindowFeatures];
      int16_t* target = &turned[(row * kWindowsAcross + column) * kWindowFeatures];
      // Within a window the halves change places, which relies on filter k + 8 being filter k
      // turned by a quarter. The half that comes round to the first filters has then made half a
      // turn, hence the signs.
      CopyEightShortsMirrored(source + kHalfFeatures, target);
      CopyEightShorts(source, target + kHalfFeatures);
    }
  }
  return turned;
}

ClassScores EvaluateNetworkLayers(const FeatureVector& features, const RecognitionNetwork& network) {
  std::array<int16_t, kMaxNetworkNodes> nodes;
  std::array<int16_t, kMaxNetworkNodes> inputs;
  std::copy(features.begin(), features.end(), nodes.begin());
  // The array starts uninitialised, and a layer may read nodes that no earlier layer has written.
  std::fill(nodes.begin() + kNetworkInputs, nodes.begin() + network.header.node_count, 0);

  for (const NetworkLayer& layer : std::span(network.layers).first(network.layer_count)) {
    for (int row = 0; row < layer.row_count; ++row) {
      // Gathers rows of nodes that lie apart into one dense run. With 3 rows of 16 and a stride of
      // 48, a layer starting at node 0 reads nodes 0-15, 48-63 and 96-111, the first column of
      // windows. The copy also keeps the inputs intact while outputs are written.
      const int16_t* source = &nodes[layer.input_start + row * layer.row_stride];
      std::copy_n(source, layer.row_length, &inputs[row * layer.row_length]);
    }
    EvaluateLayerNodes(inputs.data(), layer, WeightsFrom(network.weights, layer.weight_offset),
                       &nodes[layer.output_start]);
  }

  ClassScores result{network.classes};
  const int16_t* outputs = &nodes[network.header.first_output];
  // As many outputs are read as there are classes; the loader has made the two numbers equal for
  // logistic networks.
  for (int i = 0; i < Count(result.classes); ++i) result.values[i] = outputs[i] / double{kNodeOne};
  return result;
}

NetworkScores EvaluateNetworks(const GlyphGrid& glyph, const NetworkTable& table, uint32_t slot_mask, Variants variants,
                               bool tagged_only) {
  NetworkScores scores;
  std::array<ClassScores*, kNetworkSlots> wanted{};
  for (int slot = 0; slot < kNetworkSlots; ++slot) {
    if (!CanScore(table, slot)) continue;
    scores[slot].classes = table[slot].classes;
    // The pointers lead into `scores`, so the averaging fills the result in place. Loaded slots
    // that are not wanted keep their zeros.
    if ((slot_mask & SlotBit(slot)) != 0 && (table[slot].tagged || !tagged_only)) wanted[slot] = &scores[slot];
  }
  AverageOverVariants(glyph, table, variants, wanted);
  return scores;
}

ClassScores EvaluateNetwork(const GlyphGrid& glyph, const NetworkTable& table, int slot, Variants variants) {
  if (!CanScore(table, slot)) return {};
  ClassScores scores{table[slot].classes};
  std::array<ClassScores*, kNetworkSlots> wanted{};
  wanted[slot] = &scores;
  AverageOverVariants(glyph, table, variants, wanted);
  return scores;
}

}  // namespace yelm
