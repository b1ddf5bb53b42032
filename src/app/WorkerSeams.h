// The core's question and progress seams as seen from a job on a TRunWorker:
// questions wait for the GUI's answer, progress is passed on without waiting,
// and a cancelled worker makes the run stop.
#pragma once

#include <atomic>
#include <functional>

#include "Dialogs.h"
#include "Questions.h"
#include "RunWorker.h"

namespace tagmetry {

// Asks through `dialogs` on the GUI thread. Throws ERunCancelled when the
// worker was cancelled before the question was shown.
class TWorkerQuestions : public TQuestions {
 public:
  TWorkerQuestions(TRunWorker& worker, TDialogs& dialogs) : FWorker(worker), FDialogs(dialogs) {}
  TWorkerQuestions(const TWorkerQuestions&) = delete;
  TWorkerQuestions& operator=(const TWorkerQuestions&) = delete;
  TButton Ask(const TQuestion& question) override;
  // Told on the GUI thread of every question and its answer.
  std::function<void(const TQuestion&, TButton)> OnAnswer;

 private:
  TRunWorker& FWorker;
  TDialogs& FDialogs;
};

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
