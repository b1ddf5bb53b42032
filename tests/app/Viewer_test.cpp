// The record data viewer in the window: View, More, Cancel View, the value
// view, and what Open does while viewing.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include "GridView.h"
#include <QtTest>

#include "AppTestSupport.h"

using namespace tagmetry;
using namespace tagmetry::test;

namespace {

// `people` individuals with a NAME each; the first has a NOTE with a
// continuation line; every one has 40 extra tags so the INDI tab scrolls.
QByteArray People(int people) {
  // HEAD and its SOUR line come first, so INDI record 1 is not the first record of the file; the
  // record numbers the viewer shows count INDI records alone.
  QByteArray g = "0 HEAD\n1 SOUR t\n";
  for (int i = 1; i <= people; ++i) {
    g += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Person " + QByteArray::number(i) +
         " /X/\n";
    if (i == 1) g += "1 NOTE first line\n2 CONT second line\n";
    // Forty different tags, _T10 to _T49, all in record 2. Each becomes a row of its own in the
    // INDI tab, so the tab needs at least two people to grow long enough to scroll, and each of
    // these rows has just one value to view.
    if (i == 2)
      for (int t = 0; t < 40; ++t) g += "1 _T" + QByteArray::number(10 + t) + " v\n";
    g += "1 BIRT\n";
  }
  return g + "0 TRLR\n";
}

// Finds a statistics row by the exact text of its first column, indentation included: four spaces
// for each level, so "    NAME" is a level 1 tag and "        NOTE" a level 2 one. The search runs
// from the top and stops at the first match; -1 means no such row in the tab now shown, so the
// right tab has to be selected first.
int RowOf(const TMainForm& f, const QString& tags) {
  for (int r = 0; r < f.ResultGrid->rowCount(); ++r)
    if (Row(f, r)[0] == tags) return r;
  return -1;
}

}  // namespace

// Qt Test calls each private slot as a test, and moreToTheEnd_data before moreToTheEnd to supply
// its rows. Every test builds its own TWindow and drives the form with clicks, so none depends on
// what another left behind. The reference f points into w, which therefore has to outlive it.
class ViewerTest : public QObject {
  Q_OBJECT

 private slots:
  // Showing the group goes one way here: a click on a row with values brings it up, and neither a
  // later click on a row without values nor a tab change takes it away. Both checks for a hidden
  // group therefore have to come before the click on NAME.
  void groupShowsOnlyForRowsWithValues() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("p.ged"), People(3)));
    ClickRow(f, 0);  // summary
    QVERIFY(f.ViewGroup->isHidden());
    SelectTab(f, QStringLiteral("INDI"));
    ClickRow(f, RowOf(f, QStringLiteral("    BIRT")));  // flag N
    QVERIFY(f.ViewGroup->isHidden());
    ClickRow(f, RowOf(f, QStringLiteral("    NAME")));
    QVERIFY(f.ViewGroup->isVisible());
    ClickRow(f, RowOf(f, QStringLiteral("    BIRT")));  // does not hide it again
    QVERIFY(f.ViewGroup->isVisible());
    SelectTab(f, QStringLiteral("HEAD"));  // a tab change leaves it shown
    QVERIFY(f.ViewGroup->isVisible());
  }

  // 120 people with one NAME each give batches of 50, 50 and 20, which takes the viewer through a
  // first, a middle and a last batch before Cancel View.
  void batchesOfFifty() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("p.ged"), People(120)));
    SelectTab(f, QStringLiteral("INDI"));
    // Both are taken while the grid still shows statistics. View fills the same grid with values,
    // and these are what Cancel View has to bring back.
    const int nameRow = RowOf(f, QStringLiteral("    NAME"));
    const QStringList statsRow = Row(f, nameRow);
    ClickRow(f, nameRow);
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);

    // ViewMode is 1 while the grid lists values and 0 while it shows the statistics.
    QCOMPARE(f.ViewMode, 1);
    QCOMPARE(f.ResultGrid->columnCount(), 2);
    QCOMPARE(f.ResultGrid->Model()->Title(0), QStringLiteral("Record No."));
    // At least the start widths; wider where a title or value needs it.
    QVERIFY(f.ResultGrid->columnWidth(0) >= 70);
    QVERIFY(f.ResultGrid->columnWidth(0) >
            QFontMetrics(f.ResultGrid->font()).horizontalAdvance(QStringLiteral("Record No.")));
    QCOMPARE(f.ResultGrid->Model()->Title(1), QStringLiteral("Data for INDI.NAME,V"));
    QCOMPARE(f.ResultGrid->columnWidth(1), 293);
    QCOMPARE(f.ResultGrid->rowCount(), 50);
    // Record numbers are padded on the left to four places, so the expected texts need their
    // leading spaces.
    QCOMPARE(Row(f, 0), (QStringList{"   1", "Person 1 /X/"}));
    QCOMPARE(Row(f, 49), (QStringList{"  50", "Person 50 /X/"}));
    QCOMPARE(f.ViewBut->text(), QStringLiteral("&More"));
    QVERIFY(f.ViewBut->isEnabled());

    // Tabs are locked while viewing.
    SelectTab(f, QStringLiteral("HEAD"));
    QCOMPARE(f.RecTabs->tabText(f.RecTabs->currentIndex()), QStringLiteral("INDI"));

    // More replaces the rows instead of adding to them: the count stays at 50 and the top row is
    // now record 51.
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    QCOMPARE(f.ResultGrid->rowCount(), 50);
    QCOMPARE(Row(f, 0), (QStringList{"  51", "Person 51 /X/"}));
    QVERIFY(f.ViewBut->isEnabled());
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    // 120 - 50 - 50 leaves 20. A batch that is not full shows that the end was reached, so the
    // button goes off.
    QCOMPARE(f.ResultGrid->rowCount(), 20);
    QCOMPARE(Row(f, 19), (QStringList{" 120", "Person 120 /X/"}));
    QVERIFY(!f.ViewBut->isEnabled());

    // Cancel View: statistics back, aligned as at the start.
    QTest::mouseClick(f.ViewCancelBut, Qt::LeftButton);
    QCOMPARE(f.ViewMode, 0);
    QVERIFY(!f.Reader());
    QVERIFY(f.ViewGroup->isHidden());
    QCOMPARE(f.ViewBut->text(), QStringLiteral("Vie&w"));
    QVERIFY(f.ViewBut->isEnabled());
    QCOMPARE(f.ResultGrid->columnCount(), 8);
    QCOMPARE(Row(f, nameRow), statsRow);
    QCOMPARE(f.ResultGrid->currentRow(), nameRow);
    // The mask drops the vertical flags, so only the horizontal part is compared. The cells of one
    // column and the title of another are checked because the two-column list used the same grid
    // in between.
    QCOMPARE(f.ResultGrid->Model()->CellAlignment(6) & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QCOMPARE(Qt::Alignment(f.ResultGrid->Model()->headerData(5, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) &
                 Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    // The same tab change that had no effect during the view works again.
    SelectTab(f, QStringLiteral("HEAD"));
    QCOMPARE(f.RecTabs->tabText(f.RecTabs->currentIndex()), QStringLiteral("HEAD"));
  }

  // The sizes lie around one full batch. 49 comes up short at once and ends the view. 50 fills the
  // batch, so the end is found only by one More, which has nothing left to show. 51 gives the same
  // row counts as 50, but its last row holds a real value, so the test has to look at the text
  // too.
  void moreToTheEnd_data() {
    QTest::addColumn<int>("people");
    QTest::addColumn<QList<int>>("batches");  // rows shown by View, then by each More
    QTest::newRow("49") << 49 << QList<int>{49};
    QTest::newRow("50") << 50 << QList<int>{50, 1};  // the last batch is one empty row
    QTest::newRow("51") << 51 << QList<int>{50, 1};
  }
  void moreToTheEnd() {
    QFETCH(int, people);
    QFETCH(QList<int>, batches);
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("p.ged"), People(people)));
    SelectTab(f, QStringLiteral("INDI"));
    ClickRow(f, RowOf(f, QStringLiteral("    NAME")));
    // Counts the values seen so far, not the rows. For 50 people it is 50 after the first batch;
    // the second then has to start with an empty text and adds 0, so the sum still ends at 50.
    int shown = 0;
    for (int b = 0; b < batches.size(); ++b) {
      QVERIFY(f.ViewBut->isEnabled());
      QTest::mouseClick(f.ViewBut, Qt::LeftButton);
      QCOMPARE(f.ResultGrid->rowCount(), batches[b]);
      const QString first = Row(f, 0)[1];
      QCOMPARE(first, shown < people ? QStringLiteral("Person %1 /X/").arg(shown + 1) : QString());
      shown += first.isEmpty() ? 0 : batches[b];
    }
    QCOMPARE(shown, people);
    QVERIFY(!f.ViewBut->isEnabled());
  }

  void batchStartingInsideARecord() {
    TWindow w;
    TMainForm& f = *w.Form;
    // Record 1 has no BIRT with a NOTE: it gives no row but still counts, so the list starts with
    // record number 2.
    QByteArray g = "0 HEAD\n0 @I1@ INDI\n1 NAME One\n0 @I2@ INDI\n1 BIRT\n";
    for (int i = 1; i <= 70; ++i) g += "2 NOTE n" + QByteArray::number(i) + "\n";
    g += "0 @I3@ INDI\n1 BIRT\n2 NOTE last\n0 TRLR\n";
    w.Open(WriteFile(w.AppData, QStringLiteral("r.ged"), g));
    SelectTab(f, QStringLiteral("INDI"));
    ClickRow(f, RowOf(f, QStringLiteral("        NOTE")));
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    QCOMPARE(Row(f, 49), (QStringList{"   2", "n50"}));
    // More goes on inside record 2: its BIRT above is still known.
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    // 71 values in all: n1 to n50 filled the first batch, which leaves n51 to n70 and the one of
    // record 3, 20 + 1 = 21.
    QCOMPARE(f.ResultGrid->rowCount(), 21);
    QCOMPARE(Row(f, 0), (QStringList{"   2", "n51"}));
    QCOMPARE(Row(f, 20), (QStringList{"   3", "last"}));
    QVERIFY(!f.ViewBut->isEnabled());
  }

  void cancelRestoresTopAndSelectedRow() {
    // A tab of more rows than the view is given at once: its rows far down
    // come back too, though the tab is filled again from its first rows.
    QByteArray many = "0 HEAD\n0 @I1@ INDI\n";
    for (int t = 0; t < TGridModel::kRowStep + 100; ++t) many += "1 _T" + QByteArray::number(t) + " x\n";
    many += "0 TRLR\n";
    for (const QByteArray& file : {People(3), many}) {
      TWindow w;
      TMainForm& f = *w.Form;
      w.Open(WriteFile(w.AppData, QStringLiteral("p.ged"), file));
      SelectTab(f, QStringLiteral("INDI"));
      QVERIFY(f.ResultGrid->rowCount() > 40);
      // model()->rowCount() is what the view has been given so far, rowCount() the full number.
      // QTRY_COMPARE lets events run until the two agree; before that, a row near the end might
      // not be there to click.
      QTRY_COMPARE(f.ResultGrid->model()->rowCount(), f.ResultGrid->rowCount());
      const int row = f.ResultGrid->rowCount() - 3;  // one of the _T tags, far down
      ClickRow(f, row);
      // Read after the click, so that any scrolling the click causes is part of the position to
      // restore. It must be above 0, or a grid merely reset to its top would pass as restored.
      const int top = f.ResultGrid->verticalScrollBar()->value();
      QVERIFY(top > 0);
      QTest::mouseClick(f.ViewBut, Qt::LeftButton);
      // Each of these tags has one value. A single row leaves nothing to scroll, so the bar drops
      // to 0 and the old position can come back only if it was saved before the view.
      QCOMPARE(f.ResultGrid->rowCount(), 1);
      QVERIFY(f.ResultGrid->verticalScrollBar()->value() == 0);
      QTest::mouseClick(f.ViewCancelBut, Qt::LeftButton);
      QCOMPARE(f.ResultGrid->verticalScrollBar()->value(), top);
      QCOMPARE(f.ResultGrid->currentRow(), row);
      QCOMPARE(f.ViewMode, 0);
    }
  }

  void valueView() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("p.ged"), People(3)));
    SelectTab(f, QStringLiteral("INDI"));
    ClickRow(f, RowOf(f, QStringLiteral("    NOTE")));
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    QCOMPARE(f.ResultGrid->rowCount(), 1);
    ClickRow(f, 0);
    QVERIFY(f.BigView->isVisible());
    QVERIFY(f.ResultGrid->isHidden());
    QVERIFY(f.ViewMenu->menuAction()->isVisible());
    // The CONT line starts a new line here, while the list, checked below, shows the same value on
    // one line with a space in its place.
    QCOMPARE(f.BigView->toPlainText(),
             QStringLiteral("Press [Esc] to quit this window\n\nfirst line\nsecond line"));
    // Where the platform gives no window the focus, no widget can have it either, so the check
    // then passes without it.
    QVERIFY(f.BigView->hasFocus() || !QApplication::focusWindow());
    QTest::keyClick(f.BigView, Qt::Key_A);  // other keys are the memo's own
    QVERIFY(f.BigView->isVisible());
    QTest::keyClick(f.BigView, Qt::Key_Escape);
    QVERIFY(f.BigView->isHidden());
    QVERIFY(f.BigView->toPlainText().isEmpty());
    QVERIFY(f.ResultGrid->isVisible());
    QVERIFY(!f.ViewMenu->menuAction()->isVisible());
    // Esc closes the value view alone; the list below it is still in view mode with its rows in
    // place.
    QCOMPARE(f.ViewMode, 1);
    QCOMPARE(Row(f, 0)[1], QStringLiteral("first line second line"));
    // View > Close window does the same.
    ClickRow(f, 0);
    QVERIFY(f.BigView->isVisible());
    f.ViewClose->trigger();
    QVERIFY(f.BigView->isHidden());
    QVERIFY(f.ResultGrid->isVisible());
  }

  // A '+' the continuation rules dropped is marked in the list and the value
  // view; the status line counts the marked values until the view ends.
  void droppedPlusMarked() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("p.ged"),
                     "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NOTE Blood group: A+\n2 CONT Eyes: blue\n"
                     "0 @I2@ INDI\n1 NOTE plain\n0 TRLR\n"));
    const QString done = f.Statusbox->text();
    SelectTab(f, QStringLiteral("INDI"));
    ClickRow(f, RowOf(f, QStringLiteral("    NOTE")));
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    const QString mark = QStringLiteral("\u00AB+\u00BB");
    // The CONT after the "+" brings neither a space nor a line break: the mark alone stands
    // between "A" and "Eyes", in the list as in the value view.
    QCOMPARE(Row(f, 0)[1], QStringLiteral("Blood group: A") + mark + QStringLiteral("Eyes: blue"));
    QCOMPARE(Row(f, 1)[1], QStringLiteral("plain"));
    QCOMPARE(f.Statusbox->text(), mark + QStringLiteral(" marks a \"+\" dropped before a continuation line: 1 value"));
    ClickRow(f, 0);
    QCOMPARE(f.BigView->toPlainText(),
             QStringLiteral("Press [Esc] to quit this window\n\nBlood group: A") + mark + QStringLiteral("Eyes: blue"));
    QTest::keyClick(f.BigView, Qt::Key_Escape);
    f.ViewCancelButClick();
    QCOMPARE(f.Statusbox->text(), done);
  }

  // Open arrives with the value view on top of the list and the list in place of the statistics.
  // Both have to go, along with the reader, and the form ends up on the first tab with its eight
  // columns.
  void openWhileViewingEndsTheViewFirst() {
    TWindow w;
    TMainForm& f = *w.Form;
    const QString path = WriteFile(w.AppData, QStringLiteral("p.ged"), People(3));
    w.Open(path);
    SelectTab(f, QStringLiteral("INDI"));
    ClickRow(f, RowOf(f, QStringLiteral("    NOTE")));
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    ClickRow(f, 0);
    QVERIFY(f.BigView->isVisible());
    w.Open(path);
    QCOMPARE(f.ViewMode, 0);
    QVERIFY(!f.Reader());
    QVERIFY(f.BigView->isHidden());
    QVERIFY(f.ResultGrid->isVisible());
    QVERIFY(f.ViewGroup->isHidden());
    QCOMPARE(f.ResultGrid->columnCount(), 8);
    QCOMPARE(f.RecTabs->currentIndex(), 0);
    QCOMPARE(f.Statusbox->text(), QStringLiteral("Done"));
  }

  void fileGoneBeforeView() {
    TWindow w;
    TMainForm& f = *w.Form;
    const QString path = WriteFile(w.AppData, QStringLiteral("p.ged"), People(3));
    w.Open(path);
    SelectTab(f, QStringLiteral("INDI"));
    const int nameRow = RowOf(f, QStringLiteral("    NAME"));
    ClickRow(f, nameRow);
    QVERIFY(QFile::remove(path));
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    QCOMPARE(w.Dialogs.Errors.size(), 1);
    QVERIFY2(w.Dialogs.Errors[0].contains(QStringLiteral("p.ged")),
             qPrintable(w.Dialogs.Errors[0]));
    // A file that cannot be opened leaves the view set up, with mode 1 and two columns, but
    // without a reader and with the button still on View instead of More. The next press therefore
    // starts from the beginning.
    QCOMPARE(f.ViewMode, 1);
    QCOMPARE(f.ResultGrid->columnCount(), 2);
    QCOMPARE(f.ViewBut->text(), QStringLiteral("Vie&w"));
    QVERIFY(!f.Reader());
    // View tries again; a file written anew under the name is not the one
    // the statistics were counted from, so the view ends with that message.
    WriteFile(w.AppData, QStringLiteral("p.ged"), People(3));
    // The new file holds the same bytes, People(3) again, and is refused all the same, so equal
    // name, size and content are not enough to pass for the file that was counted.
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    QCOMPARE(w.Dialogs.Errors.size(), 2);
    QVERIFY2(w.Dialogs.Errors[1].endsWith(
                 QStringLiteral("p.ged changed while it was being read; open it again.")),
             qPrintable(w.Dialogs.Errors[1]));
    QCOMPARE(f.ViewMode, 0);
    QCOMPARE(f.ResultGrid->columnCount(), 8);
    QCOMPARE(f.ResultGrid->currentRow(), nameRow);  // the retry kept the saved row
  }

  void fileCutBetweenBatches() {
    TWindow w;
    TMainForm& f = *w.Form;
    const QString path = WriteFile(w.AppData, QStringLiteral("p.ged"), People(120));
    w.Open(path);
    SelectTab(f, QStringLiteral("INDI"));
    const int nameRow = RowOf(f, QStringLiteral("    NAME"));
    ClickRow(f, nameRow);
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    QCOMPARE(f.ResultGrid->rowCount(), 50);
    // The header takes 16 bytes and record 1 takes 76, so byte 100 falls inside record 2, far
    // before record 51, where More has to go on.
    QVERIFY(QFile::resize(path, 100));
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    QCOMPARE(w.Dialogs.Errors.size(), 1);
    QVERIFY2(w.Dialogs.Errors[0].endsWith(
                 QStringLiteral("p.ged changed while it was being read; open it again.")),
             qPrintable(w.Dialogs.Errors[0]));
    // Back to the statistics, never another file's values under them.
    QCOMPARE(f.ViewMode, 0);
    QVERIFY(!f.Reader());
    QCOMPARE(f.ResultGrid->columnCount(), 8);
    QCOMPARE(f.ResultGrid->currentRow(), nameRow);
    // overrideCursor() is null only when none is set, so a wait cursor put up for reading has to
    // be taken down on the error path as well.
    QVERIFY(!QApplication::overrideCursor());
  }

  void levelZeroEntryWithValues() {
    TWindow w;
    TMainForm& f = *w.Form;
    // Record 2 has nothing on its own line and gets its value from the CONC below it; it still
    // gives one row, in order between the other two.
    w.Open(
        WriteFile(w.AppData, QStringLiteral("n.ged"),
                  "0 HEAD\n0 @N1@ NOTE first\n0 @N2@ NOTE\n1 CONC x\n0 @N3@ NOTE third\n0 TRLR\n"));
    SelectTab(f, QStringLiteral("NOTE"));
    QCOMPARE(Row(f, 0)[1], QStringLiteral("V"));
    ClickRow(f, 0);
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    // A level 0 entry has no path above it, so the title is the record tag alone.
    QCOMPARE(f.ResultGrid->Model()->Title(1), QStringLiteral("Data for NOTE"));
    QCOMPARE(f.ResultGrid->rowCount(), 3);
    QCOMPARE(Row(f, 0), (QStringList{"   1", "first"}));
    QCOMPARE(Row(f, 1), (QStringList{"   2", "x"}));
    QCOMPARE(Row(f, 2), (QStringList{"   3", "third"}));
  }

  // Texts as the file's character set writes them: in the grid, the viewer
  // list, the value view and beside the file name.
  void textsInTheFilesCharacterSet() {
    TWindow w;
    TMainForm& f = *w.Form;
    // Four bytes long: "_" and three of them make 13. A plain cut at ten would keep one byte of
    // the third, so the tag ends after 1 + 4 + 4 = 9 bytes.
    const QByteArray emoji = "\xF0\x9F\x98\x80";
    // ANSEL writes an accent before its letter, the reverse of Unicode. The literals are split
    // after \xE2 and \xE1 because the letters e and a are hex digits and would otherwise be read
    // as part of the escape.
    w.Open(WriteFile(w.AppData, QStringLiteral("ansel.ged"),
                     "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Jos\xE2" "e /M\xE8uller/\n"
                     "2 NOTE \xA1\xE3\xE1" "a\n1 _" + emoji + emoji + emoji + " x\n0 TRLR\n"));
    QCOMPARE(f.Charsetbox->text(), QStringLiteral("ANSEL"));
    SelectTab(f, QStringLiteral("INDI"));
    // The tag is cut to ten bytes without splitting the third emoji.
    QVERIFY(RowOf(f, QString::fromUtf8("    _" + emoji + emoji)) >= 0);
    ClickRow(f, RowOf(f, QStringLiteral("    NAME")));
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    QCOMPARE(Row(f, 0), (QStringList{"   1", QString::fromUtf8("Jos\xC3\xA9 /M\xC3\xBCller/")}));
    QTest::mouseClick(f.ViewCancelBut, Qt::LeftButton);

    ClickRow(f, RowOf(f, QStringLiteral("        NOTE")));
    QTest::mouseClick(f.ViewBut, Qt::LeftButton);
    ClickRow(f, 0);
    QVERIFY(f.BigView->isVisible());
    // Two accents and the letter "a" come out as one composed character. Only the end is compared,
    // since the memo starts with the line about Esc.
    QVERIFY(f.BigView->toPlainText().endsWith(QString::fromUtf8("\xC5\x81\xE1\xBA\xA7")));
  }

  void sharedTortureTestFile() {
    for (const char* name : {"tgc55c.ged", "tgc551.ged"}) {
      const QString path = RealFile(name);
      // QSKIP leaves the whole test function, not just this turn of the loop: if the first file is
      // missing, the second is not tried.
      if (path.isEmpty()) QSKIP(qPrintable(MissingRealFileText(name)));
      TWindow w;
      TMainForm& f = *w.Form;
      w.Open(path);
      QCOMPARE(f.Charsetbox->text(), QStringLiteral("ANSEL"));
      SelectTab(f, QStringLiteral("HEAD"));
      ClickRow(f, RowOf(f, QStringLiteral("    COPR")));
      QTest::mouseClick(f.ViewBut, Qt::LeftButton);
      QCOMPARE(Row(f, 0)[1], QString::fromUtf8("\xC2\xA9 1997 by H. Eichmann, parts \xC2\xA9 1999-2000 by J. A. Nairn."));
    }
  }
};

// Creates the QApplication the widgets need and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ViewerTest)
#include "Viewer_test.moc"
