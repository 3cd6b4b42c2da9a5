#pragma once

#include <cstdint>

#include "core/status.h"
#include "yelm/yelm.h"

namespace yelm {

// How a page call talks to its caller while it runs. Everything may be null.
struct CallerHooks {
  ProgressCallback progress = nullptr;
  intptr_t progress_data = 0;
  const volatile int* abort_flag = nullptr;
};

// Counts steps towards a total and reports them as percentages.
class Progress {
 public:
  Progress() = default;
  Progress(const CallerHooks& hooks, int step_count, int step_total)
      : hooks_(hooks), step_count_(step_count), step_total_(step_total) {}

  int step_count() const { return step_count_; }
  int step_total() const { return step_total_; }

  void ReportProgress(int steps = 1) {
    step_count_ += steps;
    if (hooks_.progress != nullptr && step_total_ > 0) {
      hooks_.progress(step_count_ * 100 / step_total_, hooks_.progress_data);
    }
  }

  Status CheckAbort() const { return hooks_.abort_flag != nullptr && *hooks_.abort_flag != 0 ? kAborted : kOk; }

  Status Advance(int steps = 1) {
    ReportProgress(steps);
    return CheckAbort();
  }

 private:
  CallerHooks hooks_;
  int step_count_ = 0;
  int step_total_ = 0;
};

}  // namespace yelm
