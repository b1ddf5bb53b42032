// File > Compare With...: the analysed file against one more, in a window of
// its own.
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "CompareWindow.h"
#include "MainForm.h"
#include "Settings.h"
#include "WindowText.h"

namespace tagmetry {

void TMainForm::BuildCompareMenu() {
  FileCompare = FileMenu->addAction(QStringLiteral("Compare With..."), this,
                                    [this] { Command([this] { FileCompareClick(); }); });
  FileCompare->setEnabled(false);
  connect(FileMenu, &QMenu::aboutToShow, this, [this] { FileCompare->setEnabled(CanCompare()); });
}

TCompareWindow* TMainForm::CompareWindow() const { return FCompareWindow.data(); }

bool TMainForm::CanCompare() const {
  return !FRunning && !FGedPath.empty() && FAnalysis && !FAnalysis->SortedStats().empty();
}

void TMainForm::FileCompareClick() {
  if (!CanCompare()) return;
  const QString chosen = FDialogs->ChooseOpenFile(QStringLiteral("Choose File to Compare With"),
                                                  QStringLiteral("GEDCOM files (*.ged)"),
                                                  FromLocalPath(FolderOf(FGedPath)));
  if (chosen.isEmpty()) return;
  const std::string other = LocalPath(QFileInfo(chosen).absoluteFilePath());
  // The window's own dialogs open over it, not over this one; scripted ones are shared.
  auto* window = FOwnDialogs ? new TCompareWindow(FGedPath, other, this)
                             : new TCompareWindow(FGedPath, other, *FDialogs, this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  FCompareWindow = window;
  window->show();
  window->Start();
}

}  // namespace tagmetry
