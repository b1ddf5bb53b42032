// Hides the progress bar and drops the busy cursor when a step of a run ends early.
#pragma once

#include "Questions.h"

namespace tagmetry {

class TRunGuard {
 public:
  explicit TRunGuard(TRunProgress& p) : FProgress(p) {}
  TRunGuard(const TRunGuard&) = delete;
  TRunGuard& operator=(const TRunGuard&) = delete;
  ~TRunGuard() {
    if (FArmed) {
      FProgress.ShowProgress(false);
      FProgress.Busy(false);
    }
  }
  void Disarm() { FArmed = false; }

 private:
  TRunProgress& FProgress;
  bool FArmed = true;
};

}  // namespace tagmetry
