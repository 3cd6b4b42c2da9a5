/*
 * Re-reads small cells, such as commas, dots and dashes, from the shape of their box and its place
 * between the lines of the script. AsMark offers a low and a high reading for a box, or nothing
 * for a larger cell, and RefinePunctuation takes one that the alphabet has and then removes blank
 * cells.
 */
#include "text/recognition/free_reading/punctuation.h"

#include <cstdlib>

#include "core/arithmetic.h"

namespace yelm {
namespace {

constexpr double kMarkHeightPercent = 60;  // of the x-height

int64_t LineYAt(const Rect& box, double slope, double intercept) {
  const int centre = (box.left + box.right) / 2;
  return TruncToInt(centre * slope + intercept + 0.5);
}

// What a small mark of this shape is when it lies low and when it does not; nothing for a larger cell.
struct MarkChoice {
  bool lies_low = false;
  char low = 0;
  char high = 0;
};

std::optional<MarkChoice> AsMark(const Rect& box, const LineGeometry& geometry) {
  const int64_t cap = LineYAt(box, geometry.Slope, geometry.CapLine);
  const int64_t x_line = LineYAt(box, geometry.Slope, geometry.XLine);
  const int64_t base = LineYAt(box, geometry.Slope, geometry.Baseline);
  // A tail below the baseline does not count towards the height. With an x-height of 20, a cell of
  // 12 pixels or more is no mark.
  const int64_t inside = box.bottom > base ? base - box.top : box.bottom - std::max<int64_t>(cap, box.top);
  if (inside >= TruncToInt(geometry.x_height() * kMarkHeightPercent / 100 + 0.999)) return std::nullopt;

  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  const int64_t off_base = std::abs(box.bottom - base);
  // A wide mark whose bottom is 2 off the baseline and whose top is 10 off the x-line lies low, as
  // 6 < 10.
  if (width > 3 * height / 2) return MarkChoice{3 * off_base < std::abs(box.top - x_line), '_', '-'};
  if (3 * width / 2 < height && height > 4) return MarkChoice{off_base < std::abs(box.top - cap), ',', '\''};
  return MarkChoice{2 * off_base < std::abs(box.top - x_line), '.', '-'};
}

}  // namespace

void RefinePunctuation(Cells& cells, const Alphabet& alphabet, const LineGeometry& geometry) {
  for (CharacterCell& cell : cells) {
    const std::optional<MarkChoice> mark = AsMark(cell.box, geometry);
    if (!mark) continue;
    // A low mark that the alphabet lacks falls back to the high one, and to a blank if that is
    // lacking too.
    cell.Best = mark->lies_low && alphabet.Has(mark->low) ? mark->low : alphabet.Has(mark->high) ? mark->high : ' ';
    cell.LowerCase = false;
  }
  std::erase_if(cells, [](const CharacterCell& cell) { return cell.is_blank(); });
}

}  // namespace yelm
