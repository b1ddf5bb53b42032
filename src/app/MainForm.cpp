// The window's life: construction, closing, and the command wrapper every
// event goes through.
#include "MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <system_error>
#include "GridView.h"

#include "Aboutform.h"
#include "HelpSystem.h"
#include "RecordViewer.h"
#include "RunWorker.h"
#include "Settings.h"
#include "WindowProgress.h"
#include "WindowText.h"
#include "WorkerSeams.h"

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
  // The run's thread uses the seams and the run's analysis: it ends first.
  FWorker->Cancel();
  FWorker->Wait();
  if (FBusy) QApplication::restoreOverrideCursor();
}

void TMainForm::FormCreate(const QString& helpFile) {
  FProgress = std::make_unique<TWindowProgress>(*this);
  FAnalysis = std::make_unique<TAnalysis>(*FProgress);
  FWorker = std::make_unique<TRunWorker>();
  FRunProgress = std::make_unique<TWorkerProgress>(*FWorker, *FProgress);
  connect(FWorker.get(), &TRunWorker::Finished, this,
          [this](std::exception_ptr error) { Command([&] { RunFinished(error); }); });
  ViewMode = Statistics;
  FileSaveAs->setEnabled(false);
  FIniPath = MakeIniPath(LocalPath(QCoreApplication::applicationFilePath()));
  FHelpSystem = std::make_unique<THelpSystem>(helpFile.isEmpty() ? DefaultHelpFile() : helpFile);
  RestoreGeometry();
  RestoreStandard();
}

void TMainForm::closeEvent(QCloseEvent* e) {
  // A run in progress stops: the scan looks at the flag every few lines, and
  // the questions after each answer (a close during a question is left to
  // them: the run they ask about stays until they return).
  if (FRunning) {
    FWorker->Cancel();
    FWorker->Wait();
    if (!FAsking) {
      FFreeLater.Free(std::move(FRun));
      SetRunning(false);
    }
  }
  StoreGeometry();
  FormClose();
  e->accept();
}

void TMainForm::FormClose() {
  FReader.reset();
  // The grid's rows read the analysis: they go first.
  ForgetRows();
  FFreeLater.Free(std::move(FAnalysis));
  FAnalysis = std::make_unique<TAnalysis>(*FDialogs, *FProgress);
  // Help windows belong to no program window: they go with the help system.
  FHelpSystem->CloseAll();
}

void TMainForm::FileExitClick() { close(); }

void TMainForm::LetGoAtExit() { FFreeLater.LetGoAtExit(); }

void TMainForm::dragEnterEvent(QDragEnterEvent* e) {
  const QList<QUrl> urls = e->mimeData()->urls();
  if (!FRunning && !urls.isEmpty() && urls.first().isLocalFile()) e->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* e) {
  const QList<QUrl> urls = e->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  e->acceptProposedAction();
  const QString path = urls.first().toLocalFile();
  // Opened once the drop is over: the file manager is not kept waiting.
  QMetaObject::invokeMethod(
      this, [this, path] { Command([&] { OpenFile(path); }); }, Qt::QueuedConnection);
}

void TMainForm::Command(const std::function<void()>& command) {
  // A failure ends the command in progress; the window goes on.
  try {
    command();
  } catch (const std::bad_alloc&) {
    FDialogs->ShowError(OutOfMemoryMessage());
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
}

void TMainForm::HelpMenuClick() {
  FHelpSystem->ShowPage(FHelpSystem->PageAddress(QString::fromLatin1(kHelpPageMain)));
}

void TMainForm::HelpHelpAboutClick() { ShowAbout(this); }

}  // namespace tagmetry
