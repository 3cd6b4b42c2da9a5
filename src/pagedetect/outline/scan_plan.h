#pragma once

#include "records/page_boundary.h"

namespace yelm {

// Which of the two scans the next pass of a coarse-to-fine search runs. Each is named by a side that it finds.
class ScanPlan {
 public:
  ScanPlan(int finest_step, PageBoundary& boundary) : finest_step_(finest_step), boundary_(boundary) {}

  bool IsDue(Side side) const { return due_[IsVertical(side)]; }
  bool AnyDue() const { return IsDue(Side::kLeft) || IsDue(Side::kTop); }
  bool CanRefine(Side side) const { return StepOf(side) > finest_step_; }
  bool IsFinest() const { return !CanRefine(Side::kLeft) && !CanRefine(Side::kTop); }

  void SetDue(Side side, bool due) { due_[IsVertical(side)] = due; }
  void NoteScanned(Side side) { scanned_[IsVertical(side)] = true; }

  // Halves the step of each scan that is due; one that has nothing new to look at is called off.
  void BeginPass() {
    for (const Side side : {Side::kLeft, Side::kTop}) {
      if (IsDue(side) && CanRefine(side)) {
        StepOf(side) = std::max(StepOf(side) / 2, finest_step_);
      } else if (scanned_[IsVertical(side)]) {
        SetDue(side, false);
      }
    }
  }

  void SkipToFinest() {
    boundary_.step_x = boundary_.step_y = 2 * finest_step_;
    due_ = {true, true};
  }

 private:
  int& StepOf(Side side) const { return IsVertical(side) ? boundary_.step_y : boundary_.step_x; }

  int finest_step_;
  PageBoundary& boundary_;
  std::array<bool, 2> due_{true, true};
  std::array<bool, 2> scanned_{};
};

}  // namespace yelm
