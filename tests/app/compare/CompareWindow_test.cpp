// File > Compare With... and the Compare window: tabs, only differences,
// colours, values of gone and new paths, saving, cancelling.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>

#include "GridView.h"
#include <QtTest>
#include <unistd.h>

#include "AppTestSupport.h"
#include "CompareFixtures.h"
#include "CompareRecords.h"
#include "CompareWindow.h"
#include "TypeStrip.h"

using namespace tagmetry;
using namespace tagmetry::test;

namespace {

QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

QStringList GridRow(const QAbstractItemView& grid, int row) {
  QStringList cells;
  for (int c = 0; c < grid.model()->columnCount(); ++c)
    cells.append(grid.model()->index(row, c).data().toString());
  return cells;
}

int RowOf(const QAbstractItemView& grid, const QString& tags) {
  for (int r = 0; r < grid.model()->rowCount(); ++r)
    if (grid.model()->index(r, 0).data().toString() == tags) return r;
  return -1;
}

QBrush CellBrush(const TGridView& grid, int row, int column, int role) {
  return grid.model()->index(row, column).data(role).value<QBrush>();
}

void Select(TCompareWindow& w, const QString& tab) {
  for (int i = 0; i < w.Tabs->count(); ++i)
    if (w.Tabs->tabText(i) == tab) {
      QTest::mouseClick(w.Tabs, Qt::LeftButton, {}, w.Tabs->tabRect(i).center());
      return;
    }
  QFAIL(qPrintable(QStringLiteral("no tab ") + tab));
}

// Opens `reference` in a main window and compares it with `other`.
struct Compared {
  TWindow Window;
  QTemporaryDir Dir;
  TCompareWindow* Compare = nullptr;
  Compared(const QByteArray& reference, const QByteArray& other) {
    const QString old = WriteFile(Dir, QStringLiteral("old.ged"), reference);
    const QString next = WriteFile(Dir, QStringLiteral("new.ged"), other);
    QVERIFY(!Window.Form->CanCompare());
    Window.Open(old);
    QTRY_VERIFY(Window.Form->CanCompare());
    Window.Dialogs.OpenFiles.push_back(next);
    Window.Form->FileCompareClick();
    Compare = Window.Form->CompareWindow();
    QVERIFY(Compare);
    QTRY_VERIFY_WITH_TIMEOUT(Compare->Comparison() != nullptr, 20000);
  }
};

}  // namespace

class CompareWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void TabsRowsAndColours() {
    Compared c(Bytes(kFamily), Bytes(kFamilyReexported));
    TCompareWindow& w = *c.Compare;
    QVERIFY(w.isVisible());
    QCOMPARE(c.Window.Dialogs.OpenAsked.back().Title, QStringLiteral("Choose File to Compare With"));
    QVERIFY2(w.ThisFileBox->text().endsWith(QStringLiteral("old.ged - 275 bytes, 6 records")),
             qPrintable(w.ThisFileBox->text()));
    QVERIFY(w.OtherFileBox->text().endsWith(QStringLiteral("new.ged - 273 bytes, 6 records")));
    QStringList tabs;
    for (int i = 0; i < w.Tabs->count(); ++i) tabs << w.Tabs->tabText(i);
    QCOMPARE(tabs, (QStringList{"Files", "FAM", "HEAD", "INDI", "SOUR", "TRLR", "Records"}));
    QCOMPARE(GridRow(*w.Grid, 0), (QStringList{"Bytes", "275", "273"}));
    QCOMPARE(w.SummaryBox->toPlainText(), QStringLiteral("Lost: 1 standard path\n"
                                                  "Lost entirely: PAGE under INDI.BIRT.SOUR: 2 lines in 2 records\n"
                                                  "Added: _UID under INDI: 2 lines\n"
                                                  "Records FAM: 1 matched (1 relabelled)\n"
                                                  "Records INDI: 2 matched (2 relabelled); 2 lost something, "
                                                  "e.g. I1 Ann Lee -> P7 lost INDI.BIRT.SOUR.PAGE\n"
                                                  "Records SOUR: 1 matched (1 relabelled)"));
    QVERIFY(w.OnlyDifferences->isChecked());

    Select(w, QStringLiteral("INDI"));
    // The gone PAGE keeps BIRT and SOUR above it, greyed.
    QCOMPARE(w.Grid->rowCount(), 5);
    QCOMPARE(GridRow(*w.Grid, 0), (QStringList{"INDI", "N", "2", "2", "resized"}));
    QCOMPARE(GridRow(*w.Grid, 1), (QStringList{"    BIRT", "N", "2", "2", ""}));
    QCOMPARE(GridRow(*w.Grid, 3), (QStringList{"            PAGE !", "V", "2", "", "gone"}));
    QCOMPARE(GridRow(*w.Grid, 4), (QStringList{"    _UID", "V", "", "2", "new"}));
    QCOMPARE(CellBrush(*w.Grid, 3, 0, Qt::BackgroundRole).color(), GoneColour());
    QCOMPARE(CellBrush(*w.Grid, 4, 4, Qt::BackgroundRole).color(), NewColour());
    QCOMPARE(CellBrush(*w.Grid, 0, 0, Qt::BackgroundRole).style(), Qt::NoBrush);
    QCOMPARE(CellBrush(*w.Grid, 1, 0, Qt::ForegroundRole).color(), QColor(0x80, 0x80, 0x80));
    QCOMPARE(CellBrush(*w.Grid, 0, 0, Qt::ForegroundRole).style(), Qt::NoBrush);
    QVERIFY(w.Legend->text().contains(GoneColour().name()));
    QVERIFY(w.Legend->text().contains(NewColour().name()));

    w.OnlyDifferences->click();
    QCOMPARE(w.Grid->rowCount(), 8);
    QCOMPARE(GridRow(*w.Grid, 2), (QStringList{"        DATE", "V", "2", "2", ""}));
    // The selected row's sizes where they differ, and what became of its values.
    w.Grid->setCurrentCell(0, 0);
    QCOMPARE(w.RowDetails->text(), QStringLiteral("Sizes (this file / other file): 32-32, total 64 / 31-31, total 62"));
    w.Grid->setCurrentCell(2, 0);
    QCOMPARE(w.RowDetails->text(), QStringLiteral("Values: kept 2"));
    Select(w, QStringLiteral("HEAD"));
    QCOMPARE(GridRow(*w.Grid, 1)[0], QStringLiteral("    CHAR"));
    w.OnlyDifferences->click();
    QCOMPARE(w.Grid->rowCount(), 0);
  }

  void RecordTabSortsAndFilters() {
    Compared c(Bytes(kFamily), Bytes(kFamilyReexported));
    TCompareWindow& w = *c.Compare;
    QVERIFY(!w.FilterBox->isEnabled());  // the Files tab is a fixed list
    Select(w, QStringLiteral("INDI"));
    QVERIFY(w.FilterBox->isEnabled());
    const auto tags = [&] {
      QStringList t;
      for (int r = 0; r < w.Grid->rowCount(); ++r) t << GridRow(*w.Grid, r)[0].trimmed();
      return t;
    };
    const QStringList tree = {"INDI", "BIRT", "SOUR", "PAGE !", "_UID"};
    QCOMPARE(tags(), tree);
    struct Step {
      int column;
      QString filter;
      QStringList tags;
      QString count;
    };
    const QList<Step> steps = {
        // Change: texts first, the unchanged parents' empty cells last.
        {4, "", {"PAGE !", "_UID", "INDI", "BIRT", "SOUR"}, "5 rows"},
        {4, "", {"INDI", "_UID", "PAGE !", "BIRT", "SOUR"}, "5 rows"},
        // Count in the other file: the gone PAGE has none and goes last.
        {3, "", {"INDI", "BIRT", "SOUR", "_UID", "PAGE !"}, "5 rows"},
        {0, "", tree, "5 rows"},
        {-1, "page", {"INDI", "BIRT", "SOUR", "PAGE !"}, "1 of 5"},
        {-1, "uid", {"INDI", "_UID"}, "1 of 5"},
        {4, "uid", {"_UID"}, "1 of 5"},
    };
    for (const Step& s : steps) {
      if (s.column >= 0) {
        QHeaderView* h = w.Grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(s.column) + h->sectionSize(s.column) / 2, h->height() / 2));
      }
      if (w.FilterBox->text() != s.filter) {
        w.FilterBox->setText(s.filter);
        QTest::keyClick(w.FilterBox, Qt::Key_Return);
      }
      QCOMPARE(tags(), s.tags);
      QCOMPARE(w.RowCountLabel->text(), s.count);
    }
    // Each row leads to its own entry: the details of the record's row.
    w.FilterBox->clear();
    QTest::keyClick(w.FilterBox, Qt::Key_Return);
    const int indi = static_cast<int>(tags().indexOf(QStringLiteral("INDI")));
    QVERIFY(indi > 0);
    w.Grid->setCurrentCell(indi, 0);
    QCOMPARE(w.RowDetails->text(), QStringLiteral("Sizes (this file / other file): 32-32, total 64 / 31-31, total 62"));
    // Ctrl+C: the titles and the rows selected, as shown.
    w.Grid->selectRow(indi);
    QApplication::clipboard()->clear();
    QTest::keyClick(w.Grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Tags\tFlag\tCount (this file)\tCount (other file)\tChange\nINDI\tN\t2\t2\tresized\n"));
    // Unchanged parents stay greyed in any order.
    const int birt = static_cast<int>(tags().indexOf(QStringLiteral("BIRT")));
    QCOMPARE(CellBrush(*w.Grid, birt, 0, Qt::ForegroundRole).color(), QColor(0x80, 0x80, 0x80));
  }

  void LongSummaryLeavesTheGridItsRows() {
    // Thirty record types only in this file and thirty only in the other: a
    // summary far longer than the window.
    QByteArray old = "0 HEAD\n1 CHAR UTF-8\n", next = old;
    for (int t = 0; t < 30; ++t) {
      const QByteArray n = QByteArray::number(t);
      old += "0 @A" + n + "@ _OLD" + n + "\n1 NAME Old " + n + "\n";
      next += "0 @B" + n + "@ _NEW" + n + "\n1 NAME New " + n + "\n";
    }
    old += "0 TRLR\n";
    next += "0 TRLR\n";
    Compared c(old, next);
    TCompareWindow& w = *c.Compare;
    QVERIFY(w.SummaryBox->toPlainText().count(QLatin1Char('\n')) >= 30);
    QTRY_VERIFY(w.Split->height() > 0);
    // The summary scrolls in at most two fifths of the room; the entries keep the rest.
    QVERIFY2(w.SummaryBox->height() <= w.Split->height() * 2 / 5 + 1,
             qPrintable(QStringLiteral("%1 of %2").arg(w.SummaryBox->height()).arg(w.Split->height())));
    QVERIFY(w.Grid->viewport()->height() >= 4 * w.Grid->verticalHeader()->defaultSectionSize());
    QVERIFY(w.Grid->visibleRegion().boundingRect().height() >= w.Grid->minimumHeight());
  }

  void ValuesOfGoneAndNewPaths() {
    Compared c(Bytes(kFamily), Bytes(kFamilyReexported));
    TCompareWindow& w = *c.Compare;
    Select(w, QStringLiteral("INDI"));
    w.GridDoubleClicked(RowOf(*w.Grid, QStringLiteral("            PAGE !")));
    QVERIFY(w.ValuesGroup->isVisible());
    QCOMPARE(w.ValuesTitle->text(), QStringLiteral("Values of INDI.BIRT.SOUR.PAGE,V in old.ged"));
    QCOMPARE(w.ValuesGrid->rowCount(), 2);
    QCOMPARE(GridRow(*w.ValuesGrid, 1), (QStringList{"   2", "p. 14"}));
    QVERIFY(!w.MoreBut->isEnabled());

    w.GridDoubleClicked(RowOf(*w.Grid, QStringLiteral("    _UID")));
    QCOMPARE(w.ValuesTitle->text(), QStringLiteral("Values of INDI._UID,V in new.ged"));
    QCOMPARE(GridRow(*w.ValuesGrid, 0), (QStringList{"   1", "0A1B"}));

    // A row that is in both files lists nothing and leaves the list as it was.
    w.GridDoubleClicked(RowOf(*w.Grid, QStringLiteral("INDI")));
    QCOMPARE(w.ValuesTitle->text(), QStringLiteral("Values of INDI._UID,V in new.ged"));
    QCOMPARE(w.Statusbox->text(), QStringLiteral("Values are listed for gone and new rows."));
  }

  void ValuesFiftyAtATime() {
    QByteArray many = "0 HEAD\n0 @I1@ INDI\n";
    for (int i = 0; i < 120; ++i) many += "1 NOTE n" + QByteArray::number(i) + "\n";
    Compared c("0 HEAD\n0 @I1@ INDI\n", many);
    TCompareWindow& w = *c.Compare;
    Select(w, QStringLiteral("INDI"));
    w.GridDoubleClicked(RowOf(*w.Grid, QStringLiteral("    NOTE")));
    QCOMPARE(w.ValuesGrid->rowCount(), 50);
    w.MoreBut->click();
    QCOMPARE(GridRow(*w.ValuesGrid, 0)[1], QStringLiteral("n50"));
    w.MoreBut->click();
    QCOMPARE(w.ValuesGrid->rowCount(), 20);
    QVERIFY(!w.MoreBut->isEnabled());
  }

  void SaveComparison() {
    Compared c(Bytes(kFamily), Bytes(kFamilyReexported));
    TCompareWindow& w = *c.Compare;
    QVERIFY(w.SaveBut->isEnabled());
    // The typed extension decides over the filter; without one the filter's is added.
    const QString ods = c.Dir.filePath(QStringLiteral("c.ods"));
    c.Window.Dialogs.SaveFiles.push_back({ods, 1});
    w.SaveBut->click();
    QCOMPARE(c.Window.Dialogs.SaveAsked.back().ProposedName, QStringLiteral("old-compare.xlsx"));
    QVERIFY(c.Window.Dialogs.Errors.isEmpty());
    QFile f(ods);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(100).contains("application/vnd.oasis.opendocument.spreadsheet"));
    QCOMPARE(w.Statusbox->text(), QStringLiteral("Saved ") + ods);
    c.Window.Dialogs.SaveFiles.push_back({c.Dir.filePath(QStringLiteral("plain")), 2});
    w.SaveBut->click();
    QVERIFY(QFileInfo::exists(c.Dir.filePath(QStringLiteral("plain.xlsx"))));
    c.Window.Dialogs.SaveFiles.push_back({c.Dir.filePath(QStringLiteral("no-folder/c.xls")), 1});
    w.SaveBut->click();
    QCOMPARE(c.Window.Dialogs.Errors.size(), 1);
  }

  // Any compared file, by any name, is refused; the question before replacing
  // names the file written, its ending added.
  void SaveComparisonTarget() {
    Compared c(Bytes(kFamily), Bytes(kFamilyReexported));
    TCompareWindow& w = *c.Compare;
    auto& dialogs = c.Window.Dialogs;
    const QString other = c.Dir.filePath(QStringLiteral("new.ged"));
    const QString hard = c.Dir.filePath(QStringLiteral("copy.xlsx"));
    QCOMPARE(::link(QFile::encodeName(other).constData(), QFile::encodeName(hard).constData()), 0);
    QVERIFY(QFile::link(c.Dir.filePath(QStringLiteral("old.ged")), c.Dir.filePath(QStringLiteral("old.ods"))));
    dialogs.Replace = {true, true};
    dialogs.SaveFiles = {{hard, 2}, {c.Dir.filePath(QStringLiteral("old")), 3}};
    w.SaveBut->click();
    QCOMPARE(dialogs.Errors.size(), 2);
    for (const QString& name : {hard, c.Dir.filePath(QStringLiteral("old.ods"))})
      QVERIFY(dialogs.Errors.contains(QLatin1Char('"') + name +
              QStringLiteral("\" is a GEDCOM file being compared; choose another file for the workbook")));
    QVERIFY(dialogs.ReplaceAsked.isEmpty());
    QCOMPARE(Bytes(kFamilyReexported), [&] {
      QFile f(other);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    // "rep" under the .xls filter with rep.xls there: asked about rep.xls.
    WriteFile(c.Dir, QStringLiteral("rep.xls"), "old");
    dialogs.Replace = {true};
    dialogs.SaveFiles = {{c.Dir.filePath(QStringLiteral("rep")), 1}};
    w.SaveBut->click();
    QCOMPARE(dialogs.ReplaceAsked, QStringList{QStringLiteral("rep.xls")});
    QCOMPARE(w.Statusbox->text(), QStringLiteral("Saved ") + c.Dir.filePath(QStringLiteral("rep.xls")));
    QCOMPARE(dialogs.Errors.size(), 2);
  }

  void UnreadableOtherFile() {
    TWindow window;
    QTemporaryDir dir;
    window.Open(WriteFile(dir, QStringLiteral("old.ged"), Bytes(kFamily)));
    QTRY_VERIFY(window.Form->CanCompare());
    window.Dialogs.OpenFiles.push_back(dir.filePath(QStringLiteral("utf16.ged")));
    WriteFile(dir, QStringLiteral("utf16.ged"), QByteArray("\xFF\xFE" "0\0 \0H\0", 8));
    window.Form->FileCompareClick();
    TCompareWindow& w = *window.Form->CompareWindow();
    QTRY_VERIFY(w.Comparison() != nullptr);
    QVERIFY(w.OtherFileBox->text().endsWith(QStringLiteral("could not be read: File is in UTF-16 - cannot read")));
    // The reason stands in the Compare window, not in a box over the main one;
    // nothing is called the same and there is nothing to save.
    QVERIFY(window.Dialogs.Errors.isEmpty());
    QCOMPARE(w.Statusbox->text(),
             QStringLiteral("utf16.ged could not be read: File is in UTF-16 - cannot read"));
    QVERIFY(!w.SaveBut->isEnabled());
    QVERIFY(w.SummaryBox->toPlainText().startsWith(QStringLiteral("Could not be read: File is in UTF-16")));
    w.OnlyDifferences->setChecked(false);
    w.Tabs->setCurrentIndex(1);
    QVERIFY(w.Grid->rowCount() > 0);
    for (int r = 0; r < w.Grid->rowCount(); ++r) QCOMPARE(w.Grid->Text(r, 4), QStringLiteral("not read"));
  }

  void ManyRecordTypesShareTheLastTab() {
    // More record types than the strip holds: the last tab shows the one
    // picked in the Go to list, as in the main window.
    std::string g = "0 HEAD\n";
    for (int t = 10; t < 55; ++t) g += "0 @X" + std::to_string(t) + "@ T" + std::to_string(t) + "\n1 NOTE x\n";
    g += "0 TRLR\n";
    std::string other = g;
    other.insert(other.find("0 @X54@ T54\n") + 12, "1 NEW y\n");
    Compared c(Bytes(g), Bytes(other));
    TCompareWindow& w = *c.Compare;
    QCOMPARE(w.Tabs->count(), 1 + TTypeStrip::kMaxTypeTabs + 1);  // Files, the types, Records
    QCOMPARE(w.TypeBox->count(), 1 + 2 + 45 + 1);  // Files, HEAD, TRLR, the T types, Records
    const int item = w.TypeBox->findText(QStringLiteral("T54"));
    QVERIFY(item > TTypeStrip::kMaxTypeTabs);
    w.TypeBox->setCurrentIndex(item);
    emit w.TypeBox->activated(item);
    QCOMPARE(w.Tabs->currentIndex(), TTypeStrip::kMaxTypeTabs);
    QCOMPARE(w.Tabs->tabText(w.Tabs->currentIndex()), QStringLiteral("T54"));
    QCOMPARE(GridRow(*w.Grid, 1), (QStringList{"    NEW", "V", "", "1", "new"}));
    // Back to the first tab through the list.
    emit w.TypeBox->activated(0);
    QCOMPARE(w.Tabs->currentIndex(), 0);
    QCOMPARE(w.TypeBox->currentIndex(), 0);
    // The Records tab is in the list too, last: typed, it opens with its list
    // taking the keys; chosen as a tab, the list names it.
    const int records = w.TypeBox->count() - 1;
    QCOMPARE(w.TypeBox->itemText(records), QStringLiteral("Records"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.TypeBox->setFocus();
    w.TypeBox->lineEdit()->selectAll();
    QTest::keyClicks(w.TypeBox, QStringLiteral("Records"));
    QTest::keyClick(w.TypeBox, Qt::Key_Return);
    QCOMPARE(w.Tabs->currentIndex(), w.Tabs->count() - 1);
    QVERIFY(w.RecordsPanel->isVisible());
    QVERIFY(!w.Grid->isVisible());
    QTRY_VERIFY(w.RecordsPanel->List->hasFocus());
    w.Tabs->setCurrentIndex(3);
    QCOMPARE(w.TypeBox->currentIndex(), 3);
    w.Tabs->setCurrentIndex(w.Tabs->count() - 1);
    QCOMPARE(w.TypeBox->currentIndex(), records);
  }

  void TitlesNameBothFilesAndDiffer() {
    QTemporaryDir dir;
    const QString a = WriteFile(dir, QStringLiteral("first.ged"), Bytes(kFamily));
    const QString b = WriteFile(dir, QStringLiteral("second.ged"), Bytes(kFamily));
    TScriptedDialogs dialogs;
    TCompareWindow one(a.toStdString(), b.toStdString(), dialogs);
    one.show();
    TCompareWindow two(a.toStdString(), b.toStdString(), dialogs);
    two.show();
    for (const TCompareWindow* w : {&one, &two}) {
      QVERIFY(w->windowTitle().contains(QStringLiteral("first.ged")));
      QVERIFY(w->windowTitle().contains(QStringLiteral("second.ged")));
    }
    QVERIFY(one.windowTitle() != two.windowTitle());
    // Once the first is closed, its title is free again.
    one.close();
    TCompareWindow three(a.toStdString(), b.toStdString(), dialogs);
    QCOMPARE(three.windowTitle(), one.windowTitle());
  }

  void CancelAndClose() {
    // Large enough that the comparison is still reading when Cancel comes.
    QByteArray big = "0 HEAD\n";
    for (int i = 0; i < 200000; ++i) big += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME A /B/\n";
    QTemporaryDir dir;
    const QString a = WriteFile(dir, QStringLiteral("a.ged"), big);
    TScriptedDialogs dialogs;
    {
      TCompareWindow w(a.toStdString(), a.toStdString(), dialogs);
      QSignalSpy finished(&w, &TCompareWindow::Finished);
      w.Start();
      QVERIFY(w.Running());
      w.CancelBut->click();
      QVERIFY(finished.wait(20000));
      QCOMPARE(w.Statusbox->text(), QStringLiteral("Cancelled"));
      QVERIFY(!w.Comparison());
      QVERIFY(!w.SaveBut->isEnabled());
      // F5 runs it again; Esc stops it, and Esc when nothing runs closes.
      w.show();
      w.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&w));
      QVERIFY(w.RunAgainBut->isVisible());
      QTest::keyClick(&w, Qt::Key_F5);
      QTRY_VERIFY(w.Running());  // a button's shortcut clicks it a moment later
      QVERIFY(w.RunAgainBut->isHidden());
      QTest::keyClick(&w, Qt::Key_Escape);
      QVERIFY(finished.wait(20000));
      QCOMPARE(w.Statusbox->text(), QStringLiteral("Cancelled"));
      QVERIFY(w.isVisible());
      QTest::keyClick(&w, Qt::Key_Escape);
      QVERIFY(!w.isVisible());
    }
    // Closed while it runs: the window waits for its thread, briefly.
    auto w = std::make_unique<TCompareWindow>(a.toStdString(), a.toStdString(), dialogs);
    w->Start();
    QElapsedTimer t;
    t.start();
    w.reset();
    QVERIFY(t.elapsed() < 5000);
    QVERIFY(dialogs.Errors.isEmpty());
  }
};

QTEST_MAIN(CompareWindowTest)
#include "CompareWindow_test.moc"
