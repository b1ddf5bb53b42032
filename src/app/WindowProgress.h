// The run's stage texts, busy cursor and progress bar shown in the main window.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "MainForm.h"

namespace tagmetry {

// Stage texts and the progress bar of a run, told on the GUI thread. Stage
// texts are painted at once so that none is skipped.
class TMainForm::TWindowProgress : public TRunProgress {
 public:
  explicit TWindowProgress(TMainForm& form) : F(form) {}
  void Stage(std::string_view text) override {
    F.Statusbox->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    F.Statusbox->adjustSize();
    if (text != "Done") F.repaint();
  }
  void Busy(bool busy) override {
    if (busy == F.FBusy) return;
    F.FBusy = busy;
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  }
  void ShowProgress(bool visible) override {
    // Each stage's bar starts empty, never showing the last stage's end. Being
    // shown paints it through the event loop, which the run leaves free; a
    // repaint here as well painted it twice at 0 now and then.
    if (visible) F.ProgressBar->setValue(0);
    F.ProgressBar->setVisible(visible);
  }
  void Position(int percent) override {
    // Told every 32 lines. setValue ignores an unchanged value and repaints at
    // once (not through the event loop) when the bar looks different.
    F.ProgressBar->setValue(percent);
  }
  // Save As follows the results shown, settled when the run ends.
  void ScanFinished(bool /*hasEntries*/) override {}

 private:
  TMainForm& F;
};

}  // namespace tagmetry
