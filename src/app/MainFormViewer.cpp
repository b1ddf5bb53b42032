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
#include <algorithm>

#include "GridColumns.h"
#include "GridContents.h"
#include "GridView.h"
#include "MainForm.h"
#include "FileErrors.h"
#include "RecordViewer.h"
#include "StatusColours.h"
#include "ValueRows.h"
#include "WaitCursor.h"
#include "WindowMessages.h"
#include "WindowText.h"

namespace tagmetry {

void TMainForm::ResultGridClick() {
  if (RecTabs->currentIndex() <= 0) return;
  const int row = ResultGrid->currentRow();
  if (row < 0 || row >= ResultGrid->rowCount()) return;
  if (ViewMode == Statistics) {
    const bool known = row < static_cast<int>(FRowEntries.size());
    const TStats* entry = known ? FRowEntries[static_cast<std::size_t>(row)] : nullptr;
    const bool viewable = entry && CanView(*entry);
    // A row without values has nothing to list: View waits for one that has.
    ViewBut->setEnabled(viewable);
    if (viewable) ViewGroup->show();
  } else if (ViewMode == Viewing) {
    ShowValue();
  }
}

void TMainForm::GridRowChosen() {
  // While viewing, a row reached by the keys is only selected: Return or
  // Space opens its value.
  if (ViewMode == Statistics) ResultGridClick();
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
    if (!entry) return;
    if (!CanView(*entry)) {
      Statusbox->setText(NoValuesStatus(DisplayPath(FAnalysis->Text(), entry->Path(), kPathTagBytes)));
      return;
    }
    FViewPath = entry->Path();
    FViewBreaks = FBreaks ? FBreaks->Of(entry->Index) : std::vector<const TBreak*>();
    FRowEntries.clear();
    SetColumns({{QStringLiteral("Record No."), 70},
                {DisplayPath(FAnalysis->Text(), DataColumnTitle(FViewPath), kPathTagBytes), 293}},
               {kLeft, kLeft}, {kLeft, kLeft});
    ViewMode = Viewing;
    SetRowFilterEnabled(false);
    FViewTexts.clear();
    FViewValues.assign(1, std::string());
    ShowViewRows();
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
  ViewBut->setText(QStringLiteral("&More"));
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
  FViewTexts.clear();
  // The first batch begins with the lines that break the standard, the most
  // a batch lists, then how many more there are.
  const std::size_t listed = std::min(FViewBreaks.size(), kViewBreaks);
  for (std::size_t b = 0; b < listed; ++b) {
    FViewTexts.append(QString::fromStdString(BreakLineText(*FViewBreaks[b])));
    FViewTexts.append(Display(FAnalysis->Text(), FViewBreaks[b]->Why));
  }
  if (FViewBreaks.size() > listed) {
    FViewTexts.append(QString());
    FViewTexts.append(QString::fromStdString(MoreBreaksText(FViewBreaks.size() - listed)));
  }
  FViewBreakRows = static_cast<int>(FViewTexts.size() / 2);
  FViewBreaks.clear();
  const auto first = static_cast<std::size_t>(FViewBreakRows);
  FViewValues.assign(std::max<std::size_t>(1, first + rows.size()), std::string());
  ForEachValueRow(rows, FAnalysis->Text(), [&](int, const QString& recordNo, const QString& value) {
    FViewTexts.append(recordNo);
    FViewTexts.append(value);
  });
  for (std::size_t r = 0; r < rows.size(); ++r) FViewValues[first + r] = std::move(rows[r].Value);
  // New rows: no highlight left on a row that now shows another record.
  ShowViewRows();
  FitColumns();
  ResultGrid->scrollToTop();
  if (LastValueBatch(rows)) ViewBut->setEnabled(false);
  if (const std::int64_t marked = FReader->PlusDropValues(); marked > 0) {
    if (FPlusNote.isEmpty())
      FStatusBeforePlus = Statusbox->text() == CancelViewFirstStatus() ? FStatusBeforeHint : Statusbox->text();
    FPlusNote = QString::fromStdString(PlusDropNote(marked));
    Statusbox->setText(FPlusNote);
  }
}

void TMainForm::ShowViewRows() {
  // At least one row, empty when the batch found nothing.
  const int rows = std::max<int>(1, static_cast<int>(FViewTexts.size() / 2));
  ResultGrid->Model()->SetRows(
      rows,
      [this](int r, int c) {
        const qsizetype i = 2 * static_cast<qsizetype>(r) + c;
        return i < FViewTexts.size() ? FViewTexts[i] : QString();
      },
      [this](int r, int, int role) {
        return role == Qt::ForegroundRole && r < FViewBreakRows ? StatusColour(TLineStatus::Misplaced) : QVariant();
      });
}

void TMainForm::ShowValue() {
  const int row = ResultGrid->currentRow();
  if (row < 0 || row >= static_cast<int>(FViewValues.size())) return;
  const std::string& value = FViewValues[static_cast<std::size_t>(row)];
  if (value.empty()) return;
  ResultGrid->hide();
  RecTabsPanel->hide();
  BigView->setPlainText(QString::fromUtf8(BigViewText(FAnalysis->Text().Text(value))));
  BigView->show();
  BigView->raise();
  BigView->setFocus();
  ViewMenu->menuAction()->setVisible(true);
}

void TMainForm::ViewCloseClick() {
  BigView->hide();
  BigView->clear();
  RecTabsPanel->show();
  ResultGrid->show();
  ResultGrid->setFocus();
  ViewMenu->menuAction()->setVisible(false);
}

void TMainForm::BigViewKeyDown(int key) {
  if (key == Qt::Key_Escape) ViewCloseClick();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* e) {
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
  FViewBreaks.clear();
  FViewBreakRows = 0;
  ViewMode = Restoring;
  ViewBut->setEnabled(true);
  FViewButTag = 1;
  ViewBut->setText(QStringLiteral("Vie&w"));
  ViewGroup->hide();
  // The hint that tabs wait for the view is true no more.
  if (Statusbox->text() == CancelViewFirstStatus()) Statusbox->setText(FStatusBeforeHint);
  // So does the note on the marks it showed.
  if (!FPlusNote.isEmpty() && Statusbox->text() == FPlusNote) Statusbox->setText(FStatusBeforePlus);
  FPlusNote.clear();
  SetStatsColumns();
  if (RecTabs->currentIndex() > 0)
    ShowTab(TabName(RecTabs->currentIndex()));
  else
    ShowSummary();
  // The saved place, and more than a screen below it, reach the view at once.
  ResultGrid->Model()->AddRowsTo(std::max(SavedRow, SavedTopRow) + TGridModel::kRowStep - 1);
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
  SetRowFilterEnabled(true);
}

}  // namespace tagmetry
