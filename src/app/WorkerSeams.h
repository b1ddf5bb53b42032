// The core's progress seam as seen from a job on a TRunWorker: progress is
// passed on without waiting, and a cancelled worker makes the run stop.
#pragma once

#include <atomic>

#include "Questions.h"
#include "RunWorker.h"

namespace tagmetry {

// Hands every report to `shown` on the GUI thread. Positions are passed on
// only when the percentage changes, so the GUI sees at most a few hundred.
class TWorkerProgress : public TRunProgress {
 public:
  TWorkerProgress(TRunWorker& worker, TRunProgress& shown) : FWorker(worker), FShown(shown) {}
  TWorkerProgress(const TWorkerProgress&) = delete;
  TWorkerProgress& operator=(const TWorkerProgress&) = delete;
  void Stage(std::string_view text) override;
  void Busy(bool busy) override;
  void ShowProgress(bool visible) override;
  void Position(int percent) override;
  void ScanFinished(bool hasEntries) override;
  bool Cancelled() const override { return FWorker.Cancelled(); }

 private:
  TRunWorker& FWorker;
  TRunProgress& FShown;
  int FLastPercent = -1;
};

}  // namespace tagmetry
