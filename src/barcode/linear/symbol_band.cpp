#include "barcode/linear/symbol_band.h"

#include "barcode/linear/bar_follower.h"
#include "barcode/linear/row_scanner.h"

namespace yelm::linear {
namespace {

constexpr int kTallestBar = 600;  // rows to either side
constexpr int kLargestTolerance = 4;
constexpr int kMaxSymbolsInBand = 7;
constexpr int kLeastLinesInBand = 10;

// Pixels around a stretch of ink that are searched with it.
constexpr int kRunMargins = 112;  // on both sides together
constexpr int kRegionLead = 64;
constexpr int kRegionTail = 86;

// The rows of a symbol's first bar, and a quarter more.
Span MeasureBand(const LinearScanContext& scan, const LinearSymbolResult& symbol) {
  const auto follow = [&](int direction) {
    const PixelPoint start{symbol.columns.first, symbol.row};
    const int rows = FollowBarEdge(scan.image, start, direction, kTallestBar, scan.edge_tolerance);
    if (rows > 0 || symbol.type != BarcodeTypeIndex::kInterleaved2of5) return rows;
    return FollowBarEdge(scan.image, start, direction, kTallestBar, kLargestTolerance);
  };
  const int up = follow(kUp);
  const int down = follow(kDown);
  const int height = (up + down) * 5 / 4;
  const int end = (2 * symbol.row + down - up) / 2 + height / 2;
  return Span{end - height, end - 1}.ClippedTo(scan.strip.rows());
}

// The stretches of some rows that lie between gaps of at least `gap` white columns.
Vector<Span> InkedStretches(const LinearScanContext& scan, Span rows, int gap) {
  Vector<Span> stretches;
  for (int x = scan.strip.left; x <= scan.strip.right; ++x) {
    bool inked = false;
    for (int y = rows.first; y <= rows.last && !inked; ++y) inked = IsBlackAt(scan.image, x, y);
    if (!inked) continue;
    if (stretches.empty() || x - stretches.back().last > gap) stretches.push_back({x, x});
    stretches.back().last = x;
  }
  return stretches;
}

// Along a row, symbols are told apart by an all-white word, which must be longer than their own spaces.
Vector<Span> RunsOfWords(const LinearScanContext& scan, const LinearSymbolResult& first) {
  constexpr int kShortestRun = 64;
  const int word = first.wide_space >= kWordPixels ? 2 * kWordPixels : kWordPixels;
  const int lead = std::max(4 * kWordPixels - word, scan.lead_words * kWordPixels);
  const auto is_inked = [&](int x) { return FindBlack(scan.image, x, x + word - 1, first.row) < x + word; };
  Vector<Span> runs;
  for (int x = scan.strip.left; x <= scan.strip.right; x += word) {
    const int start = x;
    while (is_inked(x)) x += word;
    if (start > scan.strip.left && x - start >= kShortestRun)
      runs.push_back({start - lead, x - lead + kRunMargins - 1});
  }
  return runs;
}

Vector<Span> RegionsBetweenGaps(const LinearScanContext& scan, Span rows, int gap) {
  constexpr int kShortestRegion = 81;
  Vector<Span> regions;
  for (const Span ink : InkedStretches(scan, rows, gap)) {
    if (ink.length() >= kShortestRegion)
      regions.push_back({(ink.first - kRegionLead) & -kWordPixels, ink.last + kRegionTail});
  }
  return regions;
}

// Where to look for symbols. The row of the first find often grazes the top of its bars, and then misses neighbours
// that lie a little lower; its gaps also cut through symbols with wide spaces. So the middle row is asked too, with
// nothing but quiet zones for gaps.
Vector<Span> PlacesInBand(const LinearScanContext& scan, const LinearSymbolResult& first, Span band) {
  constexpr int kColumnGap = 20;
  Vector<Span> places = scan.axis == Axis::kHorizontal
                            ? RunsOfWords(scan, first)
                            : RegionsBetweenGaps(scan, {first.row & ~7, first.row | 7}, kColumnGap);
  const int middle = band.first + band.length() / 2;
  const Vector<Span> more = RegionsBetweenGaps(scan, {middle, middle}, scan.rules.quiet_zone);
  places.insert(places.end(), more.begin(), more.end());
  return places;
}

void AddIfNew(Vector<LinearSymbolResult>& symbols, LinearSymbolResult symbol) {
  const auto overlaps = [&](const LinearSymbolResult& known) {
    return 2 * known.columns.ClippedTo(symbol.columns).length() >
           std::min(known.columns.length(), symbol.columns.length());
  };
  if (std::ranges::none_of(symbols, overlaps)) symbols.push_back(std::move(symbol));
}

Vector<LinearSymbolResult> ScanSideBySide(const LinearScanContext& scan, const LinearSymbolResult& first, Span band) {
  LinearScanContext narrowed = scan;
  narrowed.line_step = std::clamp(band.length() / kLeastLinesInBand, 1, scan.line_step);
  Vector<LinearSymbolResult> symbols;
  for (const Span place : PlacesInBand(scan, first, band)) {
    if (Count(symbols) == kMaxSymbolsInBand) break;
    narrowed.strip = {place.first, band.first, std::min(place.last, scan.strip.right), band.last};
    if (std::optional<LinearSymbolResult> symbol = ScanLinearRows(narrowed).symbol) {
      AddIfNew(symbols, *std::move(symbol));
    }
  }
  AddIfNew(symbols, first);
  StableSort(symbols, [](const auto& a, const auto& b) { return a.columns.first < b.columns.first; });
  if (first.reversed) std::ranges::reverse(symbols);
  return symbols;
}

}  // namespace

LinearSymbolBand ScanLinearBand(const LinearScanContext& scan) {
  RowScan scanned = ScanLinearRows(scan);
  if (!scanned.symbol) return {.lines_scanned = scanned.lines, .partial = scanned.partial};
  const LinearSymbolResult& first = *scanned.symbol;
  if (!scan.Has(kScanSideBySide)) {
    const int down = FollowBarEdge(scan.image, {first.columns.first, first.row}, kDown, kTallestBar, kLargestTolerance);
    return {.symbols = {first}, .next_row = first.row + down + kNextStripDistance, .lines_scanned = scanned.lines};
  }
  const Span band = MeasureBand(scan, first);
  return {.symbols = ScanSideBySide(scan, first, band),
          .height = band.length(),
          .next_row = band.last + 1 + kNextStripDistance,
          .lines_scanned = scanned.lines};
}

}  // namespace yelm::linear
