// The stored form of a recognition network, and the view of it that the evaluator works on.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/containers.h"
#include "core/status.h"

namespace yelm {

// Every network reads 144 values: the preprocessing network a window of 12 x 12 cells, the others 16 features of each
// of nine windows.
inline constexpr int kNetworkInputs = 144;

// Within these limits an evaluation needs no allocation.
inline constexpr int kMaxClasses = 100;
inline constexpr int kMaxNetworkLayers = 64;
inline constexpr int kMaxNetworkNodes = 8192;

// The words of a blob's header, in their order.
struct NetworkHeader {
  int32_t weight_count = 0;
  int32_t input_count = 0;
  std::array<int32_t, 3> input_shape{};
  int32_t output_count = 0;
  std::array<int32_t, 3> output_shape{};
  int32_t node_count = 0;  // the inputs and the outputs of all layers
  int32_t first_output = 0;
};

// The words of a layer record, in their order. A layer reads `row_count` rows of `row_length` nodes, and each of its
// outputs has a bias weight followed by one weight for each input.
struct NetworkLayer {
  int32_t input_start = 0;
  int32_t input_count = 0;
  int32_t row_count = 0;
  int32_t row_stride = 0;
  int32_t row_length = 0;
  int32_t output_start = 0;
  int32_t output_count = 0;
  int32_t weight_offset = 0;
  int32_t weight_shift = 0;  // binary places of a weight
  int32_t input_shift = 0;   // binary places of an input
};

enum class NetworkKind {
  kLinear,    // one layer with neither bias nor logistic: the preprocessing network
  kLogistic,  // scores classes
};

// Borrows its class characters and weights from the blob.
struct RecognitionNetwork {
  NetworkHeader header;
  std::string_view classes;  // one character for each output
  int layer_count = 0;
  std::array<NetworkLayer, kMaxNetworkLayers> layers{};
  const uint8_t* weights = nullptr;  // of 16 bits each, at any alignment
  bool tagged = false;               // among the orientation networks: judges complex components too

  bool loaded() const { return weights != nullptr; }
};

// kBadNetwork unless the blob is complete and evaluating it stays inside its nodes and weights.
Result<RecognitionNetwork> LoadRecognitionNetwork(ByteSpan blob, NetworkKind kind = NetworkKind::kLogistic);

inline constexpr int kNetworkSlots = 17;
inline constexpr int kPreprocessingSlot = 0;
using NetworkTable = std::array<RecognitionNetwork, kNetworkSlots>;

// Slot 1 is the lowest bit of a slot mask and slot 0 the highest.
constexpr uint32_t SlotBit(int slot) { return 1U << ((static_cast<uint32_t>(slot) - 1) & 31); }

}  // namespace yelm
