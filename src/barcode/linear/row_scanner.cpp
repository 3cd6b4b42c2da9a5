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

class RowScanner {
 public:
  explicit RowScanner(const LinearScanContext& scan) : scan_(scan), extractor_(scan) {}

  // A symbology that was identified but not read is left out, and the row is searched for the others.
  std::optional<LinearSymbolResult> ScanRow(int row, bool as_retry) {
    LineAttempt attempt{.row = row, .start_column = scan_.strip.left, .retry = as_retry ? 1 : 0};
    for (int untried = scan_.symbologies; untried != 0; untried &= ~attempt.subset, attempt.retry = 0) {
      attempt.subset = untried;
      const bool start_seen = Try(attempt);
      if (!symbol_ && (start_seen || attempt.retry != 0)) attempt.subset = RetryAround(attempt);
      if (symbol_) break;
    }
    return std::move(symbol_);
  }

 private:
  // Narrows the attempt to what it met, and says whether that had a start pattern.
  bool Try(LineAttempt& attempt) {
    LineOutcome outcome = extractor_.ExtractRowRuns(attempt);
    if (outcome.identified != 0) attempt.subset = outcome.identified;
    if (outcome.start_seen) attempt.start_column = outcome.column;
    symbol_ = std::move(outcome.symbol);
    return outcome.start_seen;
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
};

}  // namespace

std::optional<LinearSymbolResult> ScanLinearRows(const LinearScanContext& scan) {
  RowScanner scanner(scan);
  bool as_retry = scan.symbologies == LinearSymbologyFlag(BarcodeTypeIndex::kInterleaved2of5);
  for (LineOrder lines(scan); !lines.done(); lines.Advance(), as_retry = false) {
    std::optional<LinearSymbolResult> symbol = scanner.ScanRow(lines.row(), as_retry);
    if (symbol || scan.Has(kScanOnePass)) return symbol;
  }
  return std::nullopt;
}

}  // namespace yelm::linear
