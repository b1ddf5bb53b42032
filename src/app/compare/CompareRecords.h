// The Compare window's Records tab: the paired records that lost something,
// by label and name, with what they lost, changed and gained; a double-click
// (or Enter) shows the record's lines in both files side by side, read again
// where the comparison found each record, and only while the file is still
// the one compared. A long record is read on a worker thread, the panes
// saying so meanwhile.
#pragma once

#include <QWidget>
#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "Comparison.h"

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
  void Show(const TComparison* comparison, std::size_t other);
  // Shows only the records whose label or name contains `text` (letter case
  // aside); returns how many are shown.
  int Filter(const QString& text);
  // A click on a column's title: sorts the list by it, again the other way.
  void SortByColumn(int column);

  // How many records of each type lost, gained or changed something.
  QLabel* Counts = nullptr;
  // Type, record (label and name), its label in the other file, what.
  QTableWidget* List = nullptr;
  QWidget* SideBySide = nullptr;
  QLabel* ThisTitle = nullptr;
  QLabel* OtherTitle = nullptr;
  QPlainTextEdit* ThisLines = nullptr;
  QPlainTextEdit* OtherLines = nullptr;

 public slots:
  // Shows the lines of the listed record `row` in both files, once read.
  void ShowRecord(int row);

 signals:
  // The lines asked for last are shown.
  void RecordShown();

 private:
  unsigned FRequest = 0;  // the record asked for last: older reads are not shown
  std::shared_ptr<std::atomic<bool>> FReading;  // set to stop the read going on
  const TComparison* FComparison = nullptr;
  std::size_t FOther = 0;
  std::vector<const TRecordChange*> FRows;  // by the index each row's first item holds
  int FSortColumn = -1;                     // -1: as the comparison lists them
  Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};

}  // namespace tagmetry
