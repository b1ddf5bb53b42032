// The Compare window's Records tab: every record with a difference (paired
// records that lost, changed or gained something, records gone, new or
// ambiguous), by label and name, with what they did, shown by kind; a
// double-click (or Enter) shows the record's lines in both files side by
// side, the lines that differ marked, and what changed with the values, read
// again where the comparison found each record, and only while the file is
// still the one compared. A long record is read on a worker thread, the
// panes saying so meanwhile.
#pragma once

#include <QWidget>
#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "Comparison.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace tagmetry {

class TCompareRecords : public QWidget {
  Q_OBJECT
 public:
  explicit TCompareRecords(QWidget* parent = nullptr);
  ~TCompareRecords() override;

  // Lists the records of file `other` against the reference; nothing for null.
  // The list of the comparison shown already is kept as it is.
  void Show(const TComparison* comparison, std::size_t other);
  // Shows only the records whose label or name contains `text` (letter case
  // aside) and whose kind the Kind box names; returns how many are shown.
  int Filter(const QString& text);
  // A click on a column's title: sorts the list by it, again the other way.
  void SortByColumn(int column);

  // How many records of each type lost, gained or changed something.
  QLabel* Counts = nullptr;
  // Which kind of record is listed: every kind, or lost, changed, gained,
  // gone, new or ambiguous.
  QComboBox* KindBox = nullptr;
  // Type, record (label and name), its label in the other file, kind, what.
  QTableWidget* List = nullptr;
  QWidget* SideBySide = nullptr;
  // What the record shown lost, changed and gained, with the values.
  QLabel* Changes = nullptr;
  QLabel* ThisTitle = nullptr;
  QLabel* OtherTitle = nullptr;
  QPlainTextEdit* ThisLines = nullptr;
  QPlainTextEdit* OtherLines = nullptr;

 public slots:
  // Shows the lines of the listed record `row` in both files, once read.
  void ShowRecord(int row);

 public:
  // The lines marked as differing in each pane, counted from 0.
  QList<int> ThisMarked, OtherMarked;

 signals:
  // The lines asked for last are shown.
  void RecordShown();
  // Another kind was chosen: the records shown are others.
  void KindChosen();

 private:
  unsigned FRequest = 0;  // the record asked for last: older reads are not shown
  std::shared_ptr<std::atomic<bool>> FReading;  // set to stop the read going on
  const TComparison* FComparison = nullptr;
  std::size_t FOther = 0;
  std::vector<const TRecordDiff*> FRows;  // by the index each row's first item holds
  QString FText;                          // the text filtered by
  int FSortColumn = -1;                     // -1: as the comparison lists them
  Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};

}  // namespace tagmetry
