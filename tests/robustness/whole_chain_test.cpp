// What must hold of the page call whichever modules run.
#include <gtest/gtest.h>

#include <climits>

#include "support/busy_sheet.h"
#include "support/environment.h"
#include "support/page_call.h"
#include "support/pages.h"

namespace yelm::test {
namespace {

constexpr int kMegabyte = 1 << 20;

ImageView BusySheet() {
  // Built on the first call and kept until the program ends, so the returned view stays valid.
  static const Image kSheet = MakeBusySheet();
  return kSheet;
}

// The library sees this state in two ways: the callback gets its address as data, and the call
// gets a pointer to flag. It must therefore live as long as the call.
struct AbortAt {
  int reports_left = INT_MAX;
  int flag = 0;
};

// What the call delivers, in the test's own memory, so that a pool can be checked while it is kept.
struct Outcome {
  int status = 0;
  std::string report;
  std::string pixels;

  bool operator==(const Outcome&) const = default;
};

Outcome ProcessBothSides(const std::string& operations, AbortAt abort = {}) {
  const ProgressCallback count_down = [](int /*percent*/, intptr_t data) {
    auto* state = reinterpret_cast<AbortAt*>(data);
    // Sets the flag and returns the same value. With reports_left at 0 the first report aborts,
    // with 2 the third.
    return state->flag = --state->reports_left < 0 ? 1 : 0;
  };
  const ImageRecord input = AliasRecord(BusySheet());
  // Zeroed, so that an output the call never fills has null rows and is skipped below.
  std::array<ImageRecord, 3> outputs{};
  Outcome outcome{.report = std::string(kMegabyte, '\0')};
  outcome.status =
      YELM_ProcessPageEx(operations.c_str(), outcome.report.data(), kMegabyte, &input, &outputs[0], &outputs[1], &input,
                         &outputs[2], nullptr, count_down, reinterpret_cast<intptr_t>(&abort), &abort.flag);
  // The buffer starts as zeros, so a call that writes no report leaves an empty string here.
  outcome.report.resize(outcome.report.find('\0'));
  for (ImageRecord& output : outputs) {
    for (int y = 0; output.rows != nullptr && y < output.height; ++y) {
      // Takes the whole stride, so any padding at the end of a row must also be the same from run
      // to run.
      outcome.pixels.append(output.rows[y], output.rows[y] + output.stride);
    }
    YELM_ReleaseImage(&output);
  }
  return outcome;
}

class WholeChain : public testing::TestWithParam<std::string> {
 protected:
  WholeChain() {
    InitLibrary();
    // Makes the sheet before a test body installs its pool, so that nothing of the sheet lands in
    // a pool that must end up empty.
    BusySheet();
  }
};

TEST_P(WholeChain, FailsCleanlyInSmallPoolsAndGivesTheHeapsBytesInALargeOne) {
  const Outcome on_heap = ProcessBothSides(GetParam());
  ASSERT_EQ(on_heap.status, YELM_OK);
  // Grows the pool by a fifth each time, 4096, 4915, 5898 and so on, until the call no longer runs
  // out of memory. Any other outcome ends the loop and must equal the heap's, status included.
  for (int bytes = 4096;; bytes += bytes / 5) {
    SCOPED_TRACE(bytes);
    ASSERT_LT(bytes, 100 * kMegabyte);
    const ScopedPool pool(bytes);
    const Outcome in_pool = ProcessBothSides(GetParam());
    // Comes before the look at the status, because a call that ran out of memory halfway must also
    // have given everything back.
    ASSERT_TRUE(pool.IsClean());
    if (in_pool.status == YELM_ERROR_OUT_OF_MEMORY) continue;
    EXPECT_TRUE(in_pool == on_heap) << in_pool.status;
    break;
  }
}

TEST_P(WholeChain, AbortsAtEveryProgressReportWithoutALeak) {
  const ScopedPool pool(32 * kMegabyte);
  int status = YELM_ERROR_ABORTED;
  int reports = 0;
  for (; status == YELM_ERROR_ABORTED; ++reports) {
    // Each run gets one report further than the last, and all of them share one pool, so a block
    // left behind by any run shows up.
    status = ProcessBothSides(GetParam(), {.reports_left = reports}).status;
    ASSERT_TRUE(pool.IsClean()) << reports;
  }
  EXPECT_EQ(status, YELM_OK);
  // The run that completes is counted too, so this asks for at least five aborted ones before it.
  EXPECT_GT(reports, 5);
}

INSTANTIATE_TEST_SUITE_P(EveryModule, WholeChain, testing::ValuesIn(OperationsOfEveryModule()));

}  // namespace
}  // namespace yelm::test
