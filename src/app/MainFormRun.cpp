// Opening a file and running its analysis: the worker thread reads and
// counts, and hands the findings back through the event loop; the questions
// about them are asked here, on the GUI thread, once the reading is over
// (an Abort at a level gap sends the count up to that line back to the
// worker). Nothing on the worker waits for this thread. The results shown
// stay until a run ends well; a cancelled or failed run leaves them.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <filesystem>

#include "GridView.h"
#include "HelpSystem.h"
#include "MainForm.h"
#include "QuestionTexts.h"
#include "RecordViewer.h"
#include "RunWorker.h"
#include "Settings.h"
#include "WindowProgress.h"
#include "WindowText.h"
#include "WorkerSeams.h"

#include <functional>

namespace tagmetry {

void TMainForm::FileOpenClick() {
  if (FRunning) return;
  const QString initial = StartFolder(kInputKey, FromLocalPath(DefaultStartFolder()));
  const QString chosen = FDialogs->ChooseOpenFile(QStringLiteral("Choose File to Process"),
                                                  QStringLiteral("GEDCOM files (*.ged);;All files (*)"),
                                                  initial);
  // Cancelled: everything stays as it was.
  if (chosen.isEmpty()) return;
  OpenFile(chosen);
}

bool TMainForm::OpenFile(const QString& path) {
  return OpenLocalFile(LocalPath(QFileInfo(path).absoluteFilePath()));
}

bool TMainForm::OpenLocalFile(const std::string& path) {
  if (FRunning) return false;
  if (ViewMode == Viewing) EndView();
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  FRunPath = ec ? path : absolute.string();
  ShowFileName(FRunPath);
  // A settings file that cannot be written is shown, and the file is analysed anyway.
  StoreStartFolder(kInputKey, FromLocalPath(FRunPath));
  RunAnalysis();
  return true;
}

void TMainForm::ShowFileName(const std::string& path) {
  // Set again by ShowCharset once the file's results are shown.
  Charsetbox->clear();
  if (path.empty()) {
    filenamebox->clear();
    filenamebox->setToolTip(QString());
    setWindowTitle(QStringLiteral("GEDCOM Statistics"));
    return;
  }
  filenamebox->setText(ShownFileName(path));
  setWindowTitle(ShownFileName(path) + QStringLiteral(" - GEDCOM Statistics"));
  filenamebox->setToolTip(ShownPath(path));
}

namespace {
// The run's questions through the window's dialogs: each answer is told to
// `answered`; a run cancelled (or a window closed) while a question was on
// screen stops there.
class TRunQuestions : public TQuestions {
 public:
  TRunQuestions(TDialogs& dialogs, const TRunWorker& worker,
                std::function<void(const TQuestion&, TButton)> answered)
      : FDialogs(dialogs), FWorker(worker), FAnswered(std::move(answered)) {}
  TButton Ask(const TQuestion& question) override {
    if (FWorker.Cancelled()) throw ERunCancelled();
    const TButton answer = FDialogs.Ask(question);
    if (FWorker.Cancelled()) throw ERunCancelled();
    FAnswered(question, answer);
    return answer;
  }

 private:
  TDialogs& FDialogs;
  const TRunWorker& FWorker;
  std::function<void(const TQuestion&, TButton)> FAnswered;
};
}  // namespace

void TMainForm::RunAnalysis() {
  FRun = std::make_unique<TAnalysis>(*FRunProgress);
  FRun->Standard = FStandard;
  // View lists an entry's breaking lines first.
  FRun->KeepConformanceBreaks(true);
  // Both are called by the questions, on this thread.
  FRun->OnShowAdvice = [this] {
    FHelpSystem->ShowPage(FHelpSystem->PageAddress(QString::fromLatin1(kHelpPageUtf16)));
  };
  const std::string path = FRunPath;
  FRun->OnSaveLinks = [this, path](const TAnalysis& a) { SaveLinksAndTargets(a, path); };
  FTally = {};
  FCountingToStop = false;
  SetRunning(true);
  TAnalysis* run = FRun.get();
  TRecordTypes* types = &FRunTypes;
  *types = {};
  std::string* charset = &FRunCharsetText;
  charset->clear();
  FWorker->Start([run, path, types, charset] {
    run->Scan(path);
    *types = MakeRecordTypes(*run);
    *charset = run->CharsetText();
  });
}

bool TMainForm::AskRunQuestions() {
  TAnalysis& run = *FRun;
  TRunQuestions questions(*FDialogs, *FWorker, [this](const TQuestion& q, TButton answer) {
    if (q.Kind == TQuestionKind::LevelGap && answer == TButton::OK) ++FTally.GapsOmitted;
    if (q.Kind == TQuestionKind::MissingTarget && answer == TButton::Abort)
      FTally.LinkCheckStopped = true;
  });
  const struct TAsking {
    bool& Flag;
    explicit TAsking(bool& flag) : Flag(flag) { Flag = true; }
    ~TAsking() { Flag = false; }
  } asking(FAsking);
  if (!FCountingToStop && run.AskScanQuestions(questions)) {
    // Abort: the lines before the gap are counted again, off this thread.
    FTally.StoppedAtLine = run.StoppedAtLine();
    FCountingToStop = true;
    TAnalysis* r = FRun.get();
    TRecordTypes* types = &FRunTypes;
    FWorker->Start([r, types] {
      r->CountToStop();
      *types = MakeRecordTypes(*r);
    });
    return false;
  }
  run.AskLinkQuestions(questions);
  run.ReleaseWorkLists();
  return true;
}

void TMainForm::CancelRun() {
  if (FRunning) FWorker->Cancel();
}

void TMainForm::SetRunning(bool running) {
  FRunning = running;
  // No clicks queue up behind a run: all but Cancel, Exit and Help wait.
  RecTabsPanel->setEnabled(!running);
  ViewGroup->setEnabled(!running);
  BigView->setEnabled(!running);
  FileOpen->setEnabled(!running);
  RecentMenu->menuAction()->setEnabled(!running);
  if (running) FileSaveAs->setEnabled(false);
  CancelBut->setVisible(running);
  CancelBut->setEnabled(running);
  FEscape->setEnabled(running);
}

void TMainForm::RunFinished(std::exception_ptr error) {
  if (!FRun) return;  // the window closed during the run
  if (!error) {
    try {
      if (!AskRunQuestions()) return;  // counting again on the worker
    } catch (...) {
      error = std::current_exception();
    }
  }
  std::unique_ptr<TAnalysis> run = std::move(FRun);
  SetRunning(false);
  // The run's own cursor and bar are gone with it, whatever ended it.
  FProgress->Busy(false);
  ProgressBar->hide();
  const auto keepShown = [this] {
    ShowFileName(FGedPath);
    ShowCharset();
    FileSaveAs->setEnabled(!FAnalysis->SortedStats().empty());
  };
  if (error) {
    keepShown();
    try {
      std::rethrow_exception(error);
    } catch (const ERunCancelled&) {
      Statusbox->setText(CancelledStatus());
    } catch (const std::bad_alloc&) {
      Statusbox->setText(OutOfMemoryMessage());
      FDialogs->ShowError(OutOfMemoryMessage());
    } catch (const std::exception& e) {
      // The file cannot be read, or a link save failed.
      const QString text = QString::fromLocal8Bit(e.what());
      Statusbox->setText(text);
      FDialogs->ShowError(text);
    }
    Statusbox->adjustSize();
    return;
  }
  if (run->Declined()) {
    // No to the header question: nothing was counted; the results, title and
    // status shown before come back, with word that this file was not analysed.
    keepShown();
    QString text = ShownFileName(FRunPath) + QStringLiteral(" was not analysed");
    if (!FEndStatus.isEmpty()) text = FEndStatus + QStringLiteral(" - ") + text;
    Statusbox->setText(text);
    Statusbox->adjustSize();
    return;
  }
  if (run->FileEmpty()) {
    keepShown();
    const QString text = QString::fromLocal8Bit(EmptyFileMessage(FRunPath).c_str());
    Statusbox->setText(text);
    Statusbox->adjustSize();
    FDialogs->ShowError(text);
    return;
  }
  if (!run->FileError().empty()) {
    // Refused (UTF-16): nothing was counted.
    keepShown();
    Statusbox->setText(QString::fromLocal8Bit(run->FileError().c_str()));
    Statusbox->adjustSize();
    return;
  }
  FReader.reset();
  ForgetRows();
  FTally.MissingTargets = run->MissingTargets();
  FTally.DuplicateLabels = run->DuplicateLabels();
  FTally.ReaderLines = ReaderLineMessages(run->Findings());
  FFreeLater.Free(std::move(FAnalysis));
  FAnalysis = std::move(run);
  FGedPath = FRunPath;
  // A run stopped at a level gap never finished: not a file to come back to.
  if (FTally.StoppedAtLine == 0) AddRecentFile(FGedPath);
  FCharsetText = std::move(FRunCharsetText);
  ShowFileName(FGedPath);
  FileSaveAs->setEnabled(!FAnalysis->SortedStats().empty());
  ShowCharset();
  MakeTabs(std::move(FRunTypes));
  FEndStatus = RunEndStatus(FTally);
  Statusbox->setText(FEndStatus);
  Statusbox->adjustSize();
}

void TMainForm::ShowCharset() {
  if (FGedPath.empty()) return;
  // Told by the run's own survey of the bytes: nothing is read here.
  if (FCharsetText.empty()) FCharsetText = FAnalysis->CharsetText();
  const std::string& text = FCharsetText;
  Charsetbox->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  Charsetbox->setToolTip(QStringLiteral("Character set of the file's texts"));
}

}  // namespace tagmetry
