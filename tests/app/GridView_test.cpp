// The grid's model and view on their own: many rows reach the view a step at
// a time while every row can be read, chosen and measured at once.
#include <QtTest>

#include "GridView.h"

using namespace tagmetry;

namespace {
QString Cell(int r, int c) { return QString::number(r) + QLatin1Char('/') + QString::number(c); }
}  // namespace

class GridViewTest : public QObject {
  Q_OBJECT

 private slots:
  void manyRowsReachTheViewInSteps() {
    TGridView grid;
    grid.Model()->SetColumns({QStringLiteral("A"), QStringLiteral("B")}, {}, {});
    const int rows = 2 * TGridModel::kRowStep + 5;
    grid.Model()->SetRows(rows, Cell);
    // The view has the first step; the grid answers for every row.
    QCOMPARE(grid.model()->rowCount(), TGridModel::kRowStep);
    QCOMPARE(grid.rowCount(), rows);
    QCOMPARE(grid.Text(rows - 1, 1), Cell(rows - 1, 1));
    QCOMPARE(grid.Text(rows, 1), QString());
    // A row not yet given to the view can be made current.
    grid.setCurrentCell(rows - 2, 0);
    QCOMPARE(grid.currentRow(), rows - 2);
    QTRY_COMPARE(grid.model()->rowCount(), rows);

    // Rows set again before the steps of the old ones end: those steps stop.
    grid.Model()->SetRows(rows, Cell);
    grid.Model()->SetRows(3, Cell);
    QCOMPARE(grid.model()->rowCount(), 3);
    QTest::qWait(50);
    QCOMPARE(grid.model()->rowCount(), 3);
    grid.Model()->Clear();
    QCOMPARE(grid.rowCount(), 0);
  }

  // In the default font too (the Compare window's grid keeps it).
  void columnsFitEveryRowOfAManyRowGrid() {
    TGridView grid;
    grid.Model()->SetColumns({QStringLiteral("A")}, {}, {});
    const int rows = TGridModel::kRowStep + 10;
    const QString widest = QStringLiteral("the widest text of all, in the last row");
    grid.Model()->SetRows(rows, [rows, widest](int r, int) { return r == rows - 1 ? widest : QStringLiteral("x"); });
    grid.FitColumns({0});
    QCOMPARE(grid.RowsToFit() > 0, true);
    grid.FinishFitting();
    QCOMPARE(grid.RowsToFit(), 0);
    QVERIFY(grid.columnWidth(0) >= grid.fontMetrics().horizontalAdvance(widest));
  }
  void aBoundKeepsALongTextFromWideningItsColumn() {
    TGridView grid;
    grid.Model()->SetColumns({QStringLiteral("a"), QStringLiteral("b")}, {}, {});
    const QString sentence(400, QLatin1Char('w'));
    grid.Model()->SetRows(2, [sentence](int r, int c) { return c == 0 && r == 1 ? sentence : QStringLiteral("x"); });
    grid.SetWidestFit(200);
    grid.FitColumns({});
    grid.FinishFitting();
    QCOMPARE(grid.columnWidth(0), 200);
    QVERIFY(grid.columnWidth(1) < 200);
  }
};

QTEST_MAIN(GridViewTest)
#include "GridView_test.moc"
