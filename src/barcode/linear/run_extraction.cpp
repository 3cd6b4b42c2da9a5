#include "barcode/linear/run_extraction.h"

#include "barcode/linear/bar_follower.h"
#include "barcode/linear/byte_tables.h"

namespace yelm::linear {
namespace {

constexpr int kNibblePixels = 4;    // white is counted in these
constexpr int kLeastSkip = 64;      // pixels before an expected symbol that are worth skipping
constexpr int kLeastWordsBack = 2;  // from an expected start
constexpr int kRetryReach = 6 * kWordPixels;
constexpr int kSlopeChange = 3;
constexpr int kVotedRound = 1;
constexpr int kWidestFirstBar = 32;  // pixels, however short the quiet zone

constexpr int WordStart(int x) { return x & -kWordPixels; }

// A sample is black when `needed` of this many rows, from the line's row down, are.
struct Vote {
  int rows = 1;
  int needed = 1;
};

Vote VoteOf(const LinearScanContext& scan, const CrossingLine& line) {
  const int rows = line.is_steep ? 3 : 8;
  if (scan.Has(kScanHeavyPrint)) return {rows, line.is_steep ? 3 : 7};
  if (scan.Has(kScanLightPrint)) return {rows, 1};
  return {rows, line.is_steep ? 2 : 5};
}

// A row of the strip, sampled pixel by pixel.
struct RowSampler {
  static constexpr int kPixels = 1;

  bool IsBlack(PixelPoint at) const {
    int votes = 0;
    for (int row = 0; row < vote.rows; ++row) votes += IsBlackAt(image, at.x, at.y + row) ? 1 : 0;
    return votes >= vote.needed;
  }

  ImageView image;
  Vote vote;
};

// Columns are sampled on every second row, in the byte of eight pixels that holds the line's pixel.
constexpr int kColumnSampleRows = 2;
constexpr int kColumnSkipFrom = 40;  // rows before an expected symbol beyond which the start is moved
constexpr int kColumnLeadRows = 34;
constexpr int kColumnSamplesWithoutStart = 50;  // that end a retry

// The black pixels of the byte of `page` that holds the pixel, leftmost first; white outside the page.
uint8_t BlackByteAt(ImageView page, int row, int column) {
  if (!page.bounds().Contains(column, row)) return 0;
  return kBlackLeftFirst[page.row(row)[column / 8]];
}

// A sample of a column is black by its own pixel, or by the count of black pixels across the column: in its byte on a
// steep line, which soon leaves a leaning bar, else in the three bytes around it.
struct ColumnVote {
  bool counts = false;
  bool wide = false;
  int needed = 1;
};

ColumnVote ColumnVoteOf(const LinearScanContext& scan, const CrossingLine& line) {
  const bool wide = !line.is_steep;
  if (scan.Has(kScanHeavyPrint)) return {true, wide, wide ? 21 : 8};
  if (scan.Has(kScanLightPrint)) return {true, wide, wide ? 6 : 2};
  return {true, wide, wide ? 12 : 5};
}

// A column of the page itself, at a position taken as in the transposed strip: along the column first, then across.
struct ColumnSampler {
  static constexpr int kPixels = kColumnSampleRows;

  bool IsBlack(PixelPoint at) const {
    const uint8_t byte = BlackByteAt(page, at.x, at.y);
    if (!vote.counts) return (byte >> (at.y & 7) & 1) != 0;
    int count = kBitCounts[byte];
    if (vote.wide)
      count += kBitCounts[BlackByteAt(page, at.x, at.y - 8)] + kBitCounts[BlackByteAt(page, at.x, at.y + 8)];
    return count >= vote.needed;
  }

  ImageView page;
  ColumnVote vote;
};

// Walks along a crossing line, run by run, a sample at a time.
template <typename Sampler>
class LineWalker {
 public:
  LineWalker(const LinearScanContext& scan, const CrossingLine& line, Sampler sampler, PixelPoint start)
      : last_(scan.strip.right), line_(line), sampler_(sampler), at_(start) {}

  PixelPoint position() const { return at_; }
  bool at_end() const { return at_.x > last_; }

  // The length of the run, but no more than about `limit`. A diagonal step is a third longer than a plain one.
  int Cross(bool black, int limit) {
    const int first = at_.x;
    const int last = std::min(last_, first + limit - 1);
    int diagonals = 0;
    while (at_.x <= last && sampler_.IsBlack(at_) == black) {
      for (int step = 0; step < Sampler::kPixels; ++step, ++at_.x) {
        const int rows = line_.row_steps[phase_];
        at_.y += rows;
        diagonals += rows != 0 ? 1 : 0;
        if (++phase_ == line_.period) phase_ = 0;
      }
    }
    return at_.x - first + (diagonals + 1) / 3;
  }

 private:
  int last_;
  const CrossingLine& line_;
  Sampler sampler_;
  PixelPoint at_;
  int phase_ = 0;
};

// Where the white that begins with the first all-white word from `x` on is counted from.
int NextWhiteStretch(const LinearScanContext& scan, int x, int y) {
  const auto is_white = [&](int first, int count) {
    return FindBlack(scan.image, first, first + count - 1, y) == first + count;
  };
  int word = WordStart(x + kWordPixels - 1);
  while (word <= scan.strip.right && !is_white(word, kWordPixels)) word += kWordPixels;
  int first = word;
  while (word - first < kWordPixels - kNibblePixels && is_white(first - kNibblePixels, kNibblePixels))
    first -= kNibblePixels;
  return first;
}

// A line that enters or leaves a leaning symbol through its top or bottom has more bars just below or above that end.
bool IsWholeSymbol(ImageView image, PixelPoint first, PixelPoint end, std::span<const int16_t> widths, int window) {
  constexpr int kDistance = 6;  // also the most by which the outer bars can lean over that many rows
  const int wide = std::ranges::max(widths.first(std::min(Count(widths), window - 1)));
  const auto is_clear = [&](int x, int y) { return FindBlack(image, x, x + wide, y) > x + wide; };
  // After a short quiet zone the line has gone on into a neighbour, and where it ends says nothing.
  const bool has_run_on = std::ranges::max(widths) > 2 * wide;
  return std::ranges::all_of(std::array{-kDistance, 0, kDistance}, [&](int rows) {
    return is_clear(first.x - kDistance - wide - 1, first.y + rows) &&
           (has_run_on || is_clear(end.x + kDistance, end.y + rows));
  });
}

}  // namespace

struct RunExtractor::Candidate {
  std::optional<Identification> identified;
  int count = 0;  // of its widths
  PixelPoint first;
  PixelPoint end;  // just behind its last bar
};

SlantRequest RunExtractor::SlantRequestOf(const LineAttempt& attempt) const {
  const bool interleaved_columns =
      scan_.axis == Axis::kVertical && attempt.subset == LinearSymbologyFlag(BarcodeTypeIndex::kInterleaved2of5);
  const bool follows_curve = attempt.round > kVotedRound || interleaved_columns;
  return {follows_curve, attempt.retry == 2 ? kSlopeChange : attempt.retry == 3 ? -kSlopeChange : 0};
}

RunExtractor::Candidate RunExtractor::MeasureCandidate(const LineAttempt& attempt, PixelPoint first_bar,
                                                       const CrossingLine& line) {
  // On another row a leaning bar lies up to as many columns aside.
  const int run_up = line.row_shift != 0 ? std::abs(line.row_shift) + 2 : 0;
  const bool votes = attempt.round == kVotedRound && !SlantRequestOf(attempt).follows_curve;
  const PixelPoint start{first_bar.x - run_up, first_bar.y + line.row_shift};
  const auto measure = [&](auto walker) {
    walker.Cross(false, run_up + kWordPixels);
    return MeasureRuns(attempt, walker);
  };
  if (scan_.axis == Axis::kHorizontal) {
    return measure(LineWalker(scan_, line, RowSampler{scan_.image, votes ? VoteOf(scan_, line) : Vote()}, start));
  }
  return measure(
      LineWalker(scan_, line, ColumnSampler{scan_.page, votes ? ColumnVoteOf(scan_, line) : ColumnVote()}, start));
}

RunExtractor::Candidate RunExtractor::MeasureRuns(const LineAttempt& attempt, auto& walker) {
  Candidate candidate{.first = walker.position(), .end = walker.position()};
  for (int count = 0; count < kMaxRuns && !walker.at_end();) {
    const bool is_bar = count % 2 == 0;
    const int ending_width = count > 0 ? scan_.rules.quiet_zone : std::max(scan_.rules.quiet_zone, kWidestFirstBar + 1);
    const int width = walker.Cross(is_bar, ending_width);
    if (width == 0 || width >= ending_width) break;
    // No range tells one pixel from two.
    widths_[count++] = static_cast<int16_t>(std::clamp(width, 2, Elements::kGuardWidth));
    if (is_bar) {
      candidate.count = count;
      candidate.end = walker.position();
    }
    if (count + 1 == scan_.window) {
      candidate.identified = IdentifyLinearSymbology(scan_, attempt.subset, Elements(std::span(widths_).first(count)));
      if (!candidate.identified) break;
    }
  }
  return candidate;
}

LineOutcome RunExtractor::Decode(const Candidate& candidate, PixelPoint first_bar) const {
  const Symbology& symbology = *candidate.identified->symbology;
  const std::span<const int16_t> widths = std::span(widths_).first(candidate.count);
  LineOutcome outcome{DecodeLinearSymbol(scan_, *candidate.identified, widths), LinearSymbologyFlag(symbology.type),
                      first_bar.x, candidate.identified->reversed};
  if (!outcome.symbol) return outcome;
  outcome.symbol->row = first_bar.y;
  outcome.symbol->columns = {first_bar.x, candidate.end.x - 1};
  // Without a check character, a piece of a symbol can pass for a whole one.
  if (symbology.coding == WidthCoding::kTwoWidth &&
      !IsWholeSymbol(scan_.image, candidate.first, candidate.end, widths, symbology.window)) {
    outcome.symbol.reset();
  }
  return outcome;
}

LineOutcome RunExtractor::ExtractRowRuns(const LineAttempt& attempt) {
  const int y = attempt.row;
  const int last = scan_.strip.right;
  const bool looks_close = attempt.retry != 0 || scan_.Has(kScanOnePass);
  const int lead = kWordPixels * (looks_close ? 1 : scan_.lead_words);
  int white_from = scan_.strip.left;
  // Where another symbology is tried on a start seen before, the white before that start must still make its lead.
  // That is more than two words from 420 dpi on, which of the resolutions the engine knows means 500 dpi and above.
  if (attempt.start_column - white_from >= kLeastSkip)
    white_from = WordStart(attempt.start_column) - std::max(kLeastWordsBack * kWordPixels, lead);
  if (looks_close && FindBlack(scan_.image, white_from, last, y) >= white_from + kRetryReach) return {};

  for (int x = FindBlack(scan_.image, white_from, last, y); x <= last;
       x = FindBlack(scan_.image, white_from, last, y)) {
    const bool has_lead = (x & -kNibblePixels) - white_from >= lead;
    white_from = WordStart(x) + kWordPixels;
    if (!has_lead) continue;
    const std::optional<CrossingLine> line = TraceBarSlant(scan_.image, {x, y}, SlantRequestOf(attempt), slope_);
    if (!line) continue;
    const Candidate candidate = MeasureCandidate(attempt, {x, y}, *line);
    // Where a row grazes a leaning symbol, the bar that it meets first need not be the symbol's first.
    if (candidate.identified) return Decode(candidate, line->row_shift != 0 ? candidate.first : PixelPoint{x, y});
    if (scan_.Has(kScanOnePass)) break;
    white_from = NextWhiteStretch(scan_, std::max(candidate.end.x, white_from), y);
  }
  return {};
}

// A candidate is the first black sample after enough white whose byte holds the end of a bar. The edge is traced from
// the three pixels on the bar's side of the byte, and the first-bit table puts the line on a pixel near the byte's
// middle.
LineOutcome RunExtractor::ExtractColumnRuns(const LineAttempt& attempt) {
  const int column = attempt.row;
  const int last = scan_.strip.right;
  const bool looks_close = attempt.retry != 0 || scan_.Has(kScanOnePass);
  const int lead = kWordPixels * (looks_close ? 1 : scan_.lead_words);
  int row = scan_.strip.left;
  // As along rows, a start seen before keeps its lead.
  if (attempt.start_column - row > kColumnSkipFrom)
    row = std::max(row, attempt.start_column - std::max(kColumnLeadRows, lead));
  const int byte_start = column & ~7;

  int white = 0;
  for (int samples = 0; row <= last; row += kColumnSampleRows) {
    if (looks_close && samples++ == kColumnSamplesWithoutStart) return {};
    const uint8_t byte = BlackByteAt(scan_.page, row, column);
    if (byte == 0) {
      white += kColumnSampleRows;
      continue;
    }
    const uint8_t end = kRunEnds[byte];
    const bool has_lead = white >= lead;
    white = 0;
    if (!has_lead || end == kNoRunEnd) continue;
    // Counted from the last candidate, even one whose marks prove too short for bars.
    samples = 0;
    const int traced_from = byte_start + (end == kBlackToTheRight ? 6 : 1);
    const std::optional<CrossingLine> line =
        TraceBarSlant(scan_.image, {row, traced_from}, SlantRequestOf(attempt), slope_);
    if (!line) continue;
    const PixelPoint first_bar{row, byte_start + kFirstBits[byte]};
    const Candidate candidate = MeasureCandidate(attempt, first_bar, *line);
    if (candidate.identified) return Decode(candidate, line->row_shift != 0 ? candidate.first : first_bar);
    if (scan_.Has(kScanOnePass)) break;
    row = std::max(row, candidate.end.x - kColumnSampleRows);
  }
  return {};
}

}  // namespace yelm::linear
