// The Compare window's Records tab: every record that differs, by kind, and on
// a double-click or Enter its lines in both files side by side, the lines
// that differ marked.
#include <QLabel>
#include <QPushButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest>

#include <QHeaderView>
#include <QLineEdit>
#include <QCheckBox>
#include "AppTestSupport.h"
#include "CompareFixtures.h"
#include "CompareRecords.h"
#include "CompareWindow.h"
#include "GridView.h"
#include "RecordDiffFixtures.h"
#include "RunWorker.h"

using namespace tagmetry;
using namespace tagmetry::test;

namespace {

QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

const QString kReading = QStringLiteral("Reading the record's lines...");

// The record reads still going.
QList<TRunWorker*> Readers() {
  return QCoreApplication::instance()->findChildren<TRunWorker*>(QString(), Qt::FindDirectChildrenOnly);
}

// The Compare window of `file` (opened first) against `other`, once compared;
// null when it did not come.
TCompareWindow* Compared(TWindow& window, const QString& file, const QString& other) {
  window.Open(file);
  if (!QTest::qWaitFor([&] { return window.Form->CanCompare(); })) return nullptr;
  window.Dialogs.OpenFiles.push_back(other);
  window.Form->FileCompareClick();
  TCompareWindow* w = window.Form->CompareWindow();
  if (!w || !QTest::qWaitFor([&] { return w->Comparison() != nullptr; }, 20000)) return nullptr;
  return w;
}

}  // namespace

class CompareRecordsTest : public QObject {
  Q_OBJECT

 private slots:
  void RecordsThatLostSomethingSideBySide() {
    TWindow window;
    QTemporaryDir dir;
    const QString tree = WriteFile(dir, QStringLiteral("tree.ged"), Bytes(kTree));
    const QString back = WriteFile(dir, QStringLiteral("back.ged"), Bytes(kTreeReexported));
    TCompareWindow* w = Compared(window, tree, back);
    QVERIFY(w);

    const int last = w->Tabs->count() - 1;
    QCOMPARE(w->Tabs->tabText(last), QStringLiteral("Records"));
    QVERIFY(!w->RecordsPanel->isVisible());
    QTest::mouseClick(w->Tabs, Qt::LeftButton, {}, w->Tabs->tabRect(last).center());
    TCompareRecords& r = *w->RecordsPanel;
    QVERIFY(r.isVisible());
    QVERIFY(!w->Grid->isVisible());
    QVERIFY2(r.Counts->text().startsWith(QStringLiteral(
                 "INDI: of 4 paired records 2 lost something, 2 changed a value, 0 gained something")),
             qPrintable(r.Counts->text()));
    // Every person differs: two changed (their RIN moved to FACT), two lost.
    QCOMPARE(r.List->rowCount(), 4);
    const QStringList di{"INDI", "I4 Di Lee", "I0004", "lost",
                         "lost INDI.BIRT.DATE, INDI.RESN with a value, INDI.RIN"};
    for (int c = 0; c < 5; ++c) QCOMPARE(r.List->item(3, c)->text(), di[c]);
    QVERIFY(!r.SideBySide->isVisible());

    // Double-click Di: her lines in both files, each read by its own label.
    QApplication::processEvents();
    const QRect cell = r.List->visualItemRect(r.List->item(3, 1));
    QTest::mouseClick(r.List->viewport(), Qt::LeftButton, {}, cell.center());
    QSignalSpy shown(&r, &TCompareRecords::RecordShown);
    QTest::mouseDClick(r.List->viewport(), Qt::LeftButton, {}, cell.center());
    // Read on a worker: the panes say so until the lines come.
    QVERIFY(r.SideBySide->isVisible());
    QCOMPARE(r.ThisTitle->text(), QStringLiteral("tree.ged: I4"));
    QCOMPARE(r.OtherTitle->text(), QStringLiteral("back.ged: I0004"));
    QCOMPARE(r.ThisLines->toPlainText(), kReading);
    QCOMPARE(r.OtherLines->toPlainText(), kReading);
    QTRY_COMPARE(shown.count(), 1);
    // The summary, the list and a record side by side: the window still goes
    // as short as a 1366x768 screen at scale 2 leaves (384 logical pixels less
    // the title bar), with the status line and Cancel whole inside it.
    QVERIFY2(w->minimumSizeHint().height() <= 360, qPrintable(QString::number(w->minimumSizeHint().height())));
    w->resize(640, 360);
    QApplication::processEvents();
    for (QWidget* bottom : {static_cast<QWidget*>(w->Statusbox), static_cast<QWidget*>(w->CancelBut)})
      QVERIFY(w->rect().contains(QRect(bottom->mapTo(w, QPoint(0, 0)), bottom->size())));
    w->resize(760, 560);
    QCOMPARE(r.ThisLines->toPlainText(), QStringLiteral("0 @I4@ INDI\n1 NAME Di /Lee/\n1 SEX F\n1 BIRT\n"
                                                        "2 DATE 4 APR 1932\n2 PLAC Boston\n1 RESN privacy\n"
                                                        "1 RIN 104\n1 FAMC @F1@"));
    QCOMPARE(r.OtherLines->toPlainText(), QStringLiteral("0 @I0004@ INDI\n1 NAME Di /Lee/\n1 SEX F\n1 BIRT\n"
                                                         "2 PLAC Boston\n1 RESN\n1 FACT 104\n2 TYPE RIN\n"
                                                         "1 FAMC @F0001@"));

    // Back on a record type the grid returns; a file gone since says so.
    QTest::mouseClick(w->Tabs, Qt::LeftButton, {}, w->Tabs->tabRect(1).center());
    QVERIFY(w->Grid->isVisible());
    QVERIFY(!r.isVisible());
    QTest::mouseClick(w->Tabs, Qt::LeftButton, {}, w->Tabs->tabRect(last).center());
    QVERIFY(QFile::remove(back));
    r.ShowRecord(2);
    QTRY_COMPARE(shown.count(), 2);
    QVERIFY2(r.OtherLines->toPlainText().startsWith(QStringLiteral("Cannot read the file: ")),
             qPrintable(r.OtherLines->toPlainText()));
    QVERIFY(r.ThisLines->toPlainText().startsWith(QStringLiteral("0 @I3@ INDI")));

    // Another record asked for before the first comes: only the last is shown.
    QVERIFY(QFile::copy(tree, back));
    r.ShowRecord(2);
    r.ShowRecord(3);
    QTRY_COMPARE(shown.count(), 3);
    QTRY_VERIFY(Readers().isEmpty());
    QCOMPARE(shown.count(), 3);
    QVERIFY(r.ThisLines->toPlainText().startsWith(QStringLiteral("0 @I4@ INDI")));

    // The window closed while a record is read: the read ends on its own.
    r.ShowRecord(0);
    QCOMPARE(r.ThisLines->toPlainText(), kReading);
    w->close();  // deleted on close
    QTRY_VERIFY(window.Form->CompareWindow() == nullptr);
    QTRY_VERIFY(Readers().isEmpty());
  }

  // Records chosen in Go to and Return: the focus goes to the list. A file
  // changed since the comparison shows none of its lines, only that it changed.
  void SortedAndFilteredByLabelOrName() {
    TWindow window;
    QTemporaryDir dir;
    window.Open(WriteFile(dir, QStringLiteral("tree.ged"), Bytes(kTree)));
    QTRY_VERIFY(window.Form->CanCompare());
    window.Dialogs.OpenFiles.push_back(WriteFile(dir, QStringLiteral("back.ged"), Bytes(kTreeReexported)));
    window.Form->FileCompareClick();
    TCompareWindow* w = window.Form->CompareWindow();
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w->Comparison() != nullptr, 20000);
    const int last = w->Tabs->count() - 1;
    QTest::mouseClick(w->Tabs, Qt::LeftButton, {}, w->Tabs->tabRect(last).center());
    TCompareRecords& r = *w->RecordsPanel;
    QCOMPARE(r.List->rowCount(), 4);
    QCOMPARE(r.List->item(3, 1)->text(), QStringLiteral("I4 Di Lee"));
    // The Record column's title twice: descending, Di first; a double-click
    // shows her record, not the one that stood first before.
    QHeaderView* h = r.List->horizontalHeader();
    for (int i = 0; i < 2; ++i)
      QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                        QPoint(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2));
    QCOMPARE(r.List->item(0, 1)->text(), QStringLiteral("I4 Di Lee"));
    r.ShowRecord(0);
    QCOMPARE(r.ThisTitle->text(), QStringLiteral("tree.ged: I4"));
    QTRY_VERIFY(Readers().isEmpty());
    // The filter keeps the records whose label or name holds the text.
    QVERIFY(w->FilterBox->isEnabled());
    QVERIFY(!w->MarkedBox->isEnabled());
    struct Case {
      QString text;
      int shown;
      QString count;
    };
    const Case cases[] = {{"di", 1, "1 of 4"}, {"i4", 1, "1 of 4"}, {"zz", 0, "0 of 4"}, {"", 4, "4 rows"}};
    for (const Case& c : cases) {
      w->FilterBox->setText(c.text);
      QTest::keyClick(w->FilterBox, Qt::Key_Return);
      int shown = 0;
      for (int row = 0; row < r.List->rowCount(); ++row) shown += r.List->isRowHidden(row) ? 0 : 1;
      QCOMPARE(shown, c.shown);
      QCOMPARE(w->RowCountLabel->text(), c.count);
    }
  }

  void ReachedByGoToAndReadOnlyWhileUnchanged() {
    TWindow window;
    QTemporaryDir dir;
    const QString tree = WriteFile(dir, QStringLiteral("tree.ged"), Bytes(kTree));
    const QString back = WriteFile(dir, QStringLiteral("back.ged"), Bytes(kTreeReexported));
    TCompareWindow* w = Compared(window, tree, back);
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_G, Qt::AltModifier);
    QVERIFY(w->TypeBox->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Records"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    TCompareRecords& r = *w->RecordsPanel;
    QVERIFY(r.isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(r.List));

    // Another person where the compared record stood: not shown beside it.
    QSignalSpy shown(&r, &TCompareRecords::RecordShown);
    QFile edited(back);
    QVERIFY(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    edited.write("0 HEAD\n0 @I0004@ INDI\n1 NAME Mallory /Evil/\n0 TRLR\n");
    edited.close();
    r.ShowRecord(3);
    QTRY_COMPARE(shown.count(), 1);
    QVERIFY2(r.OtherLines->toPlainText().endsWith(QStringLiteral("back.ged changed since the comparison: compare again")),
             qPrintable(r.OtherLines->toPlainText()));
    QVERIFY(r.ThisLines->toPlainText().startsWith(QStringLiteral("0 @I4@ INDI")));
  }

  // Each kind alone; Enter on a record shows both sides, what changed with
  // the values, and marks the lines that differ.
  void EveryKindFilteredAndOpenedWithEnter() {
    TWindow window;
    QTemporaryDir dir;
    const QString before = WriteFile(dir, QStringLiteral("before.ged"), Bytes(kPeople));
    const QString after = WriteFile(dir, QStringLiteral("after.ged"), Bytes(kPeopleLater));
    TCompareWindow* w = Compared(window, before, after);
    QVERIFY(w);
    w->Tabs->setCurrentIndex(w->Tabs->count() - 1);
    TCompareRecords& r = *w->RecordsPanel;
    QCOMPARE(r.List->rowCount(), 5);
    QCOMPARE(w->RowCountLabel->text(), QStringLiteral("5 rows"));
    struct Case {
      QString kind, record, count;
    };
    const Case cases[] = {{"Lost", "I3 Cy Lee", "1 of 5"},    {"Changed", "I1 Ann Lee", "1 of 5"},
                          {"Gained", "I2 Bob Lee", "1 of 5"}, {"Gone", "I4 Ed Ray", "1 of 5"},
                          {"New", "I5 Flo Fox", "1 of 5"}};
    const auto shownRows = [&] {
      QList<int> rows;
      for (int row = 0; row < r.List->rowCount(); ++row)
        if (!r.List->isRowHidden(row)) rows << row;
      return rows;
    };
    for (const Case& c : cases) {
      r.KindBox->setCurrentIndex(r.KindBox->findText(c.kind));
      const QList<int> rows = shownRows();
      QCOMPARE(rows.size(), 1);
      QCOMPARE(r.List->item(rows[0], 1)->text(), c.record);
      QCOMPARE(r.List->item(rows[0], 3)->text(), c.kind.toLower());
      QCOMPARE(w->RowCountLabel->text(), c.count);
    }
    // The kind and the text filter together.
    r.KindBox->setCurrentIndex(0);
    w->FilterBox->setText(QStringLiteral("lee"));
    QTest::keyClick(w->FilterBox, Qt::Key_Return);
    QCOMPARE(shownRows().size(), 3);
    r.KindBox->setCurrentIndex(r.KindBox->findText(QStringLiteral("Gone")));
    QCOMPARE(shownRows().size(), 0);
    QCOMPARE(w->RowCountLabel->text(), QStringLiteral("0 of 5"));
    w->FilterBox->clear();
    QTest::keyClick(w->FilterBox, Qt::Key_Return);

    // Enter on Ann: the changed date marked on both sides, the change date
    // written only on the other.
    r.KindBox->setCurrentIndex(r.KindBox->findText(QStringLiteral("Changed")));
    QSignalSpy shown(&r, &TCompareRecords::RecordShown);
    r.List->setFocus();
    r.List->setCurrentCell(shownRows()[0], 1);
    QTest::keyClick(r.List, Qt::Key_Return);
    QTRY_COMPARE(shown.count(), 1);
    QVERIFY(r.SideBySide->isVisible());
    QCOMPARE(r.ThisLines->toPlainText(),
             QStringLiteral("0 @I1@ INDI\n1 NAME Ann /Lee/\n1 BIRT\n2 DATE 1 JAN 1900\n1 RIN 1"));
    QCOMPARE(r.ThisMarked, (QList<int>{3}));
    QCOMPARE(r.OtherMarked, (QList<int>{3, 5, 6}));
    QCOMPARE(r.ThisLines->extraSelections().size(), 1);
    QCOMPARE(r.Changes->text(), QStringLiteral("changed INDI.BIRT.DATE \"1 JAN 1900\" -> \"1 JAN 1901\""));

    // A new record: nothing on this side, every line of the other marked.
    r.KindBox->setCurrentIndex(r.KindBox->findText(QStringLiteral("New")));
    r.ShowRecord(shownRows()[0]);
    QTRY_COMPARE(shown.count(), 2);
    QCOMPARE(r.ThisTitle->text(), QStringLiteral("before.ged: (none)"));
    QCOMPARE(r.OtherTitle->text(), QStringLiteral("after.ged: I5"));
    QCOMPARE(r.ThisLines->toPlainText(), QString());
    QCOMPARE(r.OtherMarked, (QList<int>{0, 1, 2, 3, 4}));
    QTRY_VERIFY(Readers().isEmpty());
  }

  void NothingLost() {
    TWindow window;
    QTemporaryDir dir;
    const QString tree = WriteFile(dir, QStringLiteral("tree.ged"), Bytes(kTree));
    const QString copy = WriteFile(dir, QStringLiteral("copy.ged"), Bytes(kTree));
    TCompareWindow* w = Compared(window, tree, copy);
    QVERIFY(w);
    w->Tabs->setCurrentIndex(w->Tabs->count() - 1);
    QCOMPARE(w->RecordsPanel->List->rowCount(), 0);
    QCOMPARE(w->RecordsPanel->Counts->text(), QStringLiteral("No paired record lost, changed or gained anything."));
  }

  void AFileNotReadIsNotCalledUnchanged() {
    TWindow window;
    QTemporaryDir dir;
    const QString tree = WriteFile(dir, QStringLiteral("tree.ged"), Bytes(kTree));
    const QString wide = WriteFile(dir, QStringLiteral("wide.ged"), QByteArray("\xFF\xFE" "0\0 \0H\0E\0A\0D\0\n\0", 16));
    TCompareWindow* w = Compared(window, tree, wide);
    QVERIFY(w);
    w->Tabs->setCurrentIndex(w->Tabs->count() - 1);
    QCOMPARE(w->RecordsPanel->List->rowCount(), 0);
    QCOMPARE(w->RecordsPanel->Counts->text(),
             QStringLiteral("The records were not compared: wide.ged could not be read."));
  }
};

QTEST_MAIN(CompareRecordsTest)
#include "CompareRecords_test.moc"
