/*
 * Serves a grid's cells through callbacks and tells the view of large row counts in steps. FTotal
 * is the number of rows set and FRows the number the view knows, never more than FTotal. Setting
 * rows or columns raises FGeneration, which makes steps still queued for the former contents do
 * nothing.
 */
#include "GridModel.h"

#include <QTimer>
#include <algorithm>

namespace tagmetry {

void TGridModel::SetColumns(const QStringList& titles, const std::vector<Qt::Alignment>& cellAlign,
                            const std::vector<Qt::Alignment>& titleAlign) {
  beginResetModel();
  FTitles = titles;
  FCellAlign = cellAlign;
  FTitleAlign = titleAlign;
  FRows = 0;
  FTotal = 0;
  ++FGeneration;
  FCell = nullptr;
  FRole = nullptr;
  endResetModel();
}

void TGridModel::SetRows(int count, TCell cell, TCellRole role) {
  beginResetModel();
  // Without a cell function the total is 0, so Text returns before it could call an empty one.
  FTotal = cell ? std::max(count, 0) : 0;
  FRows = std::min(FTotal, kRowStep);
  ++FGeneration;
  FCell = std::move(cell);
  FRole = std::move(role);
  endResetModel();
  if (FRows < FTotal) {
    const unsigned generation = FGeneration;
    // With this model as context, the timer does not fire once the model is destroyed.
    QTimer::singleShot(0, this, [this, generation] { AddStep(generation); });
  }
}

void TGridModel::AddStep(unsigned generation) {
  // AddRowsTo may have given the view all rows since this step was queued.
  if (generation != FGeneration || FRows >= FTotal) return;
  // For 300000 rows the view has 131072 at first, then 262144 (last row 262143), then all 300000.
  AddRowsTo(std::min(FTotal, FRows + kRowStep) - 1);
  if (FRows < FTotal) QTimer::singleShot(0, this, [this, generation] { AddStep(generation); });
}

void TGridModel::AddRowsTo(int row) {
  const int last = std::min(row, FTotal - 1);
  if (last < FRows) return;
  // The view must be told the range before FRows changes; rows it already has are not announced
  // again.
  beginInsertRows(QModelIndex(), FRows, last);
  FRows = last + 1;
  endInsertRows();
}

QString TGridModel::Text(int row, int column) const {
  // Checked against FTotal, not FRows, so text can be read from rows the view has not been given
  // yet.
  if (row < 0 || row >= FTotal || column < 0 || column >= FTitles.size()) return QString();
  return FCell(row, column);
}

QString TGridModel::Title(int column) const {
  return column >= 0 && column < FTitles.size() ? FTitles[column] : QString();
}

Qt::Alignment TGridModel::CellAlignment(int column) const {
  const auto c = static_cast<std::size_t>(column);
  return column >= 0 && c < FCellAlign.size() ? FCellAlign[c] : Qt::AlignLeft | Qt::AlignVCenter;
}

// A valid parent is a cell, and cells of a flat table have no rows below them.
int TGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FRows; }

int TGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FTitles.size());
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  switch (role) {
    case Qt::DisplayRole:
      return Text(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return static_cast<int>(CellAlignment(index.column()));
    default:
      return FRole && index.row() < FRows ? FRole(index.row(), index.column(), role) : QVariant();
  }
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= FTitles.size()) return QVariant();
  if (role == Qt::DisplayRole) return FTitles[section];
  if (role == Qt::TextAlignmentRole) {
    const auto c = static_cast<std::size_t>(section);
    return static_cast<int>(c < FTitleAlign.size() ? FTitleAlign[c]
                                                   : Qt::AlignLeft | Qt::AlignVCenter);
  }
  return QVariant();
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace tagmetry
