// Sorting and filtering a record tab's rows, driven through the header, the
// keys and the filter row as a user would.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "AppTestSupport.h"
#include "GridView.h"

using namespace tagmetry;
using namespace tagmetry::test;

namespace {

// Twelve people, nine born with a date, one with a cited birth and a long
// note: counts 12, 12, 9, 9, 1, 1, 1 that sort otherwise as text; PAGE and
// NOTE carry marks.
QByteArray People() {
  QByteArray g = "0 HEAD\n1 SOUR x\n";
  for (int i = 1; i <= 12; ++i) {
    g += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME A /B/\n";
    if (i <= 9) g += "1 BIRT\n2 DATE 1900\n";
    if (i == 1) g += "2 SOUR @S1@\n3 PAGE p\n1 NOTE " + QByteArray(5000, 'n') + "\n";
  }
  g += "0 @S1@ SOUR\n0 TRLR\n";
  return g;
}

QStringList Tags(const TMainForm& f) {
  QStringList tags;
  for (int r = 0; r < f.ResultGrid->rowCount(); ++r) tags.append(f.ResultGrid->Text(r, 0).trimmed());
  return tags;
}

void ClickTitle(TMainForm& f, int column) {
  QHeaderView* h = f.ResultGrid->horizontalHeader();
  const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

void Filter(TMainForm& f, const QString& text) {
  f.FilterBox->setText(text);
  QTest::keyClick(f.FilterBox, Qt::Key_Return);  // no wait for the pause in typing
}

bool Greyed(const TMainForm& f, int row) {
  return f.ResultGrid->model()->index(row, 0).data(Qt::ForegroundRole).isValid();
}

const QStringList kTree = {"INDI", "BIRT", "DATE", "SOUR", "PAGE !", "NAME", "NOTE"};

}  // namespace

class GridSortTest : public QObject {
  Q_OBJECT

 private slots:
  void titleClicksSortAndReverse() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("people.ged"), People()));
    SelectTab(f, QStringLiteral("INDI"));
    QCOMPARE(Tags(f), kTree);
    QCOMPARE(f.RowCountLabel->text(), QStringLiteral("7 rows"));
    struct Step {
      int column;
      QStringList tags;
      bool indicator;
    };
    const Step steps[] = {
        // Count as numbers, ties in tree order.
        {5, {"SOUR", "PAGE !", "NOTE", "BIRT", "DATE", "INDI", "NAME"}, true},
        {5, {"INDI", "NAME", "BIRT", "DATE", "SOUR", "PAGE !", "NOTE"}, true},
        // Occur: all "0-1" or "1-1"; the record's own row has none and stays
        // last both ways.
        {2, {"BIRT", "DATE", "SOUR", "PAGE !", "NAME", "NOTE", "INDI"}, true},
        {2, {"BIRT", "DATE", "SOUR", "PAGE !", "NAME", "NOTE", "INDI"}, true},
        // Size: the record's "5-5014" by its upper bound, the marked "5000 !"
        // as a number; BIRT has no value and goes last.
        {6, {"PAGE !", "DATE", "SOUR", "NAME", "NOTE", "INDI", "BIRT"}, true},
        {6, {"INDI", "NOTE", "NAME", "DATE", "SOUR", "PAGE !", "BIRT"}, true},
        // Tags: the tree again, whichever way the last sort went.
        {0, kTree, false},
        {0, kTree, false},
    };
    for (const Step& s : steps) {
      ClickTitle(f, s.column);
      QCOMPARE(Tags(f), s.tags);
      QHeaderView* h = f.ResultGrid->horizontalHeader();
      QCOMPARE(h->isSortIndicatorShown(), s.indicator);
      if (s.indicator) QCOMPARE(h->sortIndicatorSection(), s.column);
    }
    // The keys: Ctrl+6 sorts by Count, Ctrl+1 gives the tree back.
    QTest::keyClick(f.ResultGrid, Qt::Key_6, Qt::ControlModifier);
    QCOMPARE(Tags(f).first(), QStringLiteral("SOUR"));
    QTest::keyClick(f.ResultGrid, Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(Tags(f), kTree);
  }

  void sortedRowsLeadToTheirOwnEntries() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("people.ged"), People()));
    SelectTab(f, QStringLiteral("INDI"));
    ClickRow(f, 2);  // DATE
    ClickTitle(f, 5);
    // The current row moved with its entry; each row's entry is the one it shows.
    QCOMPARE(f.ResultGrid->Text(f.ResultGrid->currentRow(), 0).trimmed(), QStringLiteral("DATE"));
    for (int r = 0; r < f.ResultGrid->rowCount(); ++r)
      QCOMPARE(QString::fromUtf8(std::string(f.RowEntries()[static_cast<std::size_t>(r)]->Tag())),
               Tags(f)[r].remove(QStringLiteral(" !")));
    // The values viewed are those of the row chosen, and Cancel View comes
    // back to the sorted rows on the same row.
    const int row = static_cast<int>(Tags(f).indexOf(QStringLiteral("NOTE")));
    ClickRow(f, row);
    f.ViewButClick();
    QCOMPARE(f.ViewMode, 1);
    QVERIFY(!f.FilterBox->isEnabled());
    ClickTitle(f, 1);  // no sort of the values
    QVERIFY(f.ResultGrid->Text(0, 1).startsWith(QStringLiteral("nnnn")));
    f.ViewCancelButClick();
    QVERIFY(f.FilterBox->isEnabled());
    QCOMPARE(Tags(f).first(), QStringLiteral("SOUR"));
    QCOMPARE(f.ResultGrid->currentRow(), row);
  }

  void summarySortsAndOpensTheTypeClicked() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("people.ged"), People()));
    ClickTitle(f, 5);
    ClickTitle(f, 5);
    QCOMPARE(f.ResultGrid->Text(0, 0), QStringLiteral("INDI"));
    f.SummaryRowOpen(0);
    QCOMPARE(f.RecTabs->tabText(f.RecTabs->currentIndex()), QStringLiteral("INDI"));
    // The tab opened comes sorted the same way, by its own counts.
    QCOMPARE(Tags(f), (QStringList{"INDI", "NAME", "BIRT", "DATE", "SOUR", "PAGE !", "NOTE"}));
  }

  void filterKeepsPathsWithAncestorsGreyed() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("people.ged"), People()));
    SelectTab(f, QStringLiteral("INDI"));
    // Ctrl+F reaches the box from the grid.
    f.ResultGrid->setFocus();
    QTest::keyClick(f.ResultGrid, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.FilterBox));
    struct Case {
      QString text;
      bool marked;
      bool sorted;
      QStringList tags;
      QList<bool> greyed;
      QString count;
    };
    const QList<Case> cases = {
        {"birt.date", false, false, {"INDI", "BIRT", "DATE"}, {true, true, false}, "1 of 7"},
        {"Sour", false, false, {"INDI", "BIRT", "SOUR", "PAGE !"}, {true, true, false, false}, "2 of 7"},
        {"", true, false, {"INDI", "BIRT", "SOUR", "PAGE !", "NOTE"}, {true, true, true, false, false}, "2 of 7"},
        {"page", true, false, {"INDI", "BIRT", "SOUR", "PAGE !"}, {true, true, true, false}, "1 of 7"},
        {"", true, true, {"PAGE !", "NOTE"}, {false, false}, "2 of 7"},
        {"xyz", false, false, {}, {}, "0 of 7"},
        // Sorted rows have no tree to keep: the rows found only.
        {"a", false, true, {"PAGE !", "DATE", "NAME"}, {false, false, false}, "3 of 7"},
        {"", false, false, kTree, {false, false, false, false, false, false, false}, "7 rows"},
    };
    for (const Case& c : cases) {
      if (c.sorted != (f.SortColumn() != 0)) ClickTitle(f, c.sorted ? 6 : 0);
      f.MarkedBox->setChecked(c.marked);
      Filter(f, c.text);
      QCOMPARE(Tags(f), c.tags);
      for (int r = 0; r < c.greyed.size(); ++r) QCOMPARE(Greyed(f, r), c.greyed[r]);
      QCOMPARE(f.RowCountLabel->text(), c.count);
    }
    // The filter stays for the next tab; a pause in typing applies it.
    f.FilterBox->setText(QStringLiteral("tr"));
    SelectTab(f, QStringLiteral("HEAD"));
    QVERIFY(QTest::qWaitFor([&] { return f.RowCountLabel->text() == QStringLiteral("0 of 2"); }));
    SelectTab(f, QStringLiteral("Summary"));
    QCOMPARE(Tags(f), QStringList{QStringLiteral("TRLR")});
    QCOMPARE(f.RowCountLabel->text(), QStringLiteral("1 of 4"));
  }

  void copyGivesTitlesAndSelectedRows() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("people.ged"), People()));
    SelectTab(f, QStringLiteral("INDI"));
    ClickTitle(f, 5);
    ClickRow(f, 3);
    const QRect r = f.ResultGrid->visualRect(f.ResultGrid->model()->index(5, 0));
    QTest::mouseClick(f.ResultGrid->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
    QApplication::clipboard()->clear();
    QTest::keyClick(f.ResultGrid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Tags\tFlag\tOccur\tAllowed\tStatus\tCount\tSize\tTotal\n"
                            "    BIRT\tN\t0-1\t{0:M}\tstandard\t9\t\t\n"
                            "INDI\tN\t\t{0:M}\tstandard\t12\t5-5014\t5101\n"));
  }
};

QTEST_MAIN(GridSortTest)
#include "GridSort_test.moc"
