/*
 * Trains a small layered network on labelled glyph features and returns it as a blob of 16-bit
 * weights. Each step draws a batch, turns it if the curriculum says so, runs it forward, measures
 * the errors at the outputs, passes them back and moves the weights by Adam. The layers share one
 * matrix of nodes and one of errors, and each layer's layout says which columns it reads and
 * writes. Training is in floating point with tanh nodes; only at the end are the weights converted
 * for logistic nodes and rounded to fixed point.
 */
#include "learner.h"

#include <Eigen/Core>
#include <stdexcept>

#include "chance.h"
#include "core/arithmetic.h"

namespace yelm::train {
namespace {

using Matrix = Eigen::MatrixXf;

constexpr int kBatch = 192;
constexpr int kLocalNodes = 20;
constexpr int kWideNodes = 60;
constexpr int kFeatureShift = 10;
constexpr int kNodeShift = 12;
constexpr float kInputScale = 3;  // gives the features a spread near 1
constexpr float kPeakRate = 0.005F;
constexpr float kWeightDecay = 0.002F;

// Nine layers for the windows, four for their blocks of two by two, and one or two for the whole glyph.
std::vector<NetworkLayer> LayersOf(const Curriculum& curriculum) {
  std::vector<NetworkLayer> layers;
  int next_node = kNetworkInputs;
  int next_weight = 0;
  // Nodes are numbered on from the network's inputs, and each layer takes the next free ones, so a
  // layer reads only what earlier layers wrote. The extra weight for each output is its bias.
  const auto add = [&](int start, int rows, int stride, int length, int outputs) {
    const int input_shift = start < kNetworkInputs ? kFeatureShift : kNodeShift;
    layers.push_back({start, rows * length, rows, stride, length, next_node, outputs, next_weight, 0, input_shift});
    next_node += outputs;
    next_weight += (rows * length + 1) * outputs;
  };
  // Reads the nodes added last, so the order of these calls decides what is connected.
  const auto add_full = [&](int inputs, int outputs) { add(next_node - inputs, 1, inputs, inputs, outputs); };
  for (int window = 0; window < Square(kWindowsAcross); ++window) {
    add(window * kWindowFeatures, 1, kWindowFeatures, kWindowFeatures, kLocalNodes);
  }
  // These are the top left windows of the blocks in a grid of three by three. Corner 4 reads nodes
  // 80 to 119 for windows 4 and 5, then, 60 nodes further on, 140 to 179 for windows 7 and 8.
  for (const int corner : {0, 1, 3, 4}) {
    add(kNetworkInputs + corner * kLocalNodes, 2, kWindowsAcross * kLocalNodes, 2 * kLocalNodes, kLocalNodes);
  }
  if (curriculum.has_wide_layer) add_full(4 * kLocalNodes, kWideNodes);
  add_full(curriculum.has_wide_layer ? kWideNodes : 4 * kLocalNodes, Count(curriculum.classes));
  return layers;
}

// Values that are learnt by Adam, with decoupled decay.
struct Parameters {
  // The other matrices start as copies of the zeroed value, so value must stay declared before
  // them.
  Parameters(int rows, int columns) : value(Matrix::Zero(rows, columns)), gradient(value), mean(value), power(value) {}

  void Step(float rate, float decay) {
    mean += 0.1F * (gradient - mean);
    power += 0.005F * (gradient.cwiseAbs2() - power);
    // The small term under the root keeps a weight that has had no gradient from dividing by zero.
    // The decay stands outside Adam's quotient, so the size of the gradients does not change it.
    value.array() -= rate * (mean.array() * (power.array() + 1e-8F).rsqrt() + decay * value.array());
  }

  Matrix value;
  Matrix gradient;
  Matrix mean;
  Matrix power;
};

struct Layer {
  explicit Layer(const NetworkLayer& layout)
      : shape(layout), weights(shape.input_count, shape.output_count), bias(1, shape.output_count) {}

  // A layer's inputs may lie in several separate runs of columns. Run number `row` belongs to the
  // slice of weights that ForRow gives for the same number.
  auto Inputs(Matrix& nodes, int row) const {
    return nodes.middleCols(shape.input_start + row * shape.row_stride, shape.row_length);
  }
  auto Outputs(Matrix& nodes) const { return nodes.middleCols(shape.output_start, shape.output_count); }
  auto ForRow(Matrix& matrix, int row) const { return matrix.middleRows(row * shape.row_length, shape.row_length); }
  bool reads_features() const { return shape.input_start < kNetworkInputs; }

  NetworkLayer shape;
  Parameters weights;  // a row for each input
  Parameters bias;
};

// Hidden nodes are learnt as hyperbolic tangents, which converge far better than logistics and convert to them exactly.
class Model {
 public:
  Model(const Curriculum& curriculum, Random& random) : classes_(curriculum.classes) {
    for (const NetworkLayer& shape : LayersOf(curriculum)) {
      // A uniform draw within this reach has a variance of 1 / input_count, so inputs with a
      // spread near 1 give sums with a spread near 1.
      const double reach = std::sqrt(3.0 / shape.input_count);
      for (float& weight : layers_.emplace_back(shape).weights.value.reshaped()) {
        weight = static_cast<float>(random.Uniform(-reach, reach));
      }
    }
    Layer& last = layers_.back();
    // The logistic of -log(n) is 1 / (n + 1), so with 36 classes each output starts near 1/37
    // instead of at one half.
    last.bias.value.setConstant(-std::log(static_cast<float>(Count(classes_))));
    nodes_ = errors_ = Matrix::Zero(kBatch, last.shape.output_start + last.shape.output_count);
  }

  void Train(std::span<const Sample> batch, float rate) {
    for (int i = 0; i < kBatch; ++i) {
      for (int k = 0; k < kNetworkInputs; ++k)
        nodes_(i, k) = batch[i].features[k] * (kInputScale / (1 << kFeatureShift));
    }
    // The order matters: the errors need fresh outputs, and the backward pass needs the weights
    // that produced them, so no layer steps before all gradients are known.
    Forward();
    MeasureErrors(batch);
    Backward();
    for (Layer& layer : layers_) {
      layer.weights.Step(rate, kWeightDecay);
      layer.bias.Step(rate, 0);
    }
  }

  Blob Quantize() const {
    std::vector<NetworkLayer> shapes;
    std::vector<int16_t> weights;
    for (const Layer& layer : layers_) {
      const Matrix logistic = AsLogistic(layer);
      NetworkLayer& shape = shapes.emplace_back(layer.shape);
      // Nodes carry 12 binary places and reach at most 1, or 4096, and 524288 * 4096 is 2^31, the
      // limit of a signed 32-bit sum.
      shape.weight_shift = FinestShift(logistic, layer.reads_features() ? 230000 : 524288);
      // Eigen walks the matrix by columns, which puts each output's bias first and its weights
      // after it, the count that LayersOf allows for.
      for (const float weight : logistic.reshaped()) {
        weights.push_back(static_cast<int16_t>(RoundToInt(std::ldexp(weight, shape.weight_shift))));
      }
    }
    return WriteBlob({kWindowFeatures, kWindowsAcross, kWindowsAcross}, classes_, shapes, weights);
  }

 private:
  void Forward() {
    for (Layer& layer : layers_) {
      auto outputs = layer.Outputs(nodes_);
      outputs.rowwise() = layer.bias.value.row(0);
      for (int row = 0; row < layer.shape.row_count; ++row) {
        outputs.noalias() += layer.Inputs(nodes_, row) * layer.ForRow(layer.weights.value, row);
      }
      if (&layer == &layers_.back()) {
        // This is the logistic of the sum, written by way of tanh.
        outputs = (outputs.array() * 0.5F).tanh() * 0.5F + 0.5F;
      } else {
        outputs = outputs.array().tanh();
      }
    }
  }

  // Of the cross entropy of each output on its own.
  void MeasureErrors(std::span<const Sample> batch) {
    // Backward adds to the errors of hidden nodes, so those of the last batch must go first.
    errors_.setZero();
    auto errors = layers_.back().Outputs(errors_);
    // For cross entropy on a logistic output, output minus target is already the gradient by the
    // node's sum. Backward therefore applies no slope to the last layer.
    errors = layers_.back().Outputs(nodes_);
    for (int i = 0; i < kBatch; ++i) {
      for (int k = 0; k < Count(classes_); ++k) {
        if (batch[i].wanted[k]) errors(i, k) -= 1;
        // Comes after the target is subtracted, so a class that is both wanted and excused teaches
        // nothing.
        if (batch[i].excused[k]) errors(i, k) = 0;
      }
    }
  }

  void Backward() {
    // Going from last to first, a layer is reached only after all its readers have added their
    // share to its errors.
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
      auto errors = layer->Outputs(errors_);
      if (layer != layers_.rbegin()) errors.array() *= 1 - layer->Outputs(nodes_).array().square();
      layer->bias.gradient = errors.colwise().sum();
      for (int row = 0; row < layer->shape.row_count; ++row) {
        layer->ForRow(layer->weights.gradient, row).noalias() = layer->Inputs(nodes_, row).transpose() * errors;
        if (layer->reads_features()) continue;
        // Added, not assigned, because blocks overlap: the middle window feeds all four.
        layer->Inputs(errors_, row).noalias() += errors * layer->ForRow(layer->weights.value, row).transpose();
      }
    }
  }

  // A column for each output, the bias first; by tanh(z) = 2 logistic(2 z) - 1.
  Matrix AsLogistic(const Layer& layer) const {
    const Matrix& weights = layer.weights.value;
    Matrix logistic(weights.rows() + 1, weights.cols());
    if (layer.reads_features()) {
      logistic << layer.bias.value, kInputScale * weights;
    } else {
      // A hidden input t is 2 s - 1 for its logistic s, so the weight doubles and the bias gives
      // up the sum of the weights. With bias 0.1, weight 0.5 and t = 0.2, s is 0.6, and both 0.1 +
      // 0.1 and -0.4 + 0.6 make 0.2.
      logistic << layer.bias.value - weights.colwise().sum(), 2 * weights;
    }
    return &layer == &layers_.back() ? logistic : Matrix(2 * logistic);
  }

  // The most binary places with which a weight fits 16 bits and a node's sum cannot leave 32.
  static int FinestShift(const Matrix& weights, double max_weight_sum) {
    // Room is the largest factor the weights can bear. Taking off one for each weight more than
    // covers rounding, which adds at most a half to each.
    const double room = std::min(INT16_MAX / double{weights.cwiseAbs().maxCoeff()},
                                 (max_weight_sum - weights.rows()) / weights.cwiseAbs().colwise().sum().maxCoeff());
    // Put this way round, the test also throws when room is not a number.
    if (!(room >= 256)) throw std::runtime_error("the weights have grown too large for fixed point");
    // Rounds down to a power of two: a room of 6553 gives 12 places, since 4096 fits and 8192 does
    // not.
    return std::min(14, std::ilogb(room));
  }

  std::string_view classes_;
  std::vector<Layer> layers_;
  Matrix nodes_;  // a row for each sample of a batch
  Matrix errors_;
};

void TurnQuarter(Sample& sample, Turning turning) {
  sample.features = RotateFeatureGrid(sample.features);
  if (turning != Turning::kAdvancesClass) return;
  // The classes must be the four directions in turning order. The last one moves to bit 4 and is
  // copied to bit 0; what stays above bit 3 is not read with four classes.
  for (std::bitset<kMaxClasses>* directions : {&sample.wanted, &sample.excused}) {
    *directions <<= 1;
    (*directions)[0] = (*directions)[4];
  }
}

// A short warm-up, then straight down to nothing.
float RateAt(double progress) { return kPeakRate * static_cast<float>(std::min(progress / 0.02, 1 - progress)); }

}  // namespace

Blob Learn(const std::vector<Sample>& samples, const Curriculum& curriculum) {
  Random random(curriculum.seed);
  Model model(curriculum, random);
  std::vector<Sample> batch(kBatch);
  // A remainder is dropped: 1000 presentations make 5 steps.
  const int64_t steps = curriculum.presentations / kBatch;
  for (int64_t step = 0; step < steps; ++step) {
    // The batch holds copies, so turning them leaves the samples as they were.
    for (Sample& sample : batch) sample = Pick(random, samples);
    if (curriculum.turning != Turning::kNever) {
      for (int i = 0; i < kBatch; ++i) {
        // A quarter of the batch, 48 samples, gets each of the four turnings.
        for (int turns = i % 4; turns > 0; --turns) TurnQuarter(batch[i], curriculum.turning);
      }
    }
    // Progress is taken at the middle of a step, so neither the first nor the last has a rate of
    // zero.
    model.Train(batch, RateAt((static_cast<double>(step) + 0.5) / static_cast<double>(steps)));
  }
  return model.Quantize();
}

}  // namespace yelm::train
