// The window's life: construction, closing, and the command wrapper every
// event goes through.
#include "MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTableWidget>

#include "Aboutform.h"
#include "HelpSystem.h"
#include "RecordViewer.h"
#include "Settings.h"
#include "WindowProgress.h"
#include "WindowText.h"

namespace tagmetry {

TMainForm::TMainForm(TDialogs* dialogs, QWidget* parent, const QString& helpFile)
    : QMainWindow(parent) {
  if (!dialogs) {
    FOwnDialogs = std::make_unique<TQtDialogs>(this);
    dialogs = FOwnDialogs.get();
  }
  FDialogs = dialogs;
  BuildControls();
  BuildMenu();
  FormCreate(helpFile);
}

TMainForm::~TMainForm() {
  if (FBusy) QApplication::restoreOverrideCursor();
}

void TMainForm::FormCreate(const QString& helpFile) {
  FProgress = std::make_unique<TWindowProgress>(*this);
  FAnalysis = std::make_unique<TAnalysis>(*FDialogs, *FProgress);
  FAnalysis->OnShowAdvice = [this] {
    FHelpSystem->ShowPage(FHelpSystem->PageAddress(QString::fromLatin1(kHelpPageUtf16)));
  };
  FAnalysis->OnSaveLinks = [this](const TAnalysis& a) { SaveLinksAndTargets(a); };
  ViewMode = Statistics;
  FileSaveAs->setEnabled(false);
  FIniPath = MakeIniPath(LocalPath(QCoreApplication::applicationFilePath()));
  FHelpSystem = std::make_unique<THelpSystem>(helpFile.isEmpty() ? DefaultHelpFile() : helpFile);
}

void TMainForm::closeEvent(QCloseEvent* e) {
  // Not while a run is in progress: its dialogs hold the run on the stack.
  if (FRunning) {
    e->ignore();
    return;
  }
  FormClose();
  e->accept();
}

void TMainForm::FormClose() {
  FReader.reset();
  FAnalysis->Clear();
  FRowEntries.clear();
  ResultGrid->setRowCount(0);
  // Help windows belong to no program window: they go with the help system.
  FHelpSystem->CloseAll();
}

void TMainForm::FileExitClick() { close(); }

void TMainForm::Command(const std::function<void()>& command) {
  // A failure ends the command in progress; the window goes on.
  try {
    command();
  } catch (const std::bad_alloc&) {
    FDialogs->ShowError(QStringLiteral("Out of memory"));
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
}

void TMainForm::HelpMenuClick() {
  FHelpSystem->ShowPage(FHelpSystem->PageAddress(QString::fromLatin1(kHelpPageMain)));
}

void TMainForm::HelpHelpAboutClick() { ShowAbout(this); }

}  // namespace tagmetry
