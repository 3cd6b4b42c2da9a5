// Made-up passports and cheques.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/arithmetic.h"
#include "core/containers.h"
#include "support/pages.h"

namespace yelm::test {

// Two lines of 44 characters. MakeIdentityDocument sizes the page by the first line, so the lines
// of a zone should be equally long.
inline const std::vector<std::string> kPassportZone = {"P<UTOFOXWORTHY<<JOANNE<BLAKE<<<<<<<<<<<<<<<<",
                                                       "QZ10293845UTO6701092F3106057MV40G<<<<<<<<<08"};
// Three lines of 30 characters; having three also selects the closer line spacing in
// MakeIdentityDocument.
inline const std::vector<std::string> kCardZone = {"I<UTOD204518907<<<<<<<<<<<<<<<", "8305126M2911304UTO<<<<<<<<<<<6",
                                                   "HOLMBERG<<PAVEL<ISAAC<<<<<<<<<"};

// Grey, with ten characters to the inch; the layout is given in pixels at 300 dpi.
inline Image MakeIdentityDocument(const std::vector<std::string>& zone, int dpi = 300) {
  // Each length is rounded by itself: at 200 dpi the pitch becomes 20 and the margin 46.7, hence
  // 47.
  const auto scaled = [&](int pixels) { return RoundToInt(pixels * dpi / 300.0); };
  const int pitch = scaled(30);
  const int margin = scaled(70);
  // For 44 characters at 300 dpi this is 44 * 30 + 2 * 70 = 1460 pixels, which makes the page 973
  // high.
  const int width = Count(zone[0]) * pitch + 2 * margin;
  const int leading = scaled(zone.size() == 2 ? 75 : 52);
  Image page({width, width * 2 / 3}, PixelFormat::kGray, {dpi, dpi}, 225);
  FillBox(page, {scaled(60), scaled(60), scaled(290), scaled(340)}, {120, 120, 120});
  DrawText(page, {scaled(350), scaled(110)}, "REPUBLIC OF UTOPIA", {.font = kSansBoldFont});
  DrawText(page, {scaled(350), scaled(220)}, "Date of birth 09 JAN 1967", {.points = 9});
  for (int row = 0; row < Count(zone); ++row) {
    // Counts up from the bottom, so the last baseline stands one margin above the page's edge. At
    // 300 dpi a passport's lines stand at 828 and 903. The MRZ tests place specks and line hints
    // by these positions, so they must move together.
    const int baseline = page.height() - margin - leading * (Count(zone) - 1 - row);
    for (int i = 0; i < Count(zone[row]); ++i) {
      // Drawn one at a time, so that the pitch is exact whatever advance the font has.
      DrawText(page, {margin + i * pitch, baseline}, zone[row].substr(i, 1), {.font = kOcrBFont, .points = 10});
    }
  }
  return page;
}

// A grey document in colour on tinted paper: its paper of grey `paper_level` becomes `paper`, and its ink darkens
// alike. Scans of tinted paper have unequal channels, which a neutral grey page in colour does not.
inline Image Tinted(ImageView document, uint8_t paper_level, Bgr paper) {
  Image tinted(document.size(), PixelFormat::kBgr, document.resolution());
  for (int y = 0; y < document.height(); ++y) {
    for (int x = 0; x < document.width(); ++x) {
      // Takes one byte per pixel, so the document must be grey.
      const int level = document.row(y)[x];
      uint8_t* pixel = tinted.pixel(x, y);
      for (int channel = 0; channel < 3; ++channel) {
        // Adding half the divisor rounds to the nearest value. With a paper_level of 225 and a
        // channel of 250, level 225 gives 250 and level 112 gives 124. Levels above the paper's
        // can pass 255 and are clipped. A paper_level of 0 would divide by zero.
        pixel[channel] = static_cast<uint8_t>(std::min(255, (level * paper[channel] + paper_level / 2) / paper_level));
      }
    }
  }
  return tinted;
}

// E-13B without its rounded corners, in nine rows of seven squares of 0.013 inch.
inline const std::map<char, std::string> kMicrGlyphs = {
    {'0', ".#####. #.....# #.....# #.....# #.....# #.....# #.....# #.....# .#####."},
    {'1', "...##.. ....#.. ....#.. ....#.. ....#.. ...#### ...#### ...#### ...####"},
    {'2', "...#### ......# ......# ......# ...#### ...#... ...#... ...#... ...####"},
    {'3', "..####. .....#. .....#. .....#. ..##### .....## .....## .....## ..#####"},
    {'4', ".##.... .##.... .##.... .##.... .##.... .##..## .###### .....## .....##"},
    {'5', "..##### ..#.... ..#.... ..#.... ..##### ......# ......# ......# ..#####"},
    {'6', ".####.. .#..#.. .#..... .#..... .#..... .###### .#....# .#....# .######"},
    {'7', "..##### ..#...# ..#...# ......# ....### ....#.. ....#.. ....#.. ....#.."},
    {'8', ".#####. .#...#. .#...#. .#...#. ####### ##...## ##...## ##...## #######"},
    {'9', ".###### .#....# .#....# .#....# .###### .....## .....## .....## .....##"},
    {'C', "....### ....### ##..### ##..... ##..... ##..... ##..### ....### ....###"},
    {'P', "....### #.#.### #.#.### #.#.### #.#.... #.#.... #.#.... ....... ......."},
    {'-', "....... ....... ....... ##.##.# ##.##.# ##.##.# ##.##.# ....... ......."},
    {'/', ".....## .....## ...#.## ...#.## ...#... ##.#... ##.#... ##..... ##....."}};

// At 37.5 pixels each, its 43 characters end before column 1713 of the cheque's 1800; about two
// more would fit.
inline const std::string kChequeLine = "C122105278C 6724-30106P 4593   /0000012500/";

// Grey, 6 by 2.75 inches at 300 dpi.
inline Image MakeCheque(const std::string& line = kChequeLine) {
  // 0.013 inch at 300 dpi.
  constexpr double kSquare = 3.9;
  Image page({1800, 825}, PixelFormat::kGray, {300, 300}, 230);
  DrawText(page, {100, 120}, "Joanne Foxworthy, 1742 Orchard Lane");
  DrawText(page, {100, 370}, "Pay to the order of");
  FillBox(page, {480, 375, 1300, 376}, {20, 20, 20});
  for (int i = 0; i < Count(line); ++i) {
    if (line[i] == ' ') continue;
    // Throws for a character without a glyph, so a line may hold only the map's keys and blanks.
    const std::string& glyph = kMicrGlyphs.at(line[i]);
    for (int square = 0; square < Count(glyph); ++square) {
      // A glyph's rows are seven squares and a separating blank, so square % 8 is the column and
      // square / 8 the row. Edges are rounded rather than widths: neighbouring squares meet
      // without gap or overlap, though some are 3 pixels wide and others 4.
      const auto x = [&](int column) { return RoundToInt(100 + 37.5 * i + kSquare * (square % 8 + column)); };
      const auto y = [&](int row) { return RoundToInt(734 + kSquare * (square / 8 + row)); };
      if (glyph[square] == '#') FillBox(page, {x(0), y(0), x(1) - 1, y(1) - 1}, {20, 20, 20});
    }
  }
  return page;
}

}  // namespace yelm::test
