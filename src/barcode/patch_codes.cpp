/*
 * Looks along rows of pixels for four bars framed by white near an edge of the page. The bitonal
 * page is read once as it stands and once turned by a quarter, so one row reader serves all four
 * edges. Each row becomes run lengths, a window of four bars slides over them, and a window of the
 * right widths adds a row to the tally of its pattern and edge. Patterns with enough rows become
 * finds, and only then are positions from the turned page mapped back.
 */
#include "barcode/patch_codes.h"

#include <cmath>

#include "barcode/symbol_patterns.h"
#include "core/arithmetic.h"
#include "imaging/bitonal/runs.h"
#include "imaging/turning/point_turns.h"
#include "imaging/turning/quarter_turns.h"
#include "pagegeom/outline/outline_operations.h"

namespace yelm {
namespace {

constexpr int kBars = 4;
// From the page's edge inwards, in the order of BarcodeTypeIndex.
constexpr std::array kPatterns = {0b1100, 0b1001, 0b1010, 0b0110, 0b0101, 0b0011};
// Parallel to kPatterns: 0b0110, at index 3, is reported as PatchCode4.
constexpr std::string_view kNames = "1234T6";

// Pixels along a row, which crosses the bars of a skewed page at a slant.
struct PatchWidths {
  int dead_zone;
  // Measured from the row's left or right end to the far side of the symbol.
  int allowed_distance;
  Span thick;
  Span thin;
};

PatchWidths WidthsOf(const PatchCodeSettings& settings, const Tetragon& page, int dpi) {
  const Point top = page.top_right - page.top_left;
  // A row that crosses a tilted page covers more pixels per mil, hence the division by the cosine
  // of the top edge's angle.
  const auto pixels = [&, cosine = std::cos(std::atan2(top.y, top.x))](int mils) {
    return mils / 1000.0 / cosine * dpi;
  };
  const auto around = [&, margin = pixels(settings.width_margin)](int mils, double allowance) {
    // The allowance widens the range downwards only: 40 pixels with allowance 1.5 and no margin
    // accept 38 to 40.
    return Span{TruncToInt(pixels(mils) - margin - allowance), TruncToInt(pixels(mils) + margin + 0.5)};
  };
  return {TruncToInt(pixels(settings.dead_zone) + 0.5), TruncToInt(pixels(settings.allowed_distance) + 0.5),
          around(settings.thick_width, 1.5), around(settings.thin_width, 0.5)};
}

struct Tally {
  int rows = 0;
  PixelPoint position;
};
using Tallies = std::array<Tally, kPatterns.size()>;

struct RowTallies {
  Tallies from_left;
  Tallies from_right;
};

// Four bars and the five spaces around them.
struct Window {
  std::span<const int> bars;
  std::span<const int> spaces;

  bool IsFramed(const PatchWidths& widths) const {
    return spaces.front() >= widths.dead_zone && spaces.back() >= widths.dead_zone &&
           std::ranges::all_of(spaces.subspan(1, kBars - 1), [&](int width) { return widths.thin.Contains(width); });
  }

  // Reads from the page's edge inwards. Thick, thick, thin, thin gives 0b1100 from the left but
  // 0b0011 from the right. A width in both ranges counts as thin.
  std::optional<int> Pattern(const PatchWidths& widths, bool from_right) const {
    int pattern = 0;
    for (int i = 0; i < kBars; ++i) {
      const int width = bars[from_right ? kBars - 1 - i : i];
      const bool is_thin = widths.thin.Contains(width);
      if (!is_thin && !widths.thick.Contains(width)) return std::nullopt;
      pattern = 2 * pattern + (is_thin ? 0 : 1);
    }
    return ValueOfPattern(kPatterns, pattern);
  }

  // spaces[i] lies before bars[i], so starting at 1 leaves out both outer spaces.
  int Length() const {
    int length = bars.front();
    for (int i = 1; i < kBars; ++i) length += spaces[i] + bars[i];
    return length;
  }
};

// The position kept is the one nearest to the page's top or left, which on a turned page is seen last.
void CountPatchPattern(Tally& tally, PixelPoint position, bool turned) {
  if (++tally.rows == 1 || turned) tally.position = position;
}

void TallyRow(ImageView image, int y, Span columns, const PatchWidths& widths, bool turned, RowTallies& tallies) {
  const RowRunLengths runs = CollectRowRunLengths(image, y, columns.first, columns.last);
  // A window needs five spaces. Passing this test also means that there is a black run for the
  // front() below.
  if (Count(runs.white) <= kBars) return;
  const std::span<const int> spaces = runs.white;
  // Drops a black run that touches the row's start, so that bars[k] follows spaces[k].
  const std::span<const int> bars = std::span(runs.black).subspan(runs.first_is_white ? 0 : 1);
  int x = columns.first + (runs.first_is_white ? 0 : runs.black.front());
  // Here x is the start of spaces[k], and in the body the start of bars[k]. The step adds that bar
  // even after a continue.
  for (int k = 0; k + kBars < Count(spaces); x += bars[k++]) {
    x += spaces[k];
    const Window window{bars.subspan(k, kBars), spaces.subspan(k, kBars + 1)};
    if (!window.IsFramed(widths)) continue;
    // A symbol that ends too far from the left must begin close enough to the right, or it is
    // skipped.
    const bool from_right = x + window.Length() - columns.first > widths.allowed_distance;
    if (from_right && columns.last - x > widths.allowed_distance) continue;
    if (const std::optional<int> pattern = window.Pattern(widths, from_right)) {
      CountPatchPattern((from_right ? tallies.from_right : tallies.from_left)[*pattern], {x, y}, turned);
    }
  }
}

RowTallies TallyRows(const PatchCodeSettings& settings, ImageView image, const Tetragon& page, bool turned) {
  const Vector<Span> rows = GetPaddedTetragonRowSpans(&page, image.size());
  const PatchWidths widths = WidthsOf(settings, page, image.x_dpi());
  RowTallies tallies;
  // The lower bound of 1 keeps a zero or negative step from stalling the loop.
  for (int y = 0; y < image.height(); y += std::max(settings.step, 1))
    TallyRow(image, y, rows[y], widths, turned, tallies);
  return tallies;
}

}  // namespace

void ReadPatchCodes(const PatchCodeSettings& settings, ImageView bitonal, const Tetragon& page, LinearFinds& finds) {
  const RowTallies upright = TallyRows(settings, bitonal, page, false);
  const RowTallies turned =
      TallyRows(settings, RotateImage90(bitonal), MapTetragonQuarterTurn(page, Turn::kQuarter, bitonal.size()), true);

  const auto report = [&](const Tallies& tallies, BarcodeOrientation direction) {
    for (int pattern = 0; pattern < Count(tallies) && Count(finds) < kMaxBarcodes; ++pattern) {
      const auto [rows, at] = tallies[pattern];
      // Even a minimum of zero takes one row, so patterns that were not met stay out.
      if (rows <= std::max(settings.min_count, 0)) continue;
      // Row y of the turned image is page column width - 1 - y: on a page 1000 wide, row 0 is
      // column 999.
      finds.push_back({static_cast<BarcodeTypeIndex>(static_cast<int>(BarcodeTypeIndex::kPatchCode1) + pattern),
                       String("PatchCode") + kNames[pattern],
                       ReadsAlongRows(direction) ? at : PixelPoint{bitonal.width() - 1 - at.y, at.x}, direction});
    }
  };
  report(upright.from_left, BarcodeOrientation::kLeftToRight);
  report(turned.from_left, BarcodeOrientation::kTopToBottom);
  report(upright.from_right, BarcodeOrientation::kRightToLeft);
  report(turned.from_right, BarcodeOrientation::kBottomToTop);
}

}  // namespace yelm
