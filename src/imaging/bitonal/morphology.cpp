/*
 * Grows, shrinks and thickens the black of bitonal images, a byte at a time for 3x3 neighbourhoods
 * and pixel by pixel for square elements of other sizes. Black is a 0 bit, so ANDing rows unites
 * their black and ORing them keeps only what is black in all. Dilations only add black to the
 * target and erosions only add white, so the target must already hold the rest, such as white or a
 * copy of the source. The in-place forms read from a copy, because a changed pixel would otherwise
 * count as input for its neighbours.
 */
#include "imaging/bitonal/morphology.h"

#include "imaging/bitonal/bit_fields.h"
#include "imaging/bitonal/black_counts.h"
#include "imaging/bitonal/despeckle.h"
#include "imaging/bitonal/pixel_window.h"

namespace yelm {
namespace {

void BlackenFrom(const uint8_t* source, uint8_t* target, int bytes) {
  for (int i = 0; i < bytes; ++i) target[i] &= source[i];
}

// Spreads each of some source rows by up to one pixel sideways and over up to one row above and below.
void Spread(ImageView source, Span rows, Size reach, MutableImageView target) {
  const int bytes = source.row_bytes();
  // The white byte at either end lets row[-1] and row[bytes] be read without black coming in from
  // outside.
  Bytes padded(bytes + 2, kWhite);
  Bytes spread(bytes);
  for (int y = rows.first; y <= rows.last; ++y) {
    const uint8_t* row = padded.data() + 1;
    std::copy_n(source.row(y), bytes, padded.begin() + 1);
    // The data starts at index 1, so this is its last byte. Black spare bits would otherwise
    // spread into the last column of the image.
    padded[bytes] |= SpareBits(source.width());
    if (reach.width > 0) {
      uint8_t* out = spread.data();
      for (int i = 0; i < bytes; ++i) {
        // The pixel itself, its right and its left neighbour. A black last pixel of byte i - 1
        // comes in through the third term as the first pixel of byte i.
        out[i] = row[i] & ShiftBytePair(row[i], row[i + 1], 1) & ShiftBytePair(row[i - 1], row[i], 7);
      }
      row = out;
    }
    // The target row is not checked, so `rows` must leave reach.height rows free at the top and
    // bottom.
    for (int dy = -reach.height; dy <= reach.height; ++dy) BlackenFrom(row, target.row(y + dy), bytes);
  }
}

// The first and last row can receive black but spread none. With fewer than three rows the span is
// empty.
Span InnerRows(ImageView image) { return {1, image.height() - 2}; }

// The type of the pointer selects the overload with two images, so the one-image dilations that
// pass their own name do not call themselves. Whitening comes after the copy, as the dilation adds
// black only.
void DilateInPlace(MutableImageView image, void (*dilate)(ImageView, MutableImageView)) {
  const Image source = CopyImageRecord(image);
  for (int y = 0; y < image.height(); ++y) std::fill_n(image.row(y), image.row_bytes(), kWhite);
  dilate(source, image);
}

// Black where a column of the three rows around `y` is all black, with a byte of `outside` at either end.
void FindSolidColumns(ImageView image, int y, uint8_t outside, Bytes& solid) {
  const int bytes = image.row_bytes();
  // A black `outside` keeps the side edges of the image from eroding the pixels next to them; a
  // white one lets them.
  solid.assign(bytes + 2, outside);
  const uint8_t* above = image.row(std::max(y - 1, 0));
  const uint8_t* row = image.row(y);
  const uint8_t* below = image.row(std::min(y + 1, image.height() - 1));
  uint8_t* out = solid.data() + 1;
  for (int i = 0; i < bytes; ++i) out[i] = above[i] | row[i] | below[i];
}

void WhitenExposed(const uint8_t* row, const Bytes& solid_columns, Span bytes, uint8_t* target) {
  const uint8_t* solid = solid_columns.data() + 1;
  for (int i = bytes.first; i <= bytes.last; ++i) {
    // Whitens black pixels whose own, right or left column is not solid, so a pixel stays black
    // only if all nine of its square are.
    target[i] |=
        ~row[i] & (solid[i] | ShiftBytePair(solid[i], solid[i + 1], 1) | ShiftBytePair(solid[i - 1], solid[i], 7));
  }
}

bool IsAllBlack(ImageView image, const Rect& box) { return CountBlackPixelsInBox(image, box) == box.area(); }

// Calls `visit` with a copy of the source, and the position and element of each of its black pixels that takes part.
template <typename Visit>
Status ForEachElement(ImageView source, ImageView target, SquareElement element, std::optional<Rect> area,
                      Visit visit) {
  if (!source.is_bitonal() || !target.is_bitonal() || source.size() != target.size()) return kInvalidParameter;
  // The sign is dropped and the distance capped: -3 becomes 3, and 12 becomes 7.
  const auto reach = [](int distance) { return std::abs(std::clamp(distance, -7, 7)); };
  const int before = reach(element.before);
  const int after = reach(element.after);
  // Only pixels whose whole element lies in the image take part. With 10 columns, 1 before and 2
  // after, x runs from 1 to 7, and the element at 7 ends in the last column, 9.
  const Rect fitting{before, before, source.width() - 1 - after, source.height() - 1 - after};
  const Rect range = fitting.ClippedTo(area.value_or(fitting));
  // Lets source and target be the same image, as they are in ApplyMorphologyInRect.
  const Image copy = CopyImageRecord(source);
  for (int y = range.top; y <= range.bottom; ++y) {
    for (int x = range.left; x <= range.right; ++x) {
      if (IsBlack(copy.row(y), x)) visit(copy, PixelPoint{x, y}, Rect{x - before, y - before, x + after, y + after});
    }
  }
  return kOk;
}

}  // namespace

void DilateBitonal3x3(ImageView source, MutableImageView target) { Spread(source, InnerRows(source), {1, 1}, target); }

void DilateBitonalHorizontally(ImageView source, MutableImageView target) {
  Spread(source, source.bounds().rows(), {1, 0}, target);
}

void DilateBitonalVertically(ImageView source, MutableImageView target) {
  Spread(source, InnerRows(source), {0, 1}, target);
}

void DilateBitonalSeparately(ImageView source, MutableImageView vertical, MutableImageView horizontal) {
  DilateBitonalVertically(source, vertical);
  // Unlike DilateBitonalHorizontally, this leaves out the first and last row.
  Spread(source, InnerRows(source), {1, 0}, horizontal);
}

void DilateBitonal3x3(MutableImageView image) { DilateInPlace(image, DilateBitonal3x3); }
void DilateBitonalHorizontally(MutableImageView image) { DilateInPlace(image, DilateBitonalHorizontally); }
void DilateBitonalVertically(MutableImageView image) { DilateInPlace(image, DilateBitonalVertically); }

void ErodeBitonal3x3(ImageView source, MutableImageView target) {
  if (source.empty()) return;
  Bytes solid;
  for (int y = 1; y < source.height() - 1; ++y) {
    FindSolidColumns(source, y, kBlack, solid);
    // Makes the spare bits count as solid, so that they do not erode the last column.
    solid[source.row_bytes()] &= ~SpareBits(source.width());
    WhitenExposed(source.row(y), solid, AllBytesOf(source), target.row(y));
  }
  // Of the first and last row only the corners are tested, against the part of their square that
  // lies in the image. The other pixels of these rows stay as they are.
  for (const int y : {0, source.height() - 1}) {
    for (const int x : {0, source.width() - 1}) {
      const Rect around = Rect{x, y, x, y}.Grown(1, 1).ClippedTo(source.bounds());
      if (IsBlack(source.row(y), x) && !IsAllBlack(source, around)) SetWhite(target.row(y), x);
    }
  }
}

void ErodeBitonal3x3(MutableImageView image) { ErodeBitonal3x3(CopyImageRecord(image), image); }

void ErodeBitonal3x3InRect(MutableImageView image, Rect area) {
  // Without the border, the rows just above and below the area exist and can be copied.
  area = area.ClippedTo(image.bounds().Grown(-1, -1));
  if (area.empty()) return;
  const Image source = CopyImageRecord(image.Rows({area.top - 1, area.bottom + 1}));
  Bytes solid;
  for (int y = 1; y <= area.height(); ++y) {
    FindSolidColumns(source, y, kWhite, solid);
    // Row 1 of the copy is row area.top of the image. Whole bytes are eroded: an area from column
    // 10 to 20 affects columns 8 to 23.
    WhitenExposed(source.row(y), solid, {area.left / 8, area.right / 8}, image.row(area.top - 1 + y));
  }
}

void ThickenBitonalVertically(ImageView source, MutableImageView target) {
  const int bytes = source.row_bytes();
  // Keeps y - 3 and y + 3 inside the image.
  for (int y = 3; y <= source.height() - 4; ++y) {
    const uint8_t* row = source.row(y);
    for (const int step : {-1, 1}) {
      uint8_t* next = target.row(y + step);
      const uint8_t* second = target.row(y + 2 * step);
      const uint8_t* third = target.row(y + 3 * step);
      // Blackens the next row where the source is black and the two rows beyond are still white in
      // the target, so a gap keeps at least two white rows. With black in row 10 and white in 11
      // to 13, row 11 is filled; with black in row 13 it is not. Taking `row` from the source
      // limits the growth to one row.
      for (int i = 0; i < bytes; ++i) next[i] &= row[i] | ~(second[i] & third[i]);
    }
  }
}

Status DilateBitonalWithElement(ImageView source, MutableImageView target, SquareElement element,
                                std::optional<Rect> area, ImageView mask) {
  if (!mask.empty() && (!mask.is_bitonal() || mask.size() != source.size())) return kInvalidParameter;
  return ForEachElement(source, target, element, area, [&](ImageView, PixelPoint, const Rect& box) {
    // The box can pass the edge of `area` by up to 7 pixels, so black can appear outside it.
    for (int y = box.top; y <= box.bottom; ++y) {
      for (int x = box.left; x <= box.right; ++x) {
        if (mask.empty() || IsBlack(mask.row(y), x)) SetBlack(target.row(y), x);
      }
    }
  });
}

Status ErodeBitonalWithElement(ImageView source, MutableImageView target, SquareElement element,
                               std::optional<Rect> area) {
  return ForEachElement(source, target, element, area, [&](ImageView copy, PixelPoint pixel, const Rect& box) {
    // Counting in the copy keeps pixels that are already whitened from eroding their neighbours
    // when both images are one.
    if (!IsAllBlack(copy, box)) SetWhite(target.row(pixel.y), pixel.x);
  });
}

Status ApplyMorphologyInRect(ImageView source, MutableImageView target, Rect area, SquareElement element,
                             bool despeckle) {
  area = area.ClippedTo(source.bounds());
  Image opened = CopyImageRecord(source);
  // Erosion and dilation use the same box around a pixel, so a survivor gives back just the pixels
  // it was tested on. With 0 before and 1 after, a 2x2 block at (5, 5) shrinks to that pixel and
  // grows back, while a single pixel is gone.
  YELM_TRY(ErodeBitonalWithElement(opened, opened, element, area));
  if (despeckle) RemoveSpeckles(opened, Connectivity::kEight, area);
  // With the source as mask, no pixel that is white there turns black. A failure here or above
  // returns before the target is written.
  YELM_TRY(DilateBitonalWithElement(opened, opened, element, area, source));
  return CopyImageRows(opened, target);
}

void BuildOrHalvingTable(std::array<uint8_t, 65536>& table) {
  for (int index = 0; index < Count(table); ++index) {
    // Overlays the two bytes of the index, so that a result pixel is white only if its whole 2x2
    // block is. For 0xFFFE this gives 0xFE; the lowest pair is then not all white, and the entry
    // becomes 0xFE. The upper four bits of an entry stay white.
    const int white = index >> 8 & index;
    table[index] = 0xF0;
    for (int pair = 0; pair < 4; ++pair) table[index] |= ((white >> 2 * pair & 3) == 3) << pair;
  }
}

}  // namespace yelm
