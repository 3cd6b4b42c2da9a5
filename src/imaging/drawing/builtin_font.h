// Text in the library's own bitmap font, for labelling test pages and overlays.
#pragma once

#include <span>
#include <string_view>

#include "core/image.h"

namespace yelm {

// The glyphs are a table generated from a free monospace font. Each has 72 columns of 40 rows of coverage, stored
// column by column, and the range of columns that it uses.
class BuiltInFontGlyphs {
 public:
  static constexpr int kGlyphs = 94;
  static constexpr int kColumns = 72;
  static constexpr int kRows = 40;
  static constexpr int kSpaceAdvance = 20;  // columns
  static constexpr int kGap = 11;           // columns between two glyphs

  static const BuiltInFontGlyphs& Get();

  // -1 for a character that has no glyph.
  int IndexOf(char c) const;
  int first_column(int glyph) const;
  int last_column(int glyph) const;
  uint8_t coverage(int glyph, int column, int row) const;
  // The columns by which a character moves the pen: 0 for one that is neither a glyph nor a space.
  int Advance(char c) const;

 private:
  explicit BuiltInFontGlyphs(std::span<const uint8_t> table) : table_(table) {}
  const uint8_t* glyph(int index) const;

  std::span<const uint8_t> table_;
};

// Where along the reading direction the position lies.
enum class TextAnchor { kStart, kCentre, kEnd };

struct TextPlacement {
  PixelPoint position;  // across the reading direction, the top of the text
  int height = 40;      // pixels
  int orientation = 0;  // degrees counter-clockwise: 0, 90, 180 or 270; any other value is 0
  TextAnchor anchor = TextAnchor::kStart;
  bool draw = true;  // false only measures
};

// 0, 90, 180 and 270 degrees counter-clockwise; any other value is no turn.
Turn TurnOfDegrees(int degrees);
// A box given in the frame of a text or symbol that starts at `origin` and is turned with it: x runs along the reading
// direction and y across it, downwards for upright text.
Rect TurnedAround(PixelPoint origin, const Rect& box, Turn turn);

// Darkens the target with the text and gives the rectangle that the text covers, which may reach outside the image.
Result<Rect> RenderTextWithBuiltInFont(MutableImageView target, std::string_view text, const TextPlacement& placement);
// In the font's own columns, at its height of 40 rows.
int MeasureTextWidth(std::string_view text);

}  // namespace yelm
