/*
 * Checks the about window from outside: its texts, its frame, its placement and its lifetime. Some
 * tests build THelpAbout directly and read its public widgets; others call ShowAbout with a main
 * window and watch the result through a QPointer, which turns null once the window is destroyed.
 * The placement arithmetic is checked on bare rectangles through CentredTopLeft and again on
 * windows that are really shown.
 */
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "Aboutform.h"
#include "ProductInfo.h"

using namespace tagmetry;

class AboutformTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this slot once before the tests. The icon belongs to the whole application, so it
  // stays set for the tests that follow.
  void initTestCase() {
    QPixmap icon(32, 32);
    icon.fill(Qt::darkGreen);
    QApplication::setWindowIcon(QIcon(icon));
  }

  void texts() {
    THelpAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About Tagmetry"));
    QCOMPARE(about.Heading->text(), QStringLiteral("Tagmetry"));
    QVERIFY(about.Heading->font().bold());
    QCOMPARE(about.Heading->font().pixelSize(), 21);
    QCOMPARE(about.Heading->palette().color(QPalette::WindowText), QColor(0, 0, 64));
    QCOMPARE(about.Label1->text(), QStringLiteral("Display GEDCOM File Statistics"));
    // Version from the build's project version, copyright from the one constant.
    QCOMPARE(about.Label2->text(), QStringLiteral("Version " TAGMETRY_PROJECT_VERSION));
    QCOMPARE(QStringLiteral(TAGMETRY_PROJECT_VERSION), QStringLiteral("0.9.2.0"));
    QCOMPARE(about.Label3->text(), QStringLiteral("Copyright ") + QString::fromUtf8(kCopyright));
    QVERIFY(QString::fromUtf8(kCopyright).size() > 0);
    QCOMPARE(about.CloseBut->text(), QStringLiteral("&Close"));
    QCOMPARE(about.CloseBut->shortcut(), QKeySequence(QStringLiteral("Alt+C")));
    QCOMPARE(about.Image1->geometry(), QRect(304, 16, 56, 56));
    QVERIFY(about.Image1->hasScaledContents());
    QVERIFY(!about.Image1->pixmap().isNull());
  }

  void noTitleBarButtonsAndFixedSize() {
    THelpAbout about;
    // CustomizeWindowHint stops Qt from adding its default title bar buttons, which is why the
    // hints listed below can be absent while the title remains.
    const Qt::WindowFlags f = about.windowFlags();
    QVERIFY(f.testFlag(Qt::Dialog));
    QVERIFY(f.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(f.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType absent :
         {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
      QVERIFY(!f.testFlag(absent));
    QCOMPARE(about.minimumSize(), QSize(384, 198));
    QCOMPARE(about.maximumSize(), QSize(384, 198));
  }

  void closeHides() {
    QWidget main;
    main.show();
    QPointer<THelpAbout> about = ShowAbout(&main);
    QVERIFY(about->isVisible());
    QVERIFY(!about->isModal());
    QTest::mouseClick(about->CloseBut, Qt::LeftButton);
    QVERIFY(!about->isVisible());
    // A deleteLater takes effect only when its DeferredDelete event is handled. Forcing such
    // events through makes a window that deletes itself on closing fail the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(about);  // hidden, not destroyed: it goes with the main window
  }

  void centring() {
    // First row: 100 + 800 / 2 - 384 / 2 = 308. QRect::center() would give 499 instead of 500
    // there and end one pixel off. With odd sizes the halves are cut: 400 - 192 = 208.
    struct {
      QRect Main;
      QSize About;
      QPoint TopLeft;
    } table[] = {
        {QRect(100, 50, 800, 600), QSize(384, 198), QPoint(308, 251)},
        {QRect(0, 0, 801, 601), QSize(385, 199), QPoint(208, 201)},
        {QRect(-500, -300, 300, 100), QSize(384, 198), QPoint(-542, -349)},
    };
    for (const auto& t : table) QCOMPARE(CentredTopLeft(t.Main, t.About), t.TopLeft);
  }

  void everyUseMakesAnotherCentredWindow() {
    // Made on the heap so that the test can delete it while the QPointers still watch its
    // children.
    auto* main = new QWidget;
    main->setGeometry(200, 150, 900, 700);
    main->show();
    QPointer<THelpAbout> first = ShowAbout(main);
    QPointer<THelpAbout> second = ShowAbout(main);
    QVERIFY(first && second && first != second);
    QVERIFY(first->isVisible() && second->isVisible());
    QCOMPARE(second->parentWidget(), main);
    // 200 + 900 / 2 - 384 / 2, 150 + 700 / 2 - 198 / 2
    QCOMPARE(second->geometry(), QRect(458, 401, 384, 198));
    QCOMPARE(first->geometry(), second->geometry());
    QVERIFY(main->isEnabled());
    delete main;
    QVERIFY(!first);
    QVERIFY(!second);
  }
};

QTEST_MAIN(AboutformTest)
#include "Aboutform_test.moc"
