// A grid's contents as a Qt model: column titles and alignments, and a row
// count with a function that makes a cell's text when the view asks for it.
// No object is kept per cell, so a tab of a million rows costs its entries only.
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
  // New rows over the same columns. `cell` is asked only for rows in [0, count).
  void SetRows(int count, TCell cell, TCellRole role = nullptr);
  void Clear() { SetRows(0, nullptr); }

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
  int FRows = 0;
  TCell FCell;
  TCellRole FRole;
};

}  // namespace tagmetry
