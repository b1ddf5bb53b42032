// The Compare window: the file analysed in the main window against one more
// file, "Files" and the record types as tabs, the values of a gone or new path,
// and the comparison workbook. The comparison runs on a worker thread, as the
// main window's analysis does.
#pragma once

#include <QStringList>
#include <QWidget>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Comparison.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTableWidget;
class QTimer;

namespace tagmetry {

class TCompareRecords;
class TDialogs;
class TGridView;
class TRecordViewer;
class TRunWorker;
class TTypeStrip;
class TWorkerProgress;

class TCompareWindow : public QWidget {
  Q_OBJECT
 public:
  // thisFile: the main window's file (the reference); otherFile: the one
  // picked. The dialogs must outlive the window.
  TCompareWindow(const std::string& thisFile, const std::string& otherFile, TDialogs& dialogs,
                 QWidget* parent = nullptr);
  // With dialogs of its own, owned by this window so they open over it.
  TCompareWindow(const std::string& thisFile, const std::string& otherFile, QWidget* parent);
  // Stops a comparison still running and waits for its thread.
  ~TCompareWindow() override;

  // Starts the comparison; Finished is emitted when it has ended.
  void Start();
  bool Running() const;
  // Null until a comparison has finished.
  const TComparison* Comparison() const { return FDone ? FComparison.get() : nullptr; }

  QLabel* ThisFileBox = nullptr;
  QLabel* OtherFileBox = nullptr;
  // What the other file did to this one, the most important first.
  QPlainTextEdit* SummaryBox = nullptr;
  // The summary above, the entries below.
  QSplitter* Split = nullptr;
  QCheckBox* OnlyDifferences = nullptr;
  QLabel* Legend = nullptr;
  // "Files", then the record types: capped as the main window's, with the
  // Go to list for those beyond.
  QTabBar* Tabs = nullptr;
  QComboBox* TypeBox = nullptr;
  TGridView* Grid = nullptr;
  // Above a record type's rows: the path filter (Ctrl+F), the marked-rows
  // choice and the count of rows kept.
  QLineEdit* FilterBox = nullptr;
  QCheckBox* MarkedBox = nullptr;
  QLabel* RowCountLabel = nullptr;
  // The Records tab, last, shown in place of the grid.
  TCompareRecords* RecordsPanel = nullptr;
  // The selected row's value sizes and value classes, with examples.
  QLabel* RowDetails = nullptr;
  QGroupBox* ValuesGroup = nullptr;
  QLabel* ValuesTitle = nullptr;
  QTableWidget* ValuesGrid = nullptr;
  QPushButton* MoreBut = nullptr;
  QPushButton* CloseValuesBut = nullptr;
  QPushButton* SaveBut = nullptr;
  QPushButton* CancelBut = nullptr;
  QPushButton* RunAgainBut = nullptr;  // shown after a cancelled or failed run
  QLabel* Statusbox = nullptr;
  QProgressBar* ProgressBar = nullptr;

  // The comparison row behind each grid row of a record tab.
  const std::vector<std::size_t>& GridRows() const { return FGridRows; }
  // A click on a record tab's column title: sorts by it, again the other way;
  // Tags (0) gives back the tree order.
  void SortByColumn(int column);
  int SortColumn() const { return FSortColumn; }

 signals:
  void Finished();

 public slots:
  void ShowCurrentTab();
  void GridDoubleClicked(int row);
  void MoreClick();
  void CloseValuesClick();
  void SaveClick();
  void CancelClick();
  void RunAgainClick();

 protected:
  void closeEvent(class QCloseEvent* e) override;

 private:
  class TProgress;
  TCompareWindow(const std::string& thisFile, const std::string& otherFile, TDialogs* dialogs,
                 QWidget* parent);
  void BuildControls();
  void RunFinished(std::exception_ptr error);
  void ShowFiles();
  void ShowRecordTab(std::size_t tab);
  void ShowHeader();
  void ShowSummary(const QStringList& lines);
  void ShowRowDetails(int gridRow);
  // The Records tab filtered by the filter box and its kind, and the count said.
  void CountRecordsShown();
  QHBoxLayout* MakeFilterRow();
  // A record tab's cell as bytes (the grid shows them decoded).
  std::string CellBytes(const TCompareRow& row, int column, bool head) const;
  // Sorts and filters FGridRows (the tab's rows in tree order) as chosen.
  void ArrangeGridRows(bool head);

  std::unique_ptr<TDialogs> FOwnDialogs;  // set when no dialogs were given
  TDialogs& FDialogs;
  std::unique_ptr<TComparison> FComparison;
  std::unique_ptr<TProgress> FProgress;
  TRunWorker* FWorker = nullptr;
  std::unique_ptr<TWorkerProgress> FWorkerProgress;
  bool FDone = false;
  std::vector<std::size_t> FGridRows;
  std::vector<bool> FContextRows;  // unchanged rows shown above a change, or above a row the filter keeps
  int FSortColumn = 0;             // 0: the tree order
  bool FSortDescending = false;
  QTimer* FFilterTimer = nullptr;  // a pause in typing applies the filter
  std::unique_ptr<TTypeStrip> FTypeStrip;
  std::unique_ptr<TRecordViewer> FViewer;
  std::size_t FViewerFile = 0;  // the file whose values the viewer lists
};

// The Change column's colours: gone and new rows stand out, and the legend
// names the same colours.
QColor GoneColour();
QColor NewColour();

}  // namespace tagmetry
