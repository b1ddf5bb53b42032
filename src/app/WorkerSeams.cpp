/*
 * Turns each report into a closure posted to the GUI thread; arguments are captured by value but
 * the receiver by reference, so it must outlive closures still queued.
 */
#include "WorkerSeams.h"

#include <string>

namespace tagmetry {

void TWorkerProgress::Stage(std::string_view text) {
  FWorker.PostToGui([&shown = FShown, text = std::string(text)] { shown.Stage(text); });
}

void TWorkerProgress::Busy(bool busy) {
  FWorker.PostToGui([&shown = FShown, busy] { shown.Busy(busy); });
}

void TWorkerProgress::ShowProgress(bool visible) {
  // With -1 here the next position is passed on even if it equals the last one sent.
  FLastPercent = -1;
  FWorker.PostToGui([&shown = FShown, visible] { shown.ShowProgress(visible); });
}

void TWorkerProgress::Position(int percent) {
  if (percent == FLastPercent) return;
  FLastPercent = percent;
  FWorker.PostToGui([&shown = FShown, percent] { shown.Position(percent); });
}

void TWorkerProgress::ScanFinished(bool hasEntries) {
  FWorker.PostToGui([&shown = FShown, hasEntries] { shown.ScanFinished(hasEntries); });
}

}  // namespace tagmetry
