/*
 * Reads Postnet by following bars from one to the next and telling tall from short. A row is
 * searched for an inked word behind enough white; from there each bar is measured up and down, and
 * the next one is sought near the baseline, where short bars have ink too. The heights are checked
 * digit by digit on the way, then turned into text once their number and check sum are right. A
 * failed attempt still reports how far it got, so that the row search can resume there.
 */
#include "barcode/linear/postnet.h"

#include "barcode/linear/bar_follower.h"
#include "barcode/symbol_patterns.h"

namespace yelm::linear {
namespace {

constexpr int kBarsPerDigit = 5;
// Two frame bars and five for each digit, check digit included: 32 bars are 2 + 6 * 5, a text of
// five digits. Keep them ascending for the binary search, with kMostBars as the last.
constexpr int kBarCounts[] = {32, 37, 52, 62};
constexpr int kMostBars = 62;
// The index is the digit, and a set bit is a tall bar, the leftmost bar first.
constexpr std::array kDigitPatterns = {0b11000, 0b00011, 0b00101, 0b00110, 0b01001,
                                       0b01010, 0b01100, 0b10001, 0b10010, 0b10100};

// All in pixels.
constexpr int kLead = 2 * kWordPixels;
constexpr int kTallestFirstBar = 85;
constexpr int kShortestBar = 4;
constexpr int kWidestBar = 10;
constexpr int kPointsNearBaseline = 8;

// What the height of the first bar says about the size of the print.
struct HeightClass {
  int widest_gap = 10;
  int edge_tolerance = 5;
  int least_pitch = 6;  // not included
};

HeightClass HeightClassOf(int height) {
  return height <= 30 ? HeightClass() : height < 43 ? HeightClass{12, 7, 9} : HeightClass{16, 8, 12};
}

struct Bar {
  int height = 0;           // 0 for a mark that is too tall
  Vector<PixelPoint> edge;  // from the baseline on
};

struct BarSequence {
  Vector<int> heights;  // from left to right
  int last_column = 0;
  int last_row = 0;
};

Bar MeasureBar(ImageView image, PixelPoint start, int to_baseline, int limit, int tolerance) {
  Bar bar{.edge = {start}};
  const auto record = [&](PixelPoint point) { bar.edge.push_back(point); };
  const int near = FollowBarEdge(image, start, to_baseline, limit, tolerance, record);
  // Puts the baseline end in front, before the points on the far side are added. FindNextBar and
  // the column of the last bar rely on that order.
  std::ranges::reverse(bar.edge);
  const int far = FollowBarEdge(image, start, -to_baseline, limit, tolerance, record);
  if (near < limit && far < limit) bar.height = near + far;
  return bar;
}

std::optional<PixelPoint> FindNextBar(ImageView image, const Bar& bar, const HeightClass& size) {
  for (const auto [edge, y] : std::span(bar.edge).first(std::min(Count(bar.edge), kPointsNearBaseline))) {
    // The follower may run a pixel or two beside the edge.
    const int first = FindBlack(image, edge, edge + 2, y);
    int end = first;
    while (end - first < kWidestBar && IsBlackAt(image, end, y)) ++end;
    const int next = FindBlack(image, end, end + size.widest_gap, y);
    // A bar wider than kWidestBar leaves `next` equal to `end`, and a search that finds nothing
    // ends past the gap; both fail here. With a bar from 100 to 102 and the next at 109, the gap
    // is 6 and the pitch 9, which the smallest class accepts.
    if (next > end && next - end <= size.widest_gap && next - first > size.least_pitch) return PixelPoint{next, y};
  }
  return std::nullopt;
}

std::optional<int> DecodePostnetDigit(std::span<const int> heights, int full_height) {
  // Six tenths of a full bar: at 50 pixels the threshold is 30, so 31 is tall and 30 is short.
  const int threshold = (full_height + full_height / 5) / 2;
  int pattern = 0;
  for (const int height : heights) pattern = 2 * pattern + (height > threshold ? 1 : 0);
  return ValueOfPattern(kDigitPatterns, pattern);
}

// Goes from bar to bar for as long as they make digits, which they do in either order.
BarSequence FollowBars(ImageView image, PixelPoint start, int to_baseline) {
  Bar bar = MeasureBar(image, start, to_baseline, kTallestFirstBar, HeightClass().edge_tolerance);
  const int full_height = bar.height;
  const HeightClass size = HeightClassOf(full_height);
  // Together with kShortestBar this demands a first bar of at least 20 pixels.
  const int shortest = full_height / 5;
  BarSequence bars{.last_column = start.x, .last_row = start.y};
  while (shortest >= kShortestBar && bar.height >= shortest) {
    bars.heights.push_back(bar.height);
    bars.last_column = bar.edge.front().x;
    bars.last_row = std::max({bars.last_row, bar.edge.front().y, bar.edge.back().y});
    const int count = Count(bars.heights);
    // The first bar is a frame bar, so digits are complete at 6, 11, 16 bars and so on. The table
    // holds all ten ways to have two tall bars in five, so a digit read backwards also passes, and
    // the direction need not be known yet.
    const bool ends_digit = count > 1 && count % kBarsPerDigit == 1;
    if (ends_digit && !DecodePostnetDigit(std::span(bars.heights).last(kBarsPerDigit), full_height)) break;
    const std::optional<PixelPoint> next = FindNextBar(image, bar, size);
    if (!next || count == kMostBars) return bars;
    bar = MeasureBar(image, *next, to_baseline, full_height + full_height / 4, size.edge_tolerance);
  }
  // Reached when a bar is too short or too tall, or five make no digit. The last column is kept
  // for the caller.
  bars.heights.clear();
  return bars;
}

// The digits without the check digit.
std::optional<String> DecodePostnetHeights(Vector<int> heights, bool reversed) {
  if (!std::ranges::binary_search(kBarCounts, Count(heights))) return std::nullopt;
  // Taken before the reversal, so that the threshold is the one the bars were followed with.
  const int full_height = heights.front();
  if (reversed) std::ranges::reverse(heights);
  String digits;
  int sum = 0;
  // Leaves out both frame bars: with 32 bars the digits start at 1, 6, 11, 16, 21 and 26.
  for (int first = 1; first + kBarsPerDigit < Count(heights); first += kBarsPerDigit) {
    const std::optional<int> digit = DecodePostnetDigit(std::span(heights).subspan(first, kBarsPerDigit), full_height);
    if (!digit) return std::nullopt;
    sum += *digit;
    digits += static_cast<char>('0' + *digit);
  }
  digits.pop_back();
  return sum % 10 == 0 ? std::optional(digits) : std::nullopt;
}

// Whether the word is inked in half of the ten rows around the line.
bool IsBarLike(ImageView image, int word, int y) {
  int rows = 0;
  for (int row = y - 5; row < y + 5; ++row)
    rows += FindBlack(image, word, word + kWordPixels - 1, row) < word + kWordPixels ? 1 : 0;
  return rows > 4;
}

LinearSymbolBand ReadPostnetRow(const LinearScanContext& scan, int y, bool reversed) {
  const bool along_rows = scan.axis == Axis::kHorizontal;
  // Transposing mirrors a symbol.
  const int to_baseline = reversed != along_rows ? kDown : kUp;
  // A blank rest of the row also ends the search through this limit, as the position just behind
  // the strip lies beyond it.
  const int last_start = scan.strip.right + 1 - (along_rows ? 10 * kWordPixels : 100);
  for (int white_from = scan.strip.left;;) {
    const int x = FindBlack(scan.image, white_from, scan.strip.right, y);
    const int word = x & -kWordPixels;
    if (word > last_start) return {};
    const bool is_candidate = word - white_from >= kLead && IsBarLike(scan.image, word, y);
    white_from = word + kWordPixels;
    if (!is_candidate) continue;
    const BarSequence bars = FollowBars(scan.image, {x, y}, to_baseline);
    if (std::optional<String> text = DecodePostnetHeights(bars.heights, reversed)) {
      return {.symbols = {{BarcodeTypeIndex::kPostnet, *std::move(text), reversed, y, {x, bars.last_column}}},
              .next_row = bars.last_row + kNextStripDistance};
    }
    // Skips the bars already followed, but never goes back before the next word, or the loop could
    // meet the same bar again.
    white_from = std::max(white_from, bars.last_column & -kWordPixels);
  }
}

}  // namespace

// Each line is read both ways before the next, or the strip would move past a code that stands the other way round.
LinearSymbolBand DecodePostnet(const LinearScanContext& scan) {
  for (LineOrder lines(scan); !lines.done(); lines.Advance()) {
    for (const bool reversed : {false, true}) {
      if (!(reversed ? scan.reads_backward() : scan.reads_forward())) continue;
      LinearSymbolBand band = ReadPostnetRow(scan, lines.row(), reversed);
      if (!band.symbols.empty()) return band;
    }
    if (scan.Has(kScanOnePass)) break;
  }
  return {};
}

}  // namespace yelm::linear
