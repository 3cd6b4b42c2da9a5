// Writes the bitmap font in which debug overlays and test pages are labelled:
//
//   yelm_builtin_font /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf data/imaging/builtin_font_glyphs.bin
//
// The file starts with the 94 printable ASCII characters other than the space, in the order of the glyphs. Each glyph
// follows as its first and its last used column, then 72 columns of 40 coverage bytes each, top row first. All glyphs
// share one baseline, so that a text is drawn by putting their used columns side by side.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 72;
constexpr int kRows = 40;
constexpr int kPixelHeight = 34;  // of the em: DejaVu's ascender and descender then fill the rows
constexpr int kBaseline = 31;     // row on which the glyphs stand
constexpr int kLeftBearing = 8;   // columns before a glyph's origin, for letters that reach back

using Cells = std::array<uint8_t, kColumns * kRows>;  // column by column

std::string IndexString() {
  std::string index;
  for (char c = '!'; c <= '~'; ++c) index += c;
  return index;
}

Cells DrawGlyph(FT_Face face, char c) {
  Cells cells{};
  if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) return cells;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int y = kBaseline - slot->bitmap_top + static_cast<int>(row);
    for (unsigned column = 0; column < bitmap.width; ++column) {
      const int x = kLeftBearing + slot->bitmap_left + static_cast<int>(column);
      if (x < 0 || x >= kColumns || y < 0 || y >= kRows) continue;
      cells[x * kRows + y] = bitmap.buffer[row * bitmap.pitch + column];
    }
  }
  return cells;
}

std::array<uint8_t, 2> UsedColumns(const Cells& cells) {
  int first = kColumns;
  int last = -1;
  for (int x = 0; x < kColumns; ++x) {
    const bool used =
        std::any_of(cells.begin() + x * kRows, cells.begin() + (x + 1) * kRows, [](uint8_t v) { return v; });
    if (!used) continue;
    first = std::min(first, x);
    last = x;
  }
  if (last < 0) first = last = 0;
  return {static_cast<uint8_t>(first), static_cast<uint8_t>(last)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT OUTPUT\n", argv[0]);
    return 2;
  }
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, kPixelHeight) != 0) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  const std::string index = IndexString();
  std::vector<uint8_t> bytes(index.begin(), index.end());
  for (const char c : index) {
    const Cells cells = DrawGlyph(face, c);
    const std::array<uint8_t, 2> used = UsedColumns(cells);
    bytes.insert(bytes.end(), used.begin(), used.end());
    bytes.insert(bytes.end(), cells.begin(), cells.end());
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
