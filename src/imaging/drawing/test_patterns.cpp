/*
 * Paints marks straight into an image: discs copied from elsewhere in the same image, groups of
 * four bars sized in inches, and Code 39 symbols sized in pixels. The symbol's measuring and
 * drawing functions walk the text with the same table and the same width rule, so a change to one
 * must be made in the other or layouts based on the measured width no longer match.
 */
#include "imaging/drawing/test_patterns.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/arithmetic.h"
#include "imaging/drawing/builtin_font.h"
#include "imaging/drawing/fills.h"

namespace yelm {
namespace {

// Bars 1 and 2 of the pattern are wide in 1100; a reader tells the seven apart by the bars' widths alone.
constexpr std::array<std::array<bool, 4>, kSegmentPatterns> kSegmentBars = {
    {{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 0, 1}, {1, 0, 1, 0}, {0, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 0}}};
constexpr double kWideSegment = 0.2;     // inches
constexpr double kNarrowSegment = 0.08;  // inches, also of the gaps

struct Code39Character {
  char c;
  const char* elements;  // bar, space, bar, ...: n narrow, w wide
};

// The published symbology: every character has three wide elements of nine.
constexpr Code39Character kCode39[] = {
    {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"}, {'4', "nnnwwnnnw"},
    {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"}, {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"},
    {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"}, {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"},
    {'F', "nnwnwwnnn"}, {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
    {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"}, {'O', "wnnnwnnwn"},
    {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"}, {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"},
    {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"}, {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"},
    {'Z', "nwwnwnnnn"}, {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'$', "nwnwnwnnn"},
    {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"}, {'*', "nwnnwnwnn"},
};
// With three wide elements of nine, a character takes 6 + 3 x 3 = 15 narrow widths, and 16 with
// the gap after it.
constexpr int kWideFactor = 3;
constexpr int kTextGap = 2;  // pixels between the bars and their text

// Gives null for a character that is not in the table, and the callers then skip it. The cast to
// unsigned char is needed because toupper is undefined for negative values. An asterisk is looked
// up like any other character; the callers add none, so a text must bring its own start and stop
// marks.
const char* Code39Elements(char c) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Code39Character& entry : kCode39) {
    if (entry.c == upper) return entry.elements;
  }
  return nullptr;
}

int ElementWidth(char element, int narrow) { return element == 'w' ? kWideFactor * narrow : narrow; }

}  // namespace

void CopyDiscFromOffset(MutableImageView image, PixelPoint centre, PixelPoint source, int diameter) {
  const int radius = diameter / 2;
  const int dx = source.x - centre.x;
  const int dy = source.y - centre.y;
  const int bytes = image.is_bitonal() ? 1 : image.channels();
  // In a bitonal image `at`, `shift` and this limit count bytes; otherwise they count pixels, and
  // `bytes` turns them into addresses.
  const int last_byte = image.is_bitonal() ? image.row_bytes() - 1 : image.width() - 1;
  const Span rows = Span{centre.y - radius, centre.y + radius}.ClippedTo(image.bounds().rows());
  for (int y = rows.first; y <= rows.last; ++y) {
    // Half the disc's chord in this row: with radius 5, a row 3 away from the centre reaches 4
    // columns to each side. The rows stay within the radius, so the root is never of a negative
    // number.
    const int reach = RoundToInt(std::sqrt(Square<double>(radius) - Square<double>(y - centre.y)));
    Span columns = Span{centre.x - reach, centre.x + reach}.ClippedTo(image.bounds().columns());
    // Columns 13 to 42 become bytes 1 to 5, so pixels 8 to 47 are replaced, including some just
    // outside the disc.
    if (image.is_bitonal()) columns = {columns.first / 8, columns.last / 8};
    // The division drops the remainder, so a bitonal source moves sideways in steps of eight
    // pixels; a dx of 13 acts as 8.
    const int shift = image.is_bitonal() ? dx / 8 : dx;
    const uint8_t* from = image.row(std::clamp(y + dy, 0, image.height() - 1));
    uint8_t* to = image.row(y);
    for (int at = columns.first; at <= columns.last; ++at) {
      const int taken = std::clamp(at + shift, 0, last_byte);
      // Source and destination can be the same pixel, which memcpy would not allow.
      std::memmove(to + at * bytes, from + taken * bytes, bytes);
    }
  }
}

Status DrawSegmentPattern(MutableImageView image, int index, const SegmentPlacement& placement) {
  if (index < 0 || index >= kSegmentPatterns) return kInvalidParameter;
  const double dpi = image.x_dpi();
  const int top = TruncToInt(dpi * placement.y);
  // The last row painted, as FillRect's box includes its ends. At 300 dpi, y = 1 and height = 0.5
  // give rows 300 to 449.
  const int bottom = TruncToInt((placement.y + placement.height) * dpi) - 1;
  int x = TruncToInt(dpi * placement.x);
  for (const bool wide : kSegmentBars[index]) {
    // Each width is truncated to whole pixels before it is added up. At 300 dpi a wide bar is 60
    // pixels and a narrow bar or gap 24, so pattern 1 placed at x = 0 covers columns 0-59, 84-143,
    // 168-191 and 216-239.
    const int width = TruncToInt((wide ? kWideSegment : kNarrowSegment) * dpi);
    FillRect(image, {x, top, x + width - 1, bottom}, {});
    x += width + TruncToInt(kNarrowSegment * dpi);
  }
  return kOk;
}

int MeasureCode39Width(std::string_view text, int narrow) {
  int width = 0;
  for (const char c : text) {
    const char* elements = Code39Elements(c);
    if (elements == nullptr) continue;
    for (const char* element = elements; *element != 0; ++element) width += ElementWidth(*element, narrow);
    // The gap is counted after the last character too: "AB" with narrow = 2 measures 2 x 16 x 2 =
    // 64.
    width += narrow;
  }
  return width;
}

void DrawCode39Barcode(MutableImageView image, std::string_view text, const Code39Options& options) {
  const Turn turn = TurnOfDegrees(options.orientation);
  // Distance from the origin in the direction of reading. Everything is laid out as if unturned,
  // and TurnedAround then moves each box to its place for the orientation.
  int along = 0;
  for (const char c : text) {
    const char* elements = Code39Elements(c);
    if (elements == nullptr) continue;
    for (int i = 0; elements[i] != 0; ++i) {
      const int width = ElementWidth(elements[i], options.narrow);
      // The strings in the table start with a bar, so even positions are bars and odd ones spaces.
      const bool bar = i % 2 == 0;
      if (bar)
        FillRect(image, TurnedAround(options.origin, {along, 0, along + width - 1, options.height - 1}, turn), {});
      along += width;
    }
    along += options.narrow;
  }
  if (options.text_height <= 0) return;
  // A box of a single point, so its left and top still name that point after turning. `along` now
  // holds the full width: for 32 pixels and a height of 20 the text is centred on (16, 22). The
  // text is passed whole, including characters that gave no bars.
  const Rect below =
      TurnedAround(options.origin, {along / 2, options.height + kTextGap, along / 2, options.height + kTextGap}, turn);
  (void)RenderTextWithBuiltInFont(image, text,
                                  {.position = {below.left, below.top},
                                   .height = options.text_height,
                                   .orientation = options.orientation,
                                   .anchor = TextAnchor::kCentre});
}

}  // namespace yelm
