// Opening a file and running its analysis.
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>

#include "MainForm.h"
#include "RecordViewer.h"
#include "Settings.h"
#include "WindowText.h"

namespace tagmetry {

void TMainForm::FileOpenClick() {
  if (FRunning) return;
  if (ViewMode == Viewing) EndView();
  FAnalysis->Clear();
  FRowEntries.clear();
  ClearGrid();
  FileSaveAs->setEnabled(false);
  filenamebox->clear();

  const QString initial = StartFolder(kInputKey, FromLocalPath(DefaultStartFolder()));
  const QString chosen = FDialogs->ChooseOpenFile(QStringLiteral("Choose File to Process"),
                                                  QStringLiteral("GEDCOM files (*.ged)"), initial);
  if (chosen.isEmpty()) return;

  const QFileInfo info(chosen);
  FGedPath = LocalPath(info.absoluteFilePath());
  filenamebox->setText(info.fileName());
  filenamebox->setToolTip(info.absoluteFilePath());
  filenamebox->resize(std::max(260, filenamebox->sizeHint().width()), 20);
  // A settings file that cannot be written is shown, and the file is analysed anyway.
  StoreStartFolder(kInputKey, info.absoluteFilePath());
  RunAnalysis();
}

void TMainForm::RunAnalysis() {
  FRunning = true;
  const auto done = qScopeGuard([this] { FRunning = false; });
  try {
    FAnalysis->RunAnalysis(FGedPath);
  } catch (const std::bad_alloc&) {
    FDialogs->ShowError(QStringLiteral("Out of memory"));
    return;
  } catch (const std::exception& e) {
    // The file cannot be read, or a link save failed: the run ends here, the
    // status keeps its text and no tabs are built.
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
    return;
  }
  MakeTabs();
}

}  // namespace tagmetry
