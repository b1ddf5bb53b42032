// The record data viewer: values of one tag path in batches, and one value
// in full.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "GridColumns.h"
#include "GridContents.h"
#include "MainForm.h"
#include "FileErrors.h"
#include "RecordViewer.h"
#include "ValueRows.h"
#include "WaitCursor.h"
#include "WindowText.h"

namespace tagmetry {

void TMainForm::ResultGridClick() {
  if (RecTabs->currentIndex() <= 0) return;
  const int row = ResultGrid->currentRow();
  if (row < 0 || row >= ResultGrid->rowCount()) return;
  if (ViewMode == Statistics) {
    const bool known = row < static_cast<int>(FRowEntries.size());
    const TStats* entry = known ? FRowEntries[static_cast<std::size_t>(row)] : nullptr;
    if (entry && CanView(entry->Path())) ViewGroup->show();
  } else if (ViewMode == Viewing) {
    ShowValue();
  }
}

void TMainForm::ViewButClick() {
  if (FViewButTag == 2)
    ShowMoreData();
  else
    StartView();
}

void TMainForm::ViewCancelButClick() { EndView(); }

void TMainForm::StartView() {
  if (ViewMode != Viewing) {
    SavedRow = ResultGrid->currentRow();
    SavedTopRow = ResultGrid->verticalScrollBar()->value();
    if (SavedRow < 0 || SavedRow >= static_cast<int>(FRowEntries.size())) return;
    const TStats* entry = FRowEntries[static_cast<std::size_t>(SavedRow)];
    if (!entry || !CanView(entry->Path())) return;
    FViewPath = entry->Path();
    FRowEntries.clear();
    SetColumns({{QStringLiteral("Record No."), 70},
                {DisplayPath(FAnalysis->Text(), DataColumnTitle(FViewPath), kPathTagBytes), 293}},
               {kLeft, kLeft}, {kLeft, kLeft});
    ViewMode = Viewing;
    ResultGrid->setRowCount(1);
    SetCell(0, 0, QString());
    SetCell(0, 1, QString());
    FViewValues.assign(1, std::string());
  }
  // Viewing already: the file could not be read last time; the same path and
  // the saved rows are kept for the retry.
  try {
    FReader = std::make_unique<TRecordViewer>(FGedPath, FViewPath, &FAnalysis->FileIdentity());
  } catch (const EFileChanged& e) {
    // Retrying cannot help: the statistics are of another file.
    EndView();
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
    return;
  } catch (const std::exception& e) {
    // View tries again; Cancel View restores the statistics.
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
    return;
  }
  ShowMoreData();
  FViewButTag = 2;
  ViewBut->setText(QStringLiteral("More"));
}

void TMainForm::ShowMoreData() {
  if (!FReader) return;
  std::vector<TViewRow> rows;
  try {
    const TWaitCursor wait;
    rows = FReader->ShowMoreData(kViewBatch);
  } catch (const EFileChanged& e) {
    EndView();
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
    return;
  }
  ResultGrid->setUpdatesEnabled(false);
  ResultGrid->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
  FViewValues.assign(static_cast<std::size_t>(ResultGrid->rowCount()), std::string());
  if (rows.empty()) {
    SetCell(0, 0, QString());
    SetCell(0, 1, QString());
  }
  ForEachValueRow(rows, FAnalysis->Text(), [&](int r, const QString& recordNo, const QString& value) {
    SetCell(r, 0, recordNo);
    SetCell(r, 1, value);
  });
  for (std::size_t r = 0; r < rows.size(); ++r) FViewValues[r] = std::move(rows[r].Value);
  // No highlight left on a row that now shows another record.
  ResultGrid->clearSelection();
  ResultGrid->setCurrentItem(nullptr);
  FitColumns();
  ResultGrid->setUpdatesEnabled(true);
  ResultGrid->scrollToTop();
  if (LastValueBatch(rows)) ViewBut->setEnabled(false);
}

void TMainForm::ShowValue() {
  const int row = ResultGrid->currentRow();
  if (row < 0 || row >= static_cast<int>(FViewValues.size())) return;
  const std::string& value = FViewValues[static_cast<std::size_t>(row)];
  if (value.empty()) return;
  ResultGrid->hide();
  BigView->setPlainText(Display(FAnalysis->Text(), BigViewText(value)));
  BigView->show();
  BigView->raise();
  BigView->setFocus();
  ViewMenu->menuAction()->setVisible(true);
}

void TMainForm::ViewCloseClick() {
  BigView->hide();
  BigView->clear();
  ResultGrid->show();
  ViewMenu->menuAction()->setVisible(false);
}

void TMainForm::BigViewKeyDown(int key) {
  if (key == Qt::Key_Escape) ViewCloseClick();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == centralWidget() && e->type() == QEvent::Resize)
    PlaceControls(static_cast<QResizeEvent*>(e)->size());
  if (watched == BigView && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Escape) {
      BigViewKeyDown(key);
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

void TMainForm::EndView() {
  // The full-value view goes too, or the grid would stay hidden under it.
  if (BigView->isVisible()) ViewCloseClick();
  FReader.reset();
  FViewValues.clear();
  ViewMode = Restoring;
  ViewBut->setEnabled(true);
  FViewButTag = 1;
  ViewBut->setText(QStringLiteral("View"));
  ViewGroup->hide();
  SetStatsColumns();
  ResultGrid->setUpdatesEnabled(false);
  if (RecTabs->currentIndex() > 0)
    ShowTab(TabName(RecTabs->currentIndex()));
  else
    ShowSummary();
  ResultGrid->setUpdatesEnabled(true);
  ResultGrid->doItemsLayout();  // scroll range of the new rows
  ResultGrid->verticalScrollBar()->setValue(SavedTopRow);
  if (SavedRow >= 0 && SavedRow < ResultGrid->rowCount()) {
    ResultGrid->setCurrentCell(SavedRow, 0);
    ResultGridClick();  // as the grid's own click when its row is set: nothing in Restoring
  }
  // Again: a horizontal bar that came or went with the columns' widths may
  // have scrolled the current row into view.
  ResultGrid->verticalScrollBar()->setValue(SavedTopRow);
  ViewMode = Statistics;
}

}  // namespace tagmetry
