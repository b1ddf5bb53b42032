// A grid's contents as a Qt model: column titles and alignments, and a row
// count with a function that makes a cell's text when the view asks for it.
// No object is kept per cell, so a tab of a million rows costs its entries only.
// The view keeps a record per row, and on a first large tab filling those
// touches fresh memory for tens of milliseconds: a count above kRowStep reaches
// the view a step at a time, one step per turn of the event loop.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

namespace tagmetry {

class TGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using TCell = std::function<QString(int row, int column)>;
  // Any other role of a cell (colours); an invalid QVariant for none.
  using TCellRole = std::function<QVariant(int row, int column, int role)>;

  using QAbstractTableModel::QAbstractTableModel;

  // New columns; the rows go.
  void SetColumns(const QStringList& titles, const std::vector<Qt::Alignment>& cellAlign,
                  const std::vector<Qt::Alignment>& titleAlign);
  // Rows the view is given at once, and then at each turn of the event loop.
  static constexpr int kRowStep = 1 << 17;

  // New rows over the same columns. `cell` is asked only for rows in [0, count).
  void SetRows(int count, TCell cell, TCellRole role = nullptr);
  void Clear() { SetRows(0, nullptr); }
  // Every row set, given to the view or not yet (rowCount() is those given).
  int TotalRows() const { return FTotal; }
  // Gives the view every row up to `row` now.
  void AddRowsTo(int row);

  // Any row in [0, TotalRows()).
  QString Text(int row, int column) const;
  QString Title(int column) const;
  Qt::Alignment CellAlignment(int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  QStringList FTitles;
  std::vector<Qt::Alignment> FCellAlign, FTitleAlign;
  void AddStep(unsigned generation);
  int FRows = 0;   // given to the view
  int FTotal = 0;  // set
  unsigned FGeneration = 0;  // of the rows set: a step for older rows does nothing
  TCell FCell;
  TCellRole FRole;
};

}  // namespace tagmetry
