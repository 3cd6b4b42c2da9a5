#include "barcode/linear/row_scanner.h"

#include <cstdlib>

#include "barcode/linear/run_extraction.h"

namespace yelm::linear {
namespace {

// Each is added to the row tried last, so that the rows swing ever wider around the first.
constexpr int kRetryOffsets[] = {2,  -4, 6, -8,  10, -12, 14, -16, 20, -24, 28, -32, 36, -40, 44, -48,
                                 27, -6, 8, -10, 15, -20, 24, -28, 32, -36, 37, -38, 41, -44, 48, -52};
constexpr int kLastRound = 4;
// From this round on lines follow the traced edge. That is slow, so they are few, and not tried again nearby.
constexpr int kFirstTracedRound = 2;
constexpr int kTracedRetries = 3;
constexpr int kTracedRoundDistance = 50;  // rows
// Lines on which a start was seen but nothing read, before the engine reports that a symbol is there.
constexpr int kLinesForPartialResult = 3;

class RowScanner {
 public:
  explicit RowScanner(const LinearScanContext& scan) : scan_(scan), extractor_(scan) {}

  int lines() const { return lines_; }
  bool stopped() const { return stopped_; }
  std::optional<LinearPartialResult>& partial() { return partial_; }

  // A symbology that was identified but not read is left out, and the row is searched for the others.
  std::optional<LinearSymbolResult> ScanRow(int row, bool as_retry) {
    if (!CountLine()) return std::nullopt;
    LineAttempt attempt{.row = row, .start_column = scan_.strip.left, .retry = as_retry ? 1 : 0};
    for (int untried = scan_.symbologies; untried != 0 && !stopped_; untried &= ~attempt.subset, attempt.retry = 0) {
      attempt.subset = untried;
      start_lines_ = 0;
      const bool start_seen = Try(attempt);
      if (!symbol_ && (start_seen || attempt.retry != 0)) attempt.subset = RetryAround(attempt);
      if (symbol_) break;
    }
    return std::move(symbol_);
  }

 private:
  // False once the line limit is reached.
  bool CountLine() {
    stopped_ = scan_.line_limit > 0 && lines_ >= scan_.line_limit;
    if (!stopped_) ++lines_;
    return !stopped_;
  }

  // Narrows the attempt to what it met, and says whether that had a start pattern.
  bool Try(LineAttempt& attempt) {
    LineOutcome outcome = extractor_.ExtractRuns(attempt);
    if (outcome.identified != 0) attempt.subset = outcome.identified;
    if (outcome.start_seen) attempt.start_column = outcome.column;
    symbol_ = std::move(outcome.symbol);
    if (!symbol_ && outcome.start_seen) NoteStart(attempt, outcome.reversed);
    return outcome.start_seen;
  }

  // A scan in one pass along rows reports the first start it sees; others wait until several lines have shown it.
  void NoteStart(const LineAttempt& attempt, bool reversed) {
    const bool at_once = scan_.Has(kScanOnePass) && scan_.axis == Axis::kHorizontal;
    if (++start_lines_ > kLinesForPartialResult || at_once) {
      if (!partial_) partial_ = LinearPartialResult{attempt.subset, reversed, attempt.row, attempt.start_column};
    }
  }

  void TryOffsets(LineAttempt& attempt) {
    const int last_retry = attempt.round >= kFirstTracedRound ? kTracedRetries : Count(kRetryOffsets);
    while (!symbol_ && attempt.retry < last_retry && std::abs(kRetryOffsets[attempt.retry]) / 2 <= scan_.line_step) {
      attempt.row += kRetryOffsets[attempt.retry++];
      if (attempt.row > scan_.strip.top && attempt.row <= scan_.strip.bottom) Try(attempt);
    }
  }

  // Returns the symbologies that were tried to the end.
  int RetryAround(const LineAttempt& base) {
    LineAttempt attempt = base;
    TryOffsets(attempt);
    for (int round = 1; round <= kLastRound && !symbol_; ++round) {
      if (round == kFirstTracedRound) {
        if (last_traced_row_ && std::abs(base.row - *last_traced_row_) < kTracedRoundDistance) break;
        last_traced_row_ = base.row;
      }
      if (!CountLine()) break;
      start_lines_ = 0;
      attempt = {base.row, base.start_column, attempt.subset, round, 1};
      Try(attempt);
      TryOffsets(attempt);
    }
    return attempt.subset;
  }

  const LinearScanContext& scan_;
  RunExtractor extractor_;
  std::optional<int> last_traced_row_;
  std::optional<LinearSymbolResult> symbol_;
  int lines_ = 0;
  bool stopped_ = false;
  int start_lines_ = 0;  // since the last line given up or the start of a round
  std::optional<LinearPartialResult> partial_;
};

}  // namespace

RowScan ScanLinearRows(const LinearScanContext& scan) {
  RowScanner scanner(scan);
  RowScan scanned;
  bool as_retry = scan.symbologies == LinearSymbologyFlag(BarcodeTypeIndex::kInterleaved2of5);
  for (LineOrder lines(scan); !lines.done() && !scanner.stopped(); lines.Advance(), as_retry = false) {
    scanned.symbol = scanner.ScanRow(lines.row(), as_retry);
    if (scanned.symbol || scan.Has(kScanOnePass)) break;
  }
  scanned.lines = scanner.lines();
  if (!scanned.symbol) scanned.partial = scanner.partial();
  return scanned;
}

}  // namespace yelm::linear
