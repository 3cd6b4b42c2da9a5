/*
 * Writes text onto an image by first drawing it at the font's own height of 40 rows on a white
 * grey strip, then scaling, turning and laying that strip over the target. Character lookup, glyph
 * columns and pen advances come from one shared table, read through BuiltInFontGlyphs. Measuring
 * and drawing use the same advances, so the strip's width fits the text. The turned rectangle is
 * worked out from the scaled strip and serves both as the drawing position and as the result.
 */
#include "imaging/drawing/builtin_font.h"

#include <algorithm>

#include "embedded/builtin_font_glyphs.h"
#include "imaging/scaling/scaling.h"
#include "imaging/turning/quarter_turns.h"

namespace yelm {
namespace {

// A glyph record is 2 bytes for its first and last column, then 72 * 40 bytes of coverage: 2882 in
// all.
constexpr int kGlyphBytes = 2 + BuiltInFontGlyphs::kColumns * BuiltInFontGlyphs::kRows;
// The strip loses the gap after the last glyph, less one column.
constexpr int kTrailingGap = BuiltInFontGlyphs::kGap - 1;
// Faint coverage still reads as ink, at half strength.
constexpr int kFaintestInk = 128;
// A bitonal pixel turns black where the strip is this dark.
constexpr int kBitonalInk = 128;

// The font's own rendering: white, with the glyphs' columns side by side.
Image DrawStrip(std::string_view text) {
  const BuiltInFontGlyphs& font = BuiltInFontGlyphs::Get();
  // A lone glyph in columns 10 to 29 advances the pen by 30, and 30 - 10 leaves exactly its 20
  // columns. Text without glyphs or spaces measures 0, and the minimum of 1 still gives it a strip
  // that can be scaled.
  const int width = std::max(1, MeasureTextWidth(text) - kTrailingGap);
  Image strip({width, BuiltInFontGlyphs::kRows}, PixelFormat::kGray, {200, 200}, kWhite);
  int pen = 0;
  for (const char c : text) {
    const int glyph = font.IndexOf(c);
    if (glyph >= 0) {
      for (int column = font.first_column(glyph); column <= font.last_column(glyph); ++column) {
        const int x = pen + column - font.first_column(glyph);
        for (int row = 0; row < BuiltInFontGlyphs::kRows && x < width; ++row) {
          const int cover = font.coverage(glyph, column, row);
          // Coverage 1 to 128 gives level 127 and full coverage gives 0, while uncovered pixels
          // keep the white of the strip.
          if (cover != 0) strip.row(row)[x] = static_cast<uint8_t>(255 - std::max(cover, kFaintestInk));
        }
      }
    }
    pen += font.Advance(c);
  }
  return strip;
}

void Darken(MutableImageView target, ImageView strip, PixelPoint at) {
  // The area is in target coordinates, so subtracting `at` below finds the matching strip pixel
  // even when the text starts left of or above the image.
  const Rect area = BoundsOf(strip.size()).Shifted(at.x, at.y).ClippedTo(target.bounds());
  for (int y = area.top; y <= area.bottom; ++y) {
    const uint8_t* ink = strip.row(y - at.y);
    uint8_t* row = target.row(y);
    for (int x = area.left; x <= area.right; ++x) {
      const int level = ink[x - at.x];
      if (target.is_bitonal()) {
        if (level <= kBitonalInk) SetBlack(row, x);
        continue;
      }
      uint8_t* pixel = target.pixel(x, y);
      // White in the strip leaves the target as it is, and darker levels are subtracted: level 127
      // turns 200 into 72 and 100 into 0.
      for (int c = 0; c < target.channels(); ++c) pixel[c] = static_cast<uint8_t>(std::max(0, level + pixel[c] - 255));
    }
  }
}

}  // namespace

const BuiltInFontGlyphs& BuiltInFontGlyphs::Get() {
  static const BuiltInFontGlyphs font(embedded::builtin_font_glyphs());
  return font;
}

int BuiltInFontGlyphs::IndexOf(char c) const {
  // The table opens with 94 character codes, and a code's position there is also the number of its
  // glyph record. The cast makes bytes above 127 compare as stored instead of as negative numbers.
  const auto index = std::span(table_).first(kGlyphs);
  const auto found = std::ranges::find(index, static_cast<uint8_t>(c));
  return found == index.end() ? -1 : static_cast<int>(found - index.begin());
}

// The index must be 0 to 93, so callers rule out the -1 of IndexOf first. Record 1 starts at 94 +
// 2882 = 2976.
const uint8_t* BuiltInFontGlyphs::glyph(int index) const { return table_.data() + kGlyphs + index * kGlyphBytes; }
int BuiltInFontGlyphs::first_column(int index) const { return glyph(index)[0]; }
int BuiltInFontGlyphs::last_column(int index) const { return glyph(index)[1]; }
uint8_t BuiltInFontGlyphs::coverage(int index, int column, int row) const {
  return glyph(index)[2 + column * kRows + row];
}

int BuiltInFontGlyphs::Advance(char c) const {
  if (c == ' ') return kSpaceAdvance;
  const int index = IndexOf(c);
  // The difference is one less than the glyph's column count, so 10 blank columns remain before
  // the next glyph.
  return index < 0 ? 0 : last_column(index) - first_column(index) + kGap;
}

int MeasureTextWidth(std::string_view text) {
  int width = 0;
  for (const char c : text) width += BuiltInFontGlyphs::Get().Advance(c);
  return width;
}

Turn TurnOfDegrees(int degrees) {
  switch (degrees) {
    case 90:
      return Turn::kQuarter;
    case 180:
      return Turn::kHalf;
    case 270:
      return Turn::kThreeQuarters;
    default:
      return Turn::kNone;
  }
}

Rect TurnedAround(PixelPoint origin, const Rect& box, Turn turn) {
  const auto [x, y] = origin;
  switch (turn) {
    case Turn::kQuarter:
      // Reading runs upwards here, so the box's right edge becomes the top. A box of {0, 0, 99,
      // 39} at (200, 300) becomes {200, 201, 239, 300}.
      return {x + box.top, y - box.right, x + box.bottom, y - box.left};
    case Turn::kHalf:
      return {x - box.right, y - box.bottom, x - box.left, y - box.top};
    case Turn::kThreeQuarters:
      return {x - box.bottom, y + box.left, x - box.top, y + box.right};
    default:
      return box.Shifted(x, y);
  }
}

Result<Rect> RenderTextWithBuiltInFont(MutableImageView target, std::string_view text, const TextPlacement& placement) {
  if (placement.height < 1) return kInvalidParameter;
  const Image strip = DrawStrip(text);
  const double factor = placement.height / double{BuiltInFontGlyphs::kRows};
  YELM_ASSIGN(const Image scaled, ScaleImageByFactors(strip, factor, factor));
  const int length = scaled.width();
  // Centred text 101 pixels long runs from -50 to 50. Text of 100 anchored at its end runs from
  // -100 to -1, just short of the position.
  const int start = placement.anchor == TextAnchor::kStart    ? 0
                    : placement.anchor == TextAnchor::kCentre ? -length / 2
                                                              : -length;
  const Turn turn = TurnOfDegrees(placement.orientation);
  const Rect box = TurnedAround(placement.position, {start, 0, start + length - 1, scaled.height() - 1}, turn);
  if (placement.draw) Darken(target, RotateImageQuarterTurns(scaled, turn), {box.left, box.top});
  return box;
}

}  // namespace yelm
