// A table view over a TGridModel, with the few calls the window's code makes
// by row and column, and column widths fitted to the widest text. A grid of
// many rows is measured a slice at a time between events, so the window stays
// answering while its columns settle.
#pragma once

#include <QTableView>
#include <array>
#include <vector>

#include "GridModel.h"

namespace tagmetry {

class TGridView : public QTableView {
  Q_OBJECT
 public:
  explicit TGridView(QWidget* parent = nullptr);

  TGridModel* Model() const { return FModel; }
  // Every row set, also those still on their way to the view.
  int rowCount() const { return FModel->TotalRows(); }
  int columnCount() const { return FModel->columnCount(); }
  // The current row, or -1.
  int currentRow() const;
  void setCurrentCell(int row, int column);
  QString Text(int row, int column) const { return FModel->Text(row, column); }

  // Rows of one fixed height, a line of the view's font and a small margin:
  // a dense grid, as a string grid is. Call again after a change of font.
  void CompactRows();
  // Widens each column to its widest text and title, never below least[c].
  // The first rows are measured at once; the rest follow in slices of a few
  // milliseconds until done or until the rows change.
  void FitColumns(const std::vector<int>& least);
  // No column fitted wider than `pixels` (0: no bound); a longer text is
  // elided in its cell.
  void SetWidestFit(int pixels) { FWidestFit = pixels; }
  // Rows still to measure (0: the widths are final).
  int RowsToFit() const;
  // Measures what is left at once (the screenshot helper and tests).
  void FinishFitting();
  // The column titles and the selected rows, as tab-separated lines (empty
  // when no row is selected); Ctrl+C puts them on the clipboard.
  QString SelectedRowsText() const;
  void CopySelectedRows() const;
  // The width a cell needs to show `text` whole.
  int CellWidth(const QString& text);

 signals:
  // Space on a row: the same as Return.
  void SpacePressed(const QModelIndex& index);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void FitSome(qint64 budgetMs, int leastRows);
  void ScheduleFit();
  TGridModel* FModel;
  std::vector<int> FWidest;
  bool FAdvanceSet = false;
  QFont FAdvanceFont;                 // the font FAdvance was measured in
  std::array<qreal, 128> FAdvance{};  // each ASCII letter's advance
  int FMargin = 0;
  int FFitNext = 0;
  int FWidestFit = 0;
  unsigned FFitGeneration = 0;
};

}  // namespace tagmetry
