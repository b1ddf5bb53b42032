// The main window's keys and the states it shows: where the focus lands, what
// the status line says, what a short window gives the grid.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

#include "AppTestSupport.h"
#include "GridView.h"
#include "Stats.h"
#include "WindowMessages.h"

using namespace tagmetry;
using namespace tagmetry::test;

namespace {

// The row of an entry on the current record tab, by its key without the flag.
int RowOf(const TMainForm& f, const std::string& path) {
  const auto& entries = f.RowEntries();
  for (std::size_t r = 0; r < entries.size(); ++r)
    if (entries[r]->Path().substr(0, entries[r]->Path().find(',')) == path) return static_cast<int>(r);
  return -1;
}

}  // namespace

class MainFormKeysTest : public QObject {
  Q_OBJECT

 private slots:
  // Alt+G, a type's name and Return: the name replaces the box's text, and
  // the focus goes to the grid, where Down moves a row.
  void goToTypedNameThenGrid() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmallTree));
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.TypeBox->currentText(), QStringLiteral("Summary"));
    // The list may hold the focus already (it has it at start): the same.
    f.TypeBox->setFocus();
    QTest::keyClick(&f, Qt::Key_G, Qt::AltModifier);
    QVERIFY(f.TypeBox->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("INDI"));
    QCOMPARE(f.TypeBox->currentText(), QStringLiteral("INDI"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f.RecTabs->tabText(f.RecTabs->currentIndex()), QStringLiteral("INDI"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.ResultGrid));
    const int row = f.ResultGrid->currentRow();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(f.ResultGrid->currentRow(), row + 1);
    QCOMPARE(f.RecTabs->tabText(f.RecTabs->currentIndex()), QStringLiteral("INDI"));
  }

  // Tab goes round the window without stopping on the strip's scroll arrows.
  void tabSkipsTheStripArrows() {
    TWindow w;
    TMainForm& f = *w.Form;
    QByteArray many = "0 HEAD\n";
    for (int t = 0; t < 30; ++t) many += "0 @X" + QByteArray::number(t) + "@ TYPE" + QByteArray::number(t) + "\n";
    many += "0 TRLR\n";
    w.Open(WriteFile(w.AppData, QStringLiteral("many.ged"), many));
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const QList<QToolButton*> arrows = f.RecTabs->findChildren<QToolButton*>();
    QVERIFY(!arrows.isEmpty());
    QVERIFY(std::any_of(arrows.begin(), arrows.end(), [](QToolButton* b) { return b->isVisible(); }));
    f.ResultGrid->setFocus();
    QSet<QWidget*> reached;
    for (int i = 0; i < 20; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      reached.insert(QApplication::focusWidget());
    }
    QVERIFY(reached.contains(f.RecTabs));
    for (QToolButton* arrow : arrows) QVERIFY(!reached.contains(arrow));
  }

  // The hint that another record type waits for the view goes with the view,
  // and the line says again what it said before.
  void cancelViewHintGoesWithTheView() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmallTree));
    const QString done = f.Statusbox->text();
    SelectTab(f, QStringLiteral("INDI"));
    ClickRow(f, RowOf(f, "INDI.NAME"));
    f.ViewButClick();
    QCOMPARE(f.ViewMode, static_cast<int>(TMainForm::Viewing));
    QTest::mouseClick(f.RecTabs, Qt::LeftButton, {}, f.RecTabs->tabRect(0).center());
    QCOMPARE(f.Statusbox->text(), CancelViewFirstStatus());
    f.ViewCancelButClick();
    QCOMPARE(f.ViewMode, static_cast<int>(TMainForm::Statistics));
    QCOMPARE(f.Statusbox->text(), done);
  }

  // A row whose lines have no values (flag N) offers no View, and View on it
  // says so instead of an empty list.
  void rowsWithoutValuesOfferNoView() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmallTree));
    SelectTab(f, QStringLiteral("INDI"));
    const struct {
      const char* Path;
      bool Viewable;
    } rows[] = {{"INDI", false}, {"INDI.BIRT", false}, {"INDI.NAME", true}, {"INDI.BIRT.DATE", true}};
    for (const auto& r : rows) {
      const int row = RowOf(f, r.Path);
      QVERIFY2(row >= 0, r.Path);
      ClickRow(f, row);
      QCOMPARE(f.ViewBut->isEnabled(), r.Viewable);
    }
    ClickRow(f, RowOf(f, "INDI"));
    f.ViewButClick();
    QCOMPARE(f.ViewMode, static_cast<int>(TMainForm::Statistics));
    QCOMPARE(f.Statusbox->text(), NoValuesStatus(QStringLiteral("INDI")));
  }

  // On a short screen the room the hidden Viewing Data group keeps goes to
  // the grid; on a tall one the grid keeps still as the group comes and goes.
  void shortWindowGivesTheGroupsRoomToTheGrid() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmallTree));
    SelectTab(f, QStringLiteral("INDI"));
    const struct {
      int Height;
      bool Grows;
    } sizes[] = {{520, true}, {800, false}};
    for (const auto& s : sizes) {
      f.resize(640, s.Height);
      QTRY_COMPARE(f.height(), s.Height);
      f.ViewGroup->show();
      QApplication::processEvents();
      const int withGroup = f.ResultGrid->height();
      f.ViewGroup->hide();
      QApplication::processEvents();
      const int without = f.ResultGrid->height();
      if (s.Grows)
        QVERIFY2(without >= withGroup + f.ViewGroup->height(), qPrintable(QStringLiteral("%1 %2").arg(without).arg(withGroup)));
      else
        QCOMPARE(without, withGroup);
    }
  }
};

QTEST_MAIN(MainFormKeysTest)
#include "MainFormKeys_test.moc"
