#include "blobs.h"

#include <cmath>
#include <numeric>

#include "core/arithmetic.h"
#include "networks/evaluator.h"

namespace yelm::train {
namespace {

template <typename Value>
void Append(Blob& blob, const Value* values, size_t count = 1) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(values);
  blob.insert(blob.end(), bytes, bytes + count * sizeof(Value));
}

using Profile = std::array<double, kWindowSide>;

std::array<Profile, 4> HermiteProfiles(double width) {
  std::array<Profile, 4> profiles{};
  for (int order = 0; order < Count(profiles); ++order) {
    Profile& profile = profiles[order];
    for (int i = 0; i < kWindowSide; ++i) {
      const double x = (i - (kWindowSide - 1) / 2.0) / width;
      profile[i] = std::pow(x, order) * std::exp(-Square(x) / 2);
    }
    const auto along = [&](const Profile& other) {
      return std::inner_product(profile.begin(), profile.end(), other.begin(), 0.0);
    };
    if (order >= 2) {
      const double shared = along(profiles[order - 2]);
      for (int i = 0; i < kWindowSide; ++i) profile[i] -= shared * profiles[order - 2][i];
    }
    const double norm = std::sqrt(along(profile));
    for (double& value : profile) value /= norm;
  }
  return profiles;
}

}  // namespace

Blob WriteBlob(std::array<int32_t, 3> input_shape, std::string_view classes, const std::vector<NetworkLayer>& layers,
               const std::vector<int16_t>& weights) {
  const NetworkLayer& last = layers.back();
  const NetworkHeader header{.weight_count = Count(weights),
                             .input_count = kNetworkInputs,
                             .input_shape = input_shape,
                             .output_count = last.output_count,
                             .output_shape = {last.output_count, 1, 1},
                             .node_count = last.output_start + last.output_count,
                             .first_output = last.output_start};
  const int32_t class_bytes = (Count(classes) + 4) / 4 * 4;
  const int32_t layer_count = Count(layers);
  Blob blob;
  Append(blob, &header);
  Append(blob, &class_bytes);
  Append(blob, classes.data(), classes.size());
  blob.resize(blob.size() + class_bytes - classes.size());
  Append(blob, &layer_count);
  Append(blob, layers.data(), layers.size());
  Append(blob, weights.data(), weights.size());
  return blob;
}

Blob DesignPreprocessing(double width) {
  // Orders across and down. A product of equal orders is its own quarter turn or the negative of it, so one of each
  // kind are added to make a filter whose turn is new.
  const std::vector<PixelPoint> kTerms[] = {{{1, 0}}, {{3, 0}}, {{0, 0}, {1, 1}}, {{2, 0}},
                                            {{1, 2}}, {{3, 2}}, {{2, 2}, {3, 3}}, {{3, 1}}};
  constexpr int kWeightShift = 15;
  constexpr double kGain = 2.5;  // brings the features of a bold stroke near 1024
  const std::array<Profile, 4> profiles = HermiteProfiles(width);

  std::vector<int16_t> weights(kWindowFeatures * kNetworkInputs);
  const auto weight = [&](int filter, int y, int x) -> int16_t& {
    return weights[filter * kNetworkInputs + y * kWindowSide + x];
  };
  for (int filter = 0; filter < Count(kTerms); ++filter) {
    for (int y = 0; y < kWindowSide; ++y) {
      for (int x = 0; x < kWindowSide; ++x) {
        double sum = 0;
        for (const PixelPoint orders : kTerms[filter]) sum += profiles[orders.y][y] * profiles[orders.x][x];
        const int value = RoundToInt(sum / std::sqrt(Count(kTerms[filter])) * kGain * (1 << kWeightShift));
        weight(filter, y, x) = static_cast<int16_t>(std::clamp(value, -INT16_MAX, int{INT16_MAX}));
        weight(Count(kTerms) + filter, x, kWindowSide - 1 - y) = weight(filter, y, x);
      }
    }
  }
  const NetworkLayer layer{0, kNetworkInputs, 1, kNetworkInputs, kNetworkInputs, kNetworkInputs, kWindowFeatures,
                           0, kWeightShift,   0};
  return WriteBlob({kWindowSide, 1, kWindowSide}, "", {layer}, weights);
}

}  // namespace yelm::train
