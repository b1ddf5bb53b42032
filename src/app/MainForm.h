// The main window: file name, result tabs over one grid, record data viewer,
// status label, progress bar and Cancel button. The analysis runs on a worker
// thread while the window stays painted; every dialog goes through TDialogs.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTabBar>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Analysis.h"
#include "BreakIndex.h"
#include "Dialogs.h"
#include "ElidedLabel.h"
#include "GridContents.h"
#include "FreeLater.h"
#include "SaveTarget.h"
#include "TypeStrip.h"
#include "WindowMessages.h"

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QShortcut;
class QStringListModel;
class QTimer;

namespace tagmetry {

class TCompareWindow;
class TGridView;
class THelpSystem;
class TRecordViewer;
class TRunWorker;
class TStats;
class TWorkerProgress;

// The application's icon, drawn at the sizes a desktop asks for.
QIcon MainIcon();

// Tab strip whose change can be refused: OnChanging is asked before a click,
// key or wheel would select another tab.
class TRecTabs : public QTabBar {
  Q_OBJECT
 public:
  using QTabBar::QTabBar;
  std::function<bool()> OnChanging;

 protected:
  bool event(QEvent* e) override;
};

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // dialogs: nullptr for the real Qt dialogs. helpFile: the help file beside
  // the program unless given.
  explicit TMainForm(TDialogs* dialogs = nullptr, QWidget* parent = nullptr,
                     const QString& helpFile = QString());
  ~TMainForm() override;

  // Controls, named as the window's layout names them.
  QLabel* Label1 = nullptr;
  TElidedLabel* filenamebox = nullptr;
  TElidedLabel* Charsetbox = nullptr;  // the character set the file is read in
  QWidget* RecTabsPanel = nullptr;  // the tab control: strip, record type list and grid
  TRecTabs* RecTabs = nullptr;
  // Every record type by name ("Summary" first): the strip holds only the
  // first kMaxTypeTabs, and its last tab then shows the type picked here.
  QComboBox* TypeBox = nullptr;
  TGridView* ResultGrid = nullptr;
  // Above the grid: the path filter (Ctrl+F), the marked-rows choice and the
  // count of rows shown.
  QLineEdit* FilterBox = nullptr;
  QCheckBox* MarkedBox = nullptr;
  QLabel* RowCountLabel = nullptr;
  // Above the Summary's rows: the conformance summary of the file.
  QLabel* ConformanceBox = nullptr;
  QGroupBox* ViewGroup = nullptr;
  QPushButton* ViewBut = nullptr;
  QPushButton* ViewCancelBut = nullptr;
  QPlainTextEdit* BigView = nullptr;
  TElidedLabel* Statusbox = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QPushButton* CancelBut = nullptr;  // beside the progress bar while a run goes on
  QMenu* FileMenu = nullptr;
  QMenu* ViewMenu = nullptr;
  QMenu* HelpMenu = nullptr;
  QAction* FileOpen = nullptr;
  QAction* FileSaveAs = nullptr;
  QAction* FileCompare = nullptr;
  QMenu* RecentMenu = nullptr;      // File > Recent Files, filled as it opens
  QAction* RecentClear = nullptr;   // its "Clear list" entry
  QAction* FileExit = nullptr;
  QAction* ViewClose = nullptr;
  // The GEDCOM version files are judged by: "As declared" first.
  QMenu* StandardMenu = nullptr;
  std::vector<QAction*> StandardActions;
  QAction* HelpHelp = nullptr;
  QAction* HelpHelpAbout = nullptr;

  // State other parts of the window share.
  enum { Statistics = 0, Viewing = 1, Restoring = 2 };
  int ViewMode = Statistics;
  int SavedTopRow = 0;
  int SavedRow = 0;
  const std::string& GedPath() const { return FGedPath; }
  const std::string& ViewPath() const { return FViewPath; }
  const std::string& IniPath() const { return FIniPath; }
  const TAnalysis& Analysis() const { return *FAnalysis; }
  THelpSystem* HelpSystem() const { return FHelpSystem.get(); }
  // An analysis run is in progress (on the worker thread).
  bool Running() const { return FRunning; }
  TRecordViewer* Reader() const { return FReader.get(); }
  // The entry behind each row of a record tab (empty for the summary and while viewing).
  const std::vector<const TStats*>& RowEntries() const { return FRowEntries; }
  // ViewBut's role: 2 shows the next batch ("More"), anything else starts a view.
  int ViewButTag() const { return FViewButTag; }
  // Record-type tabs the strip holds at most; more types share its last tab.
  static constexpr int kMaxTypeTabs = TTypeStrip::kMaxTypeTabs;

 public slots:
  void FileOpenClick();
  // Opens and analyses `path` as if chosen in the Open dialog; false while a
  // run is in progress.
  bool OpenFile(const QString& path);
  // The same for a path as the file system names it: bytes that Qt's strings
  // could not carry (a name that is not UTF-8) reach the file as they are.
  bool OpenLocalFile(const std::string& path);
  // Stops the run in progress; the previous results stay.
  void CancelRun();
  void FileSaveAsClick();
  void FileCompareClick();
  void FileExitClick();
  void HelpMenuClick();
  // The version files are judged by ("5.5.1", "7.0"; empty: as each file
  // declares): stored, and the file shown judged again.
  void ChooseStandard(const std::string& version);
  const std::string& Standard() const { return FStandard; }
  // The Standard menu's entries: title, version.
  static const std::vector<std::pair<QString, std::string>>& StandardChoices();
  void HelpHelpAboutClick();
  void RecTabsChange();
  void ResultGridClick();
  // The current row changed (keys or click): as a click on it.
  void GridRowChosen();
  void ViewButClick();
  void ViewCancelButClick();
  void ViewCloseClick();

 public:
  // The program ends once this returns: what is left to free goes with the
  // process, not waited for.
  void LetGoAtExit();

  // A file has been analysed and no run is going on.
  bool CanCompare() const;
  // The Compare window opened last, while it is open.
  TCompareWindow* CompareWindow() const;

  // File > Recent Files: the list read from the settings file, each entry
  // opening its file as File > Open would (a missing file's entry disabled).
  void FillRecentMenu();
  // Grid and tabs.
  void ClearGrid();
  // The record types of an analysis, as bytes and as shown, and the Summary's
  // rows: found on the worker thread, where a garbage file's millions of
  // entries and tens of thousands of types cost no pause.
  struct TRecordTypes {
    std::vector<std::string> Names;
    QStringList Texts;
    std::shared_ptr<const std::vector<TGridRow>> Summary;
    std::string Conformance;  // the summary sentence; empty when not judged
    std::shared_ptr<const TBreakIndex> Breaks;  // the breaking lines by entry
  };
  void MakeTabs(TRecordTypes types);
  bool RecTabsChanging();
  void ShowCurrentTab();
  void ShowSummary();
  // name: the record type as the file spells it (bytes).
  void ShowTab(const std::string& name);
  // Shows record type `type` (an index into the types; -1 the Summary).
  void ShowType(int type);
  // The record type a tab shows (-1 for the Summary).
  void TypeBoxChosen(int item);
  void SyncTypeBox();
  void SetStatsColumns();
  // Widens each column to its widest text, never below its start width.
  void FitColumns();
  // Ctrl+C: the column titles and the selected rows as tab-separated lines.
  void CopyRows();
  // A click on a column's title: sorts by it, again the other way; the Tags
  // column (0) gives back the tree order.
  void SortByColumn(int column);
  int SortColumn() const { return FSortColumn; }
  bool SortDescending() const { return FSortDescending; }
  // Sorts and filters the rows of the tab shown again, keeping the current row.
  void ReorderRows();
  // Greyed: a row shown only as an ancestor of the rows the filter keeps.
  bool RowIsContext(int row) const;
  // A double-click on a Summary row opens that record type's tab.
  void SummaryRowOpen(int row);
  // Record data viewer.
  void StartView();
  void ShowMoreData();
  void ShowValue();
  void EndView();
  // The viewer's rows from FViewTexts.
  void ShowViewRows();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  class TWindowProgress;
  void FormCreate(const QString& helpFile);
  void FormClose();
  void BuildControls();
  void BuildMenu();
  // The first-start size of the client area.
  static constexpr int kStartWidth = 516, kStartHeight = 639;
  // Below this height the hidden Viewing Data group's room goes to the grid.
  static constexpr int kRoomForViewGroup = kStartHeight;
  // Window geometry: put back from the settings at start, stored at close.
  void RestoreGeometry();
  void StoreGeometry();
  void ShowSettingsError(const std::exception& e);
  void BuildCompareMenu();
  void BuildStandardMenu();
  void RestoreStandard();
  void BuildRecentMenu();
  // A file whose analysis was adopted goes first in the recent files.
  void AddRecentFile(const std::string& path);
  void ClearRecentFiles();
  // The rows of the Summary (FSummaryShown) or of FTabEntries, sorted and
  // filtered as chosen.
  void ShowRows();
  void ShowSortIndicator();
  // Empties the grid and every row vector (the analysis they point into may go).
  void ForgetRows();
  // Off while values are viewed: the statistics rows they return to stay as they were.
  void SetRowFilterEnabled(bool on);
  void BuildFilterRow(QWidget* parent, QBoxLayout* layout);
  void SetColumns(const std::vector<std::pair<QString, int>>& columns,
                  const std::vector<Qt::Alignment>& cellAlign,
                  const std::vector<Qt::Alignment>& titleAlign);
  void RunAnalysis();
  void RunFinished(std::exception_ptr error);
  // The questions of a run whose reading ended; false when an answer sent it
  // back to the worker (an Abort at a level gap).
  bool AskRunQuestions();
  void SetRunning(bool running);
  void ShowFileName(const std::string& path);
  void SaveLinksAndTargets(const TAnalysis& analysis, const std::string& gedPath);
  void ShowCharset();
  // Settings: read or written whole by each command; failures are shown and
  // never stop the command.
  QString StartFolder(const char* key, const QString& fallback);
  void StoreStartFolder(const char* key, const QString& filePath);
  void BigViewKeyDown(int key);
  // Runs one command of a menu, button, tab or grid event; a failure is shown
  // and the window goes on.
  void Command(const std::function<void()>& command);

  std::unique_ptr<TDialogs> FOwnDialogs;
  TDialogs* FDialogs = nullptr;
  std::unique_ptr<TWindowProgress> FProgress;
  std::unique_ptr<TAnalysis> FAnalysis;  // the results shown
  std::unique_ptr<TAnalysis> FRun;       // the run in progress, adopted when it ends
  TRecordTypes FRunTypes;                // its record types, found when it ends
  std::unique_ptr<THelpSystem> FHelpSystem;
  std::unique_ptr<TRecordViewer> FReader;
  QPointer<TCompareWindow> FCompareWindow;
  std::string FGedPath;  // the file behind the results shown
  std::string FRunPath;  // the file being analysed
  QString FEndStatus;    // the status line as the last adopted run left it
  QString FStatusBeforeHint;  // the status line before "Cancel View to see..."
  // The note on marked '+' drops the view shows, and the status line before it.
  QString FPlusNote, FStatusBeforePlus;
  std::string FCharsetText;  // character set of FGedPath's texts, once described
  std::string FRunCharsetText;  // the same for the run's file, described by the run
  std::string FIniPath;
  std::string FStandard;  // the version chosen; empty: as declared
  std::string TabName(int index) const;

  std::vector<std::string> FTabNames;  // every record type, as bytes
  std::shared_ptr<const std::vector<TGridRow>> FSummaryRows;  // one per record type
  std::string FConformanceText;  // the Summary's conformance sentence
  std::shared_ptr<const TBreakIndex> FBreaks;  // of FAnalysis's judgement
  std::unique_ptr<TTypeStrip> FTypeStrip;  // the tabs and the Go to list
  std::vector<const TStats*> FRowEntries;  // as shown: sorted and filtered
  std::vector<const TStats*> FTabEntries;  // the tab's entries in tree order
  std::string FTabShown;                   // the record type they are of
  bool FSummaryShown = false;
  std::vector<int> FShownRows;      // each row shown: its place in the tree order
  std::vector<bool> FShownContext;  // each row shown: greyed, an ancestor only
  int FSortColumn = 0;              // 0: the tree order
  bool FSortDescending = false;
  // The rows of the tab shown as last sorted, kept while only the filter changes.
  std::vector<int> FSortedOrder;
  int FSortedColumn = 0;  // 0: none kept
  bool FSortedDescending = false;
  QTimer* FFilterTimer = nullptr;   // a pause in typing applies the filter
  std::string FViewPath;                 // the key whose values are viewed
  std::vector<std::string> FViewValues;  // the values behind the viewer's rows
  QStringList FViewTexts;                // and their cells: record number, value
  std::vector<const TBreak*> FViewBreaks;  // listed before the next batch's values
  int FViewBreakRows = 0;                  // the batch's first rows: breaking lines
  std::vector<Qt::Alignment> FCellAlign;
  int FViewButTag = 0;
  bool FBusy = false;
  bool FRunning = false;  // an analysis run is in progress
  bool FCountingToStop = false;  // the run counts again up to an Abort
  bool FAsking = false;  // the run's questions are being asked
  QShortcut* FEscape = nullptr;  // Esc cancels a run
  QFrame* FTabPane = nullptr;
  bool FSettingsErrorShown = false;  // an unwritable settings file is told once
  TRunTally FTally;  // what the run's questions found
  // Analyses done with, freed off the GUI thread.
  TFreeLater FFreeLater;
  std::unique_ptr<TWorkerProgress> FRunProgress;
  // Last, so destroyed first: the worker's thread ends before what it uses goes.
  std::unique_ptr<TRunWorker> FWorker;
};

// The record types of an analysis (any thread).
TMainForm::TRecordTypes MakeRecordTypes(const TAnalysis& analysis);

}  // namespace tagmetry
