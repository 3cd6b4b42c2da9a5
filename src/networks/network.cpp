/*
 * Reads a network from a blob in the order header, classes, layer count, layers, weights. A cursor
 * advances past each part, and every size and index is checked against the header or the remaining
 * bytes, because the evaluator does not check them again. The classes and weights are views into
 * the blob, which must outlive the network.
 */
#include "networks/network.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/text.h"

namespace yelm {
namespace {

static_assert(std::endian::native == std::endian::little, "blobs are used as they are stored");
static_assert(sizeof(NetworkHeader) == 44 && sizeof(NetworkLayer) == 40);

constexpr int kMaxClassBytes = 1000;
constexpr int kMaxShift = 15;
// The logistic function takes its argument with this many binary places, which the two shifts must supply.
constexpr int kMinShiftSum = 8;

Result<ByteSpan> TakeBytes(ByteSpan& cursor, int64_t count) {
  if (count < 0 || count > std::ssize(cursor)) return kBadNetwork;
  const ByteSpan taken = cursor.first(count);
  cursor = cursor.subspan(count);
  return taken;
}

template <typename Value>
Status ReadCursorValues(ByteSpan& cursor, Value* values, int count = 1) {
  // The size is computed in 64 bits, so a large count cannot wrap round to a small one.
  YELM_ASSIGN(const ByteSpan bytes, TakeBytes(cursor, count * int64_t{sizeof(Value)}));
  std::memcpy(values, bytes.data(), bytes.size());
  return kOk;
}

constexpr bool Within(int value, int lowest, int highest) { return lowest <= value && value <= highest; }
// Sums are 64 bits wide and cannot overflow for the 32-bit fields of a blob. An empty range does
// not fit.
constexpr bool Fits(int64_t start, int64_t count, int64_t room) {
  return start >= 0 && count > 0 && start + count <= room;
}

bool IsSound(const NetworkHeader& header) {
  return header.input_count == kNetworkInputs && Within(header.node_count, kNetworkInputs, kMaxNetworkNodes) &&
         header.output_count <= kMaxClasses && Fits(header.first_output, header.output_count, header.node_count);
}

bool IsSound(const NetworkLayer& layer, const NetworkHeader& header, NetworkKind kind) {
  if (layer.row_count < 1 || layer.row_length < 1 || layer.row_stride < 0) return false;
  if (layer.input_count != int64_t{layer.row_count} * layer.row_length) return false;
  // From the first node read to the last: 3 rows of 16 with a stride of 48 span 2 * 48 + 16 = 112
  // nodes.
  const int64_t nodes_spanned = int64_t{layer.row_count - 1} * layer.row_stride + layer.row_length;
  // A logistic layer has one more weight per output, the bias: 48 inputs and 10 outputs need 490
  // weights.
  const int64_t weights_per_output = int64_t{layer.input_count} + (kind == NetworkKind::kLogistic ? 1 : 0);
  return layer.input_count <= kMaxNetworkNodes && Fits(layer.input_start, nodes_spanned, header.node_count) &&
         Fits(layer.output_start, layer.output_count, header.node_count) &&
         Fits(layer.weight_offset, weights_per_output * layer.output_count, header.weight_count) &&
         Within(layer.weight_shift, 0, kMaxShift) && Within(layer.input_shift, 0, kMaxShift) &&
         layer.weight_shift + layer.input_shift >= kMinShiftSum;
}

Result<std::string_view> ReadClasses(ByteSpan& cursor) {
  int32_t byte_count = 0;
  YELM_TRY(ReadCursorValues(cursor, &byte_count));
  if (byte_count > kMaxClassBytes) return kBadNetwork;
  YELM_ASSIGN(const ByteSpan bytes, TakeBytes(cursor, byte_count));
  const std::string_view padded = AsText(bytes);
  // The count includes padding, so the classes end at the first zero byte, or at the end if there
  // is none.
  return padded.substr(0, padded.find('\0'));
}

}  // namespace

Result<RecognitionNetwork> LoadRecognitionNetwork(ByteSpan blob, NetworkKind kind) {
  RecognitionNetwork network;
  YELM_TRY(ReadCursorValues(blob, &network.header));
  if (!IsSound(network.header)) return kBadNetwork;

  YELM_ASSIGN(network.classes, ReadClasses(blob));
  if (kind == NetworkKind::kLogistic && Count(network.classes) != network.header.output_count) return kBadNetwork;

  YELM_TRY(ReadCursorValues(blob, &network.layer_count));
  // The count has to be checked before the layers are copied into their array of fixed size.
  if (!Within(network.layer_count, 1, kMaxNetworkLayers)) return kBadNetwork;
  YELM_TRY(ReadCursorValues(blob, network.layers.data(), network.layer_count));
  for (const NetworkLayer& layer : std::span(network.layers).first(network.layer_count)) {
    if (!IsSound(layer, network.header, kind)) return kBadNetwork;
  }

  // The layers were checked against the header's weight count; this makes sure that the blob
  // really holds that many.
  YELM_ASSIGN(const ByteSpan weights, TakeBytes(blob, network.header.weight_count * int64_t{sizeof(int16_t)}));
  network.weights = weights.data();
  return network;
}

}  // namespace yelm
