// How well the file keeps to its GEDCOM version, as the window shows it: the
// Summary's sentence, the Allowed and Status columns with their colours, tips,
// marks and sort keys, and the version chosen in the Standard menu.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "AppTestSupport.h"
#include "GridView.h"

using namespace tagmetry;
using namespace tagmetry::test;

namespace {

// 5.5.1: a program's own tag, a misplaced date, a birth with two dates, a sex
// of the wrong form, and no submitter in the header.
const QByteArray kJudged =
    "0 HEAD\n1 SOUR X\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME A /B/\n1 SEX X\n1 _UID 1\n1 DATE 1900\n1 BIRT\n2 DATE 1900\n2 DATE 1901\n"
    "0 TRLR\n";

// Compares the whole cell, indentation included: four spaces per level tell the DATE under INDI
// from the one under BIRT, which has eight. Returns -1 when no row matches.
int RowOf(const TMainForm& f, const QString& tags) {
  for (int r = 0; r < f.ResultGrid->rowCount(); ++r)
    if (f.ResultGrid->Text(r, 0) == tags) return r;
  return -1;
}

// An invalid QVariant means the cell has nothing for that role; the tests use isValid() to ask
// whether a cell is coloured or has a tip.
QVariant Data(const TMainForm& f, int row, int column, int role) {
  return f.ResultGrid->model()->index(row, column).data(role);
}

// The title has to match with its mnemonic ampersand, as in "As &declared".
QAction* StandardAction(const TMainForm& f, const QString& title) {
  for (QAction* a : f.StandardActions)
    if (a->text() == title) return a;
  return nullptr;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Each builds a new TWindow with its own
// settings folder, so a version chosen in one slot does not reach the next.
class GridConformanceTest : public QObject {
  Q_OBJECT

 private slots:
  void summaryTellsTheConformanceOnlyThere() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("judged.ged"), kJudged));
    QVERIFY(f.ConformanceBox->isVisible());
    // _UID is the extension and the DATE directly under INDI the misplaced path, one line each.
    // The two DATE lines under one BIRT and the missing submitter break an allowed number; SEX X
    // is the wrong form.
    QCOMPARE(f.ConformanceBox->text(),
             QStringLiteral("GEDCOM 5.5.1 (declared). 2 paths (2 lines) other programs may not understand: "
                            "1 extension, 1 misplaced. 2 paths break their allowed number. "
                            "1 path holds 1 value of the wrong form."));
    SelectTab(f, QStringLiteral("INDI"));
    QVERIFY(!f.ConformanceBox->isVisible());
    SelectTab(f, QStringLiteral("Summary"));
    QVERIFY(f.ConformanceBox->isVisible());
  }

  void recordTabShowsAllowedAndStatusBesideOccur() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("judged.ged"), kJudged));
    QCOMPARE(f.ResultGrid->Model()->Title(3), QStringLiteral("Allowed"));
    QCOMPARE(f.ResultGrid->Model()->Title(4), QStringLiteral("Status"));
    SelectTab(f, QStringLiteral("INDI"));
    struct Case {
      const char* Tags;
      QStringList Cells;  // Occur, Allowed, Status, Count
      bool Coloured;      // Status
      bool Tip;
    };
    // A path not defined at its place has an empty Allowed cell and a coloured Status. BIRT.DATE
    // is defined but occurs twice against {0:1}, so Occur and Allowed get the mark and Status
    // stays plain.
    const Case cases[] = {
        {"INDI", {"", "{0:M}", "standard", "1"}, false, false},
        {"    BIRT", {"1-1", "{0:M}", "standard", "1"}, false, false},
        {"        DATE", {"1-2 !", "{0:1} !", "standard", "2"}, false, true},
        {"    DATE", {"1-1", "", "misplaced !", "1"}, true, true},
        {"    SEX", {"1-1", "{0:1}", "standard !", "1"}, false, true},
        {"    _UID", {"1-1", "", "extension", "1"}, true, true},
    };
    for (const Case& c : cases) {
      const int r = RowOf(f, QString::fromLatin1(c.Tags));
      QVERIFY2(r >= 0, c.Tags);
      // Columns 2 to 5, without Tags and Flag before them or Size and Total after.
      QCOMPARE(Row(f, r).mid(2, 4), c.Cells);
      QCOMPARE(Data(f, r, 4, Qt::ForegroundRole).isValid(), c.Coloured);
      QCOMPARE(Data(f, r, 4, Qt::ToolTipRole).isValid(), c.Tip);
    }
    const int misplaced = RowOf(f, QStringLiteral("    DATE"));
    QCOMPARE(Data(f, misplaced, 4, Qt::ToolTipRole).toString(),
             QStringLiteral("GEDCOM 5.5.1 defines this tag, but not under this parent."));
    QCOMPARE(Data(f, RowOf(f, QStringLiteral("        DATE")), 3, Qt::ForegroundRole).isValid(), true);

    // Only the marked rows: those of the new columns too.
    f.MarkedBox->setChecked(true);
    // Context rows such as INDI and BIRT only keep the tree together, so they are skipped. _UID is
    // coloured but has no "!" in its cells, so the filter drops it.
    QStringList marked;
    for (int r = 0; r < f.ResultGrid->rowCount(); ++r)
      if (!f.RowIsContext(r)) marked.append(f.ResultGrid->Text(r, 0).trimmed());
    QCOMPARE(marked, (QStringList{"DATE", "DATE", "SEX"}));
    f.MarkedBox->setChecked(false);

    // Ctrl+5 sorts by Status as a click on its title, Ctrl+8 by Total.
    QTest::keyClick(f.ResultGrid, Qt::Key_5, Qt::ControlModifier);
    // The keys count columns from one and SortColumn() from zero: Ctrl+5 gives 4, Ctrl+8 gives 7.
    QCOMPARE(f.SortColumn(), 4);
    QCOMPARE(f.ResultGrid->Text(0, 4), QStringLiteral("extension"));
    QCOMPARE(f.ResultGrid->Text(1, 4), QStringLiteral("misplaced !"));
    QTest::keyClick(f.ResultGrid, Qt::Key_8, Qt::ControlModifier);
    QCOMPARE(f.SortColumn(), 7);
  }

  void viewListsTheBreakingLinesFirst() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("judged.ged"), kJudged));
    SelectTab(f, QStringLiteral("INDI"));
    struct Case {
      const char* Tags;
      QList<QStringList> Rows;
    };
    const Case cases[] = {
        {"        DATE", {{"line 14", "more than 1 under one parent"}, {"   1", "1900"}, {"   1", "1901"}}},
        {"    DATE", {{"line 11", "not allowed under INDI"}, {"   1", "1900"}}},
        {"    SEX", {{"line 9", "'X' is not one of M, F, U"}, {"   1", "X"}}},
        {"    NAME", {{"   1", "A /B/"}}},
    };
    for (const Case& c : cases) {
      ClickRow(f, RowOf(f, QString::fromLatin1(c.Tags)));
      QTest::mouseClick(f.ViewBut, Qt::LeftButton);
      QCOMPARE(f.ViewMode, int(TMainForm::Viewing));
      QList<QStringList> rows;
      for (int r = 0; r < f.ResultGrid->rowCount(); ++r) rows.append(Row(f, r));
      QCOMPARE(rows, c.Rows);
      // Breaking lines in red; values as ever.
      QCOMPARE(Data(f, 0, 1, Qt::ForegroundRole).isValid(), c.Rows.size() > 1);
      // Back to the statistics, because the next RowOf has to search the record's rows and not the
      // listed values.
      QTest::mouseClick(f.ViewCancelBut, Qt::LeftButton);
      QCOMPARE(f.ViewMode, int(TMainForm::Statistics));
    }
  }

  void chosenVersionJudgesAgainAndIsKept() {
    TWindow w;
    TMainForm& f = *w.Form;
    QVERIFY(StandardAction(f, QStringLiteral("As &declared"))->isChecked());
    w.Open(WriteFile(w.AppData, QStringLiteral("judged.ged"), kJudged));
    QAction* v70 = StandardAction(f, QStringLiteral("GEDCOM 7.0"));
    QVERIFY(v70);
    v70->trigger();
    // The new choice is judged in a run of its own; without the wait the sentence could still be
    // the old one.
    w.WaitForRun();
    QVERIFY(v70->isChecked());
    QCOMPARE(f.Standard(), std::string("7.0"));
    QVERIFY(f.ConformanceBox->text().startsWith(QStringLiteral("GEDCOM 7.0 (chosen; the file declares 5.5.1).")));
    // Read while the window is still open: the choice is saved when made, not on closing.
    QVERIFY(w.SettingsText().contains(QStringLiteral("[Conformance]\nStandard=7.0")));

    // A new window starts with the version chosen last.
    auto again = std::make_unique<TMainForm>(&w.Dialogs);
    // APPDATA still names the folder of w, so this form reads the settings just written, without
    // opening a file.
    QCOMPARE(again->Standard(), std::string("7.0"));
    again.reset();

    StandardAction(f, QStringLiteral("As &declared"))->trigger();
    w.WaitForRun();
    QVERIFY(f.ConformanceBox->text().startsWith(QStringLiteral("GEDCOM 5.5.1 (declared).")));
  }
};

// The Q_OBJECT class is defined in this .cpp, so the moc file has to be included after it for the
// test to link.
QTEST_MAIN(GridConformanceTest)
#include "GridConformance_test.moc"
