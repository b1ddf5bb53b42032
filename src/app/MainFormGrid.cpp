// Filling the grid and the record tabs from the analysis.
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>
#include <QTableWidget>

#include "GridColumns.h"
#include "GridContents.h"
#include "MainForm.h"
#include "RecordViewer.h"
#include "WindowText.h"

namespace tagmetry {

void TMainForm::SetColumns(const std::vector<std::pair<QString, int>>& columns,
                           const std::vector<Qt::Alignment>& cellAlign,
                           const std::vector<Qt::Alignment>& titleAlign) {
  ResultGrid->setColumnCount(static_cast<int>(columns.size()));
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    auto* title = new QTableWidgetItem(columns[c].first);
    title->setTextAlignment(titleAlign[c]);
    ResultGrid->setHorizontalHeaderItem(c, title);
    ResultGrid->setColumnWidth(c, columns[c].second);
  }
  FCellAlign = cellAlign;
}

void TMainForm::SetCell(int row, int column, const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setTextAlignment(FCellAlign[column]);
  ResultGrid->setItem(row, column, item);
}

void TMainForm::ClearGrid() {
  ResultGrid->setRowCount(1);
  for (int c = 0; c < ResultGrid->columnCount(); ++c) SetCell(0, c, QString());
}

void TMainForm::MakeTabs() {
  {
    const QSignalBlocker block(RecTabs);
    for (int i = RecTabs->count() - 1; i >= 1; --i) RecTabs->removeTab(i);
    FTabNames = MakeTabNames(FAnalysis->SortedStats());
    for (const std::string& name : FTabNames)
      RecTabs->addTab(DisplayPath(FAnalysis->Text(), name, kPathTagBytes));
    RecTabs->setCurrentIndex(0);
  }
  RecTabsChange();
}

void TMainForm::RecTabsChange() { ShowCurrentTab(); }

bool TMainForm::RecTabsChanging() {
  if (ViewMode == Statistics) return true;
  Statusbox->setText(QStringLiteral("Cancel View to see another record type"));
  Statusbox->adjustSize();
  return false;
}

void TMainForm::FitColumns() {
  const auto& start = StatsColumns();
  for (int c = 0; c < ResultGrid->columnCount(); ++c) {
    const int least = ViewMode == Viewing ? ResultGrid->columnWidth(c)
                      : c < static_cast<int>(start.size()) ? start[static_cast<std::size_t>(c)].second
                                                           : 0;
    const int widest = std::max(static_cast<QAbstractItemView*>(ResultGrid)->sizeHintForColumn(c),
                                ResultGrid->horizontalHeader()->sectionSizeHint(c));
    ResultGrid->setColumnWidth(c, std::max(least, widest));
  }
}

void TMainForm::CopyRows() {
  QStringList lines;
  const QModelIndexList rows = ResultGrid->selectionModel()->selectedRows();
  QList<int> numbers;
  for (const QModelIndex& i : rows) numbers.append(i.row());
  std::sort(numbers.begin(), numbers.end());
  for (int r : numbers) {
    QStringList cells;
    for (int c = 0; c < ResultGrid->columnCount(); ++c) {
      const QTableWidgetItem* item = ResultGrid->item(r, c);
      cells.append(item ? item->text() : QString());
    }
    lines.append(cells.join(QLatin1Char('\t')));
  }
  if (!lines.isEmpty()) QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + '\n');
}

void TMainForm::SummaryRowOpen(int row) {
  if (ViewMode != Statistics || RecTabs->currentIndex() != 0) return;
  if (row >= 0 && row + 1 < RecTabs->count()) RecTabs->setCurrentIndex(row + 1);
}

void TMainForm::ShowCurrentTab() {
  ResultGrid->setRowCount(0);
  FRowEntries.clear();
  if (RecTabs->currentIndex() <= 0)
    ShowSummary();
  else
    ShowTab(TabName(RecTabs->currentIndex()));
}

std::string TMainForm::TabName(int index) const {
  if (index >= 1 && index <= static_cast<int>(FTabNames.size()))
    return FTabNames[static_cast<std::size_t>(index - 1)];
  return RecTabs->tabText(index).toStdString();
}

void TMainForm::ShowSummary() {
  const auto rows = SummaryRows(FAnalysis->SortedStats(), FTabNames);
  ResultGrid->setUpdatesEnabled(false);
  ResultGrid->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    SetCell(r, 0, RecTabs->tabText(r + 1));
    for (int c : {3, 4, 5})
      if (!rows[r].Cells[c].empty())
        SetCell(r, c, Display(FAnalysis->Text(), rows[r].Cells[c]));
  }
  FitColumns();
  ResultGrid->setUpdatesEnabled(true);
}

void TMainForm::ShowTab(const std::string& name) {
  FRowEntries.clear();
  const auto rows = TabRows(FAnalysis->SortedStats(), name);
  if (rows.empty()) return;
  ResultGrid->setUpdatesEnabled(false);
  ResultGrid->setRowCount(static_cast<int>(rows.size()));
  FRowEntries.reserve(rows.size());
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < 6; ++c) SetCell(r, c, Display(FAnalysis->Text(), rows[r].Cells[c]));
    FRowEntries.push_back(rows[r].Entry);
  }
  FitColumns();
  ResultGrid->setUpdatesEnabled(true);
}

void TMainForm::SetStatsColumns() {
  // As at the start: titles aligned like their cells.
  SetColumns(StatsColumns(), {kLeft, kCentre, kCentre, kRight, kCentre, kRight},
             {kLeft, kCentre, kCentre, kRight, kCentre, kRight});
}

}  // namespace tagmetry
