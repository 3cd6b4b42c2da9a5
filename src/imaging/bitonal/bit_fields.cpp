/*
 * Packs, copies and shifts pixels of bitonal rows, where the highest bit of a byte is the leftmost
 * pixel. CopyBits splits a copy at the byte borders of the target into a head, whole bytes and a
 * tail, and merges the partial bytes through a mask. The row and image shifts work in place.
 */
#include "imaging/bitonal/bit_fields.h"

#include <cstring>

namespace yelm {
namespace {

constexpr Span kShifts{0, 7};
constexpr Status kBadShift{-2};

// For pixels that all go into one byte of the target.
void CopyIntoOneByte(const uint8_t* source_row, int source_x, uint8_t* target_row, int target_x, int count) {
  if (count <= 0) return;
  const uint8_t pixels =
      ShiftBytePair(source_row[source_x >> 3], source_row[(source_x + count - 1) >> 3], source_x & 7);
  // For columns 10 to 12 this is 0x3F & 0xF8 = 0x38. It also removes the stray pixels that the
  // byte pair brings along.
  const uint8_t mask = BitsFrom(target_x) & BitsUpTo(target_x + count - 1);
  uint8_t& target = target_row[target_x >> 3];
  target = static_cast<uint8_t>((target & ~mask) | ((pixels >> (target_x & 7)) & mask));
}

}  // namespace

void PackWhiteFlags(const uint8_t* __restrict flags, int width, uint8_t* __restrict bitonal_row) {
  // Multiplying by this gathers the lowest bits of a word's bytes in its highest byte, first byte first.
  constexpr uint64_t kGatherBits = 0x8040201008040201;
  for (ptrdiff_t byte = 0; byte < (width + 7) / 8; ++byte) {
    uint64_t eight;
    // Reads the flags in eights, 16 of them for a width of 10. The gathering relies on each being
    // 0 or 1.
    std::memcpy(&eight, flags + 8 * byte, sizeof eight);
    bitonal_row[byte] = static_cast<uint8_t>(eight * kGatherBits >> 56);
  }
}

void ExpandBitsToMaskBytes(const uint8_t* bitonal_row, int width, uint8_t* mask) {
  for (int x = 0; x < width; ++x) mask[x] = IsBlack(bitonal_row, x) ? 255 : 0;
}

void CopyBits(const uint8_t* source_row, int source_x, uint8_t* target_row, int target_x, int count) {
  if (count <= 0) return;
  // The pixels up to the target's next byte border: target_x 10 and 20 pixels give a head of 6,
  // one whole byte and a tail of 6.
  const int head = std::min(count, -target_x & 7);
  CopyIntoOneByte(source_row, source_x, target_row, target_x, head);

  const int whole_bytes = (count - head) / 8;
  const uint8_t* source = source_row + (source_x + head) / 8;
  uint8_t* target = target_row + (target_x + head) / 8;
  // A shift of 0 is kept apart so that source[i + 1] is not read beyond the last byte needed.
  if (const int shift = (source_x + head) & 7; shift == 0) {
    std::copy_n(source, whole_bytes, target);
  } else {
    for (int i = 0; i < whole_bytes; ++i) target[i] = ShiftBytePair(source[i], source[i + 1], shift);
  }

  const int done = head + 8 * whole_bytes;
  CopyIntoOneByte(source_row, source_x + done, target_row, target_x + done, count - done);
}

Status CopyBitField(const uint8_t* source, uint8_t* target, int source_offset, int count, int shift) {
  // No offset is less than the shift, so the target column cannot be negative.
  const Span offsets{shift, shift == 0 ? 7 : 15};
  if (!kShifts.Contains(shift) || !offsets.Contains(source_offset) || count <= 0) return kInvalidParameter;
  CopyBits(source, source_offset, target, source_offset - shift, count);
  return kOk;
}

Status ShiftRowLeftBits(MutableImageView image, int y, int shift) {
  if (!kShifts.Contains(shift)) return kBadShift;
  uint8_t* row = image.row(y);
  const int last = image.row_bytes() - 1;
  // In place this must go from left to right, while row[i + 1] still holds its old pixels.
  for (int i = 0; i < last; ++i) row[i] = ShiftBytePair(row[i], row[i + 1], shift);
  row[last] = ShiftBytePair(row[last], last + 1 < image.stride() ? row[last + 1] : 0, shift);
  return kOk;
}

Status ShiftImageLeftBits(Image& image, int shift) {
  if (!kShifts.Contains(shift) || shift >= image.width()) return kBadShift;
  for (int y = 0; y < image.height(); ++y) YELM_TRY(ShiftRowLeftBits(image, y, shift));
  // Cropping comes after the shift, which goes by the row bytes of the full width.
  image.CropInPlace(BoundsOf({image.width() - shift, image.height()}));
  return kOk;
}

}  // namespace yelm
