// The values of a gone or new path, from the file that has it, in batches as
// the main window's viewer lists them.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "CompareTexts.h"
#include "CompareWindow.h"
#include "Dialogs.h"
#include "RecordViewer.h"
#include "ValueRows.h"
#include "WaitCursor.h"
#include "WindowMessages.h"
#include "WindowText.h"

namespace tagmetry {

void TCompareWindow::GridDoubleClicked(int row) {
  const TComparison* cmp = Comparison();
  // Tab 0 lists the files, whose rows are not in FGridRows.
  if (!cmp || Tabs->currentIndex() <= 0 || row < 0 || row >= static_cast<int>(FGridRows.size())) return;
  const TCompareRow& r = cmp->Rows()[FGridRows[static_cast<std::size_t>(row)]];
  const TEntryStatus s = r.Statuses[1];
  if (s != TEntryStatus::Gone && s != TEntryStatus::New) {
    Statusbox->setText(ValuesOnlyForGoneAndNew());
    return;
  }
  // A gone entry exists in this file (0) and a new one in the other (1), so the pointer taken from
  // Files below is the one that is set.
  const std::size_t file = s == TEntryStatus::Gone ? 0 : 1;
  const TStats& entry = *r.Files[file];
  const TComparedFile& source = *cmp->Files()[file];
  const TTextDecoder& text = source.Text();
  if (!CanView(entry)) {
    Statusbox->setText(NoValuesStatus(Display(text, entry.Path())));
    return;
  }
  // The old viewer goes first, so if the new one cannot be opened no values of another entry stay
  // on screen.
  CloseValuesClick();
  try {
    FViewer = std::make_unique<TRecordViewer>(source.Path(), std::string(entry.Path()),
                                              &source.Analysis().FileIdentity());
    // MoreClick takes its text decoder from the same file, so this must be set along with FViewer.
    FViewerFile = file;
  } catch (const std::exception& e) {
    FDialogs.ShowError(QString::fromLocal8Bit(e.what()));
    return;
  }
  ValuesTitle->setText(ValuesTitleText(Display(text, entry.Path()), FromLocalPath(FileNames(*cmp)[file])));
  ValuesGrid->clear();
  ValuesGrid->setColumnCount(2);
  ValuesGrid->setHorizontalHeaderLabels({QStringLiteral("Record No."), Display(text, DataColumnTitle(entry.Path()))});
  ValuesGrid->setRowCount(0);
  ValuesGroup->show();
  // The last batch of an entry viewed earlier may have disabled the button.
  MoreBut->setEnabled(true);
  // The first batch is loaded just as later ones are.
  MoreClick();
}

void TCompareWindow::MoreClick() {
  if (!FViewer) return;
  std::vector<TViewRow> rows;
  try {
    const TWaitCursor wait;
    rows = FViewer->ShowMoreData(kViewBatch);
  } catch (const std::exception& e) {
    FDialogs.ShowError(QString::fromLocal8Bit(e.what()));
    // After a failed read the viewer is dropped, so no further batch is asked of it.
    CloseValuesClick();
    return;
  }
  const TTextDecoder& text = Comparison()->Files()[FViewerFile]->Text();
  // A batch replaces the one before it; the rows are not appended.
  ValuesGrid->setRowCount(static_cast<int>(rows.size()));
  ForEachValueRow(rows, text, [&](int r, const QString& recordNo, const QString& value) {
    ValuesGrid->setItem(r, 0, new QTableWidgetItem(recordNo));
    ValuesGrid->setItem(r, 1, new QTableWidgetItem(value));
  });
  ValuesGrid->scrollToTop();
  if (LastValueBatch(rows)) MoreBut->setEnabled(false);
  if (const std::int64_t marked = FViewer->PlusDropValues(); marked > 0)
    Statusbox->setText(QString::fromStdString(PlusDropNote(marked)));
}

// Also called with no viewer open, as on each change of tab; both steps then change nothing.
void TCompareWindow::CloseValuesClick() {
  FViewer.reset();
  ValuesGroup->hide();
}

}  // namespace tagmetry
