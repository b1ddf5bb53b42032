// Filling the grid and the record tabs from the analysis. The grid's model
// makes each cell's text from the sorted entries when it is painted, and a
// tab's rows are found only when the tab is shown.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QStringListModel>
#include <algorithm>

#include "GridColumns.h"
#include "ConformanceText.h"
#include "GridContents.h"
#include "GridView.h"
#include "MainForm.h"
#include "RecordViewer.h"
#include "WindowMessages.h"
#include "WindowText.h"

namespace tagmetry {

// Each pair holds a column's title and its start width in pixels. The titles go to the model
// first, since the view can only size columns the model already has.
void TMainForm::SetColumns(const std::vector<std::pair<QString, int>>& columns,
                           const std::vector<Qt::Alignment>& cellAlign,
                           const std::vector<Qt::Alignment>& titleAlign) {
  QStringList titles;
  for (const auto& column : columns) titles.append(column.first);
  ResultGrid->Model()->SetColumns(titles, cellAlign, titleAlign);
  // Until rows sorted by one of them are shown.
  ResultGrid->horizontalHeader()->setSortIndicatorShown(false);
  for (int c = 0; c < static_cast<int>(columns.size()); ++c)
    ResultGrid->setColumnWidth(c, columns[static_cast<std::size_t>(c)].second);
}

// Leaves one row of empty cells, not zero rows. The cell function captures nothing, so the grid no
// longer reads the analysis through it.
void TMainForm::ClearGrid() {
  ResultGrid->Model()->SetRows(1, [](int, int) { return QString(); });
}

// Works from the analysis alone and touches no widget, which lets a worker thread call it. Names
// and Texts run in parallel: index i is the same type in both.
TMainForm::TRecordTypes MakeRecordTypes(const TAnalysis& analysis) {
  TMainForm::TRecordTypes types;
  types.Names = MakeTabNames(analysis.SortedStats());
  types.Texts.reserve(static_cast<qsizetype>(types.Names.size()));
  for (const std::string& name : types.Names)
    types.Texts.append(DisplayPath(analysis.Text(), name, kPathTagBytes));
  // A search per type: a second or more for a garbage file's types.
  types.Summary = std::make_shared<const std::vector<TGridRow>>(SummaryRows(analysis.SortedStats(), types.Names));
  const TConformance& c = analysis.Conformance();
  if (c.Judged()) types.Conformance = ConformanceSummary(c, SumConformance(c, analysis.SortedStats()));
  types.Breaks = std::make_shared<const TBreakIndex>(c.Breaks());
  return types;
}

// The members are set before the strip is filled and the tab shown, because showing a tab looks up
// its name by type index and the Summary reads the conformance text.
void TMainForm::MakeTabs(TRecordTypes types) {
  FTabNames = std::move(types.Names);
  FSummaryRows = std::move(types.Summary);
  FConformanceText = std::move(types.Conformance);
  FBreaks = std::move(types.Breaks);
  FTypeStrip->Fill({QStringLiteral("Summary")}, std::move(types.Texts));
  RecTabsChange();
}

void TMainForm::ShowType(int type) {
  if (FTypeStrip->ShowType(type)) RecTabsChange();
}

// On a refusal the box already displays the item picked, so it is set back to the type still
// shown.
void TMainForm::TypeBoxChosen(int item) {
  if (!RecTabsChanging()) {
    SyncTypeBox();
    return;
  }
  if (FTypeStrip->ShowItem(item)) RecTabsChange();
  ResultGrid->setFocus();
}

void TMainForm::SyncTypeBox() { FTypeStrip->SyncBox(); }

void TMainForm::RecTabsChange() {
  SyncTypeBox();
  ShowCurrentTab();
}

bool TMainForm::RecTabsChanging() {
  if (ViewMode == Statistics) return true;
  // Saved only when the hint is not showing yet: a second refused click would otherwise store the
  // hint itself as the status to go back to.
  if (Statusbox->text() != CancelViewFirstStatus()) FStatusBeforeHint = Statusbox->text();
  Statusbox->setText(CancelViewFirstStatus());
  Statusbox->adjustSize();
  return false;
}

void TMainForm::FitColumns() {
  std::vector<int> least;
  // While values are viewed the present widths are the least, so fitting a further batch does not
  // start again from the statistics widths.
  if (ViewMode == Viewing) {
    for (int c = 0; c < ResultGrid->columnCount(); ++c) least.push_back(ResultGrid->columnWidth(c));
  } else {
    for (const auto& column : StatsColumns()) least.push_back(column.second);
  }
  ResultGrid->FitColumns(least);
}

void TMainForm::CopyRows() { ResultGrid->CopySelectedRows(); }

void TMainForm::SummaryRowOpen(int row) {
  if (ViewMode != Statistics || RecTabs->currentIndex() != 0) return;
  if (row < 0 || static_cast<std::size_t>(row) >= FShownRows.size()) return;
  // Sorting and filtering move rows, so the row clicked is mapped back to its type: if row 0 shows
  // type 4, FShownRows[0] is 4 and ShowType(4) runs.
  const int type = FShownRows[static_cast<std::size_t>(row)];
  if (type < static_cast<int>(FTabNames.size())) ShowType(type);
}

void TMainForm::ShowCurrentTab() {
  ForgetRows();
  // An index of -1, when no tab is current, also shows the Summary.
  if (RecTabs->currentIndex() <= 0)
    ShowSummary();
  else
    ShowTab(TabName(RecTabs->currentIndex()));
}

std::string TMainForm::TabName(int index) const {
  const int type = FTypeStrip->TypeOfTab(index);
  if (type >= 0 && type < static_cast<int>(FTabNames.size()))
    return FTabNames[static_cast<std::size_t>(type)];
  return RecTabs->tabText(index).toStdString();
}

void TMainForm::ShowSummary() {
  // Drops the order kept from the tab shown before: its indices belong to other rows.
  FSortedColumn = 0;
  FSummaryShown = true;
  ConformanceBox->setText(QString::fromStdString(FConformanceText));
  ConformanceBox->setVisible(!FConformanceText.empty());
  FTabEntries.clear();
  FTabShown.clear();
  ShowRows();
}

void TMainForm::ShowTab(const std::string& name) {
  FSortedColumn = 0;
  ConformanceBox->hide();
  FSummaryShown = false;
  // These point into FAnalysis, so they must be forgotten before it is replaced or freed.
  FTabEntries = TabEntries(FAnalysis->SortedStats(), name);
  FTabShown = name;
  if (FTabEntries.empty()) {
    RowCountLabel->clear();
    return;
  }
  ShowRows();
}

void TMainForm::SetStatsColumns() {
  // As at the start: titles aligned like their cells.
  SetColumns(StatsColumns(), StatsAlignment(), StatsAlignment());
}

}  // namespace tagmetry
