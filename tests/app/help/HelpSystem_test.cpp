/*
 * Drives the help system through its public calls and looks at what the reader would see. Plain
 * functions turn a program path into a help file path and a help file plus page into one address,
 * which THelpSystem uses to choose a THelpWindow and the page in it. A window is kept per help
 * file and reused until it is closed, by the user, by CloseAll or by the destructor. Tests that
 * need real pages use the built help file; the failure tests make their own paths in a temporary
 * folder. Much of the help data arrives in the background, so many checks wait for it.
 */
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpIndexWidget>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "HelpNavigation.h"
#include "HelpSystem.h"

using namespace tagmetry;

class HelpSystemTest : public QObject {
  Q_OBJECT

 private:
  // The build may give a relative path; making it absolute keeps it independent of how the address
  // is put together later.
  QString Qch() const { return QFileInfo(QStringLiteral(TAGMETRY_HELP_QCH)).absoluteFilePath(); }
  void RequireQch() {
    if (!QFileInfo::exists(Qch())) QSKIP("the help file has not been built");
  }
  // Reads the page as rendered text, so the checks do not depend on the markup.
  static QString Text(THelpWindow* w) { return w->Browser()->toPlainText(); }

 private slots:
  void addresses() {
    const QString file = QStringLiteral("/opt/tagmetry/bin/tagmetry.qch");
    QCOMPARE(HelpPageAddress(file, kHelpPageMain),
             QStringLiteral("/opt/tagmetry/bin/tagmetry.qch::/html/tmy01.htm"));
    QCOMPARE(HelpPageAddress(file, kHelpPageUtf16),
             QStringLiteral("/opt/tagmetry/bin/tagmetry.qch::/html/tmy14.htm"));
    THelpSystem help(file);
    QCOMPARE(help.PageAddress(kHelpPageUtf16), file + QStringLiteral("::/html/tmy14.htm"));

    // An address without a page, or with nothing after the separator, leads to the main page. In
    // the last row the first "::" belongs to the folder name, so the split has to come at the
    // later one.
    struct {
      const char* Address;
      const char* File;
      const char* Page;
    } table[] = {
        {"/a/tagmetry.qch::/html/tmy14.htm", "/a/tagmetry.qch", "/html/tmy14.htm"},
        {"C:/Program Files/T/tagmetry.qch::/html/tmy01.htm", "C:/Program Files/T/tagmetry.qch",
         "/html/tmy01.htm"},
        {"/a/tagmetry.qch", "/a/tagmetry.qch", "/html/tmy01.htm"},
        {"/a/tagmetry.qch::", "/a/tagmetry.qch", "/html/tmy01.htm"},
        {"/odd::dir/t.qch::/html/tmy14.htm", "/odd::dir/t.qch", "/html/tmy14.htm"},
    };
    for (const auto& t : table) {
      const THelpAddress a = SplitHelpAddress(QString::fromUtf8(t.Address));
      QCOMPARE(a.File, QString::fromUtf8(t.File));
      QCOMPARE(a.Page, QString::fromUtf8(t.Page));
    }
  }

  void helpFileFollowsTheProgramName() {
    // Only a suffix of the file name itself is replaced. The dot in /opt/v1.2 is part of a folder,
    // and the leading dot of .tagmetry starts the name, so in both cases .qch is appended to the
    // whole name.
    struct {
      const char* Program;
      const char* Help;
    } table[] = {
        {"/usr/local/bin/tagmetry", "/usr/local/bin/tagmetry.qch"},
        {"/usr/local/bin/gedstats", "/usr/local/bin/gedstats.qch"},  // renamed program
        {"C:/Tools/tagmetry.exe", "C:/Tools/tagmetry.qch"},
        {"/opt/v1.2/tagmetry", "/opt/v1.2/tagmetry.qch"},
        {"/opt/bin/.tagmetry", "/opt/bin/.tagmetry.qch"},
    };
    for (const auto& t : table)
      QCOMPARE(HelpFileFor(QString::fromUtf8(t.Program)), QString::fromUtf8(t.Help));
    // The default comes from the running program, which here is the test itself, hence the name
    // expected on the next line.
    QCOMPARE(DefaultHelpFile(), HelpFileFor(QCoreApplication::applicationFilePath()));
    QVERIFY(DefaultHelpFile().endsWith(QStringLiteral("/HelpSystem_test.qch")));
  }

  // A build keeps the help beside the program, an installed tree under share/;
  // the one beside wins, and with neither the message names the one beside.
  void helpFileFoundWhereInstalled() {
    // Relative to the program's folder: from usr/bin it leads to usr/share/tagmetry, the place
    // used in the table below.
    QCOMPARE(InstalledHelpFolder(), QStringLiteral("../share/tagmetry"));
    // Present lists files separated by spaces, and an empty string makes none. The gedstats row
    // shows that a renamed program does not pick up tagmetry.qch. The last row makes a folder
    // called tagmetry.qch, which does not count as a help file.
    struct {
      const char* Present;  // files made under the scratch root
      const char* Program;
      const char* Found;
    } table[] = {
        {"usr/share/tagmetry/tagmetry.qch", "usr/bin/tagmetry", "usr/share/tagmetry/tagmetry.qch"},
        {"usr/bin/tagmetry.qch usr/share/tagmetry/tagmetry.qch", "usr/bin/tagmetry", "usr/bin/tagmetry.qch"},
        {"", "usr/bin/tagmetry", "usr/bin/tagmetry.qch"},
        {"usr/share/tagmetry/tagmetry.qch", "usr/bin/gedstats", "usr/bin/gedstats.qch"},
        {"usr/share/tagmetry/tagmetry.qch/x", "usr/bin/tagmetry", "usr/bin/tagmetry.qch"},  // a folder
    };
    for (const auto& t : table) {
      // A new root for each row, so files of an earlier row cannot be found by a later one.
      QTemporaryDir root;
      QVERIFY(root.isValid());
      for (const QString& f : QString::fromUtf8(t.Present).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // QFile creates a file but not the folders above it, so these are made first.
        QVERIFY(QDir(root.path()).mkpath(QFileInfo(root.filePath(f)).path()));
        QFile file(root.filePath(f));
        QVERIFY(file.open(QIODevice::WriteOnly));
      }
      QCOMPARE(FindHelpFile(root.filePath(QString::fromUtf8(t.Program))),
               root.filePath(QString::fromUtf8(t.Found)));
    }
  }

  void showsPagesFromTheHelpFile() {
    RequireQch();
    THelpSystem help(Qch());
    THelpWindow* w = help.ShowHelpPage();
    QVERIFY(w);
    QVERIFY(w->HelpFileOpened());
    QVERIFY(w->isVisible());
    QVERIFY(!w->parentWidget());
    QVERIFY(Text(w).contains(QStringLiteral("The columns")));
    QVERIFY(Text(w).contains(QStringLiteral("Occur")));
    QVERIFY(Text(w).contains(QStringLiteral("4096")));

    // The advice page goes to the same window.
    QCOMPARE(help.ShowPage(Qch() + QStringLiteral("::/html/tmy14.htm")), w);
    QVERIFY(Text(w).contains(QStringLiteral("iconv -f UTF-16 -t UTF-8 in.ged > out.ged")));
    // The second page did not add a window, because both addresses name the same help file.
    QCOMPARE(help.Windows().size(), 1);
  }

  void linksBetweenPagesWork() {
    RequireQch();
    THelpSystem help(Qch());
    THelpWindow* w = help.ShowPage(help.PageAddress(kHelpPageUtf16));
    THelpBrowser* b = w->Browser();
    // Follow the page's own link to the main page, as a user would from the keyboard.
    b->setFocus();
    // In a QTextBrowser, Tab moves to the next link and selects it, and Return follows the
    // selected one. The selection check tells a page without links from a link that fails to open.
    QTest::keyClick(b, Qt::Key_Tab);
    QVERIFY(b->textCursor().hasSelection());
    QTest::keyClick(b, Qt::Key_Return);
    QTRY_VERIFY(b->source().path().endsWith(QStringLiteral("/html/tmy01.htm")));
    QVERIFY(Text(w).contains(QStringLiteral("The columns")));
    QVERIFY(b->isBackwardAvailable());
    // Goes back through the browser's own history, so following the link must have left the UTF-16
    // page there.
    b->backward();
    QVERIFY(Text(w).contains(QStringLiteral("Converting the file to UTF-8")));

    // A page with an anchor, and a page the file does not hold.
    help.ShowPage(help.PageAddress(QStringLiteral("/html/tmy01.htm#export")));
    QVERIFY(Text(w).contains(QStringLiteral("Saving the results")));
    help.ShowPage(help.PageAddress(QStringLiteral("/html/none.htm")));
    QVERIFY(Text(w).contains(QStringLiteral("The page /html/none.htm was not found")));
  }

  void contentsIndexAndSearchBesideThePage() {
    RequireQch();
    THelpSystem help(Qch());
    THelpWindow* w = help.ShowHelpPage();
    THelpNavigation* nav = w->Navigation();
    QVERIFY(nav);
    // The path of a URL leaves out the fragment, so anchors are compared separately where they
    // matter.
    const auto onPage = [w](const char* page) {
      return w->Browser()->source().path().endsWith(QLatin1String(page));
    };

    // Contents: the help file's sections, each opening its page.
    auto* contents = nav->findChild<QHelpContentWidget*>(QStringLiteral("HelpContents"));
    QVERIFY(contents);
    QAbstractItemModel* tree = contents->model();
    // The contents model is filled in the background, so the test waits for its single root before
    // reading below it.
    QTRY_COMPARE(tree->rowCount(), 1);
    const QModelIndex top = tree->index(0, 0);
    QCOMPARE(tree->data(top).toString(), QStringLiteral("Tagmetry"));
    QStringList sections;
    for (int r = 0; r < tree->rowCount(top); ++r) sections.append(tree->data(tree->index(r, 0, top)).toString());
    QVERIFY2(sections.contains(QStringLiteral("Warnings while reading")), qPrintable(sections.join(',')));
    // A missing section gives indexOf -1, which makes an invalid model index, caught by the check
    // below before it is used.
    const QModelIndex utf16 = tree->index(int(sections.indexOf(QStringLiteral("Files in UTF-16"))), 0, top);
    QVERIFY(utf16.isValid());
    // Sent directly, since whether a single or a double click activates an item depends on the
    // platform style.
    emit contents->activated(utf16);
    QTRY_VERIFY(onPage("/html/tmy14.htm"));

    // Index: a filter line; Return opens the page of the keyword it leaves first.
    auto* index = nav->findChild<QHelpIndexWidget*>(QStringLiteral("HelpIndex"));
    QVERIFY(index);
    // Waits until the keywords are loaded; typing earlier would filter an index that is still
    // empty.
    QTRY_VERIFY(index->model()->rowCount() > 5);
    QTest::keyClicks(nav->IndexFilter(), QStringLiteral("Recent"));
    QTRY_COMPARE(index->model()->rowCount(), 1);
    QCOMPARE(index->model()->data(index->model()->index(0, 0)).toString(), QStringLiteral("Recent Files"));
    QTest::keyClick(nav->IndexFilter(), Qt::Key_Return);
    QTRY_VERIFY(onPage("/html/tmy01.htm"));
    QCOMPARE(w->Browser()->source().fragment(), QStringLiteral("window"));
    // Comparing files has its own page.
    nav->IndexFilter()->clear();
    // The keys are added to what the line holds, so it was cleared first; otherwise the filter
    // would read "Recentvalue classes".
    QTest::keyClicks(nav->IndexFilter(), QStringLiteral("value classes"));
    QTRY_COMPARE(index->model()->rowCount(), 1);
    QTest::keyClick(nav->IndexFilter(), Qt::Key_Return);
    QTRY_VERIFY(onPage("/html/tmy20.htm"));
    QCOMPARE(w->Browser()->source().fragment(), QStringLiteral("values"));

    // Search: the index is built offline when the window opens; a word finds its page.
    QTRY_VERIFY_WITH_TIMEOUT(nav->SearchReady(), 20000);
    QHelpSearchEngine* search = nav->SearchEngine();
    // The spy has to exist before the search starts, or a quick finish would go uncounted.
    QSignalSpy done(search, &QHelpSearchEngine::searchingFinished);
    auto* query = nav->findChild<QHelpSearchQueryWidget*>(QStringLiteral("HelpSearchQuery"));
    QVERIFY(query);
    query->setSearchInput(QStringLiteral("iconv"));
    // Setting the input does not start a search; this signal is what the query widget sends when
    // the user asks for one.
    emit query->search();
    QTRY_COMPARE(done.size(), 1);
    QVERIFY(search->searchResultCount() >= 1);
    const QList<QHelpSearchResult> found = search->searchResults(0, search->searchResultCount());
    QVERIFY(found.first().url().path().endsWith(QStringLiteral("/html/tmy14.htm")));
    // Returns to the main page first, so that arriving at tmy14.htm shows the result link was
    // followed.
    help.ShowHelpPage();
    auto* results = nav->findChild<QHelpSearchResultWidget*>(QStringLiteral("HelpSearchResults"));
    QVERIFY(results);
    emit results->requestShowLink(found.first().url());
    QTRY_VERIFY(onPage("/html/tmy14.htm"));
  }

  void escapeClosesTheWindow() {
    QTemporaryDir dir;
    // No such file exists in the new folder, and none is needed: a window is shown all the same,
    // so this test runs without the built help.
    THelpSystem help(dir.filePath(QStringLiteral("renamed.qch")));
    QPointer<THelpWindow> w = help.ShowHelpPage();
    w->activateWindow();
    // Keyboard shortcuts reach only the active window, and activation is up to the window system,
    // so the key waits for it.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(!w);  // closed, and deleted with it
  }

  void missingHelpFileSaysSo() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("renamed.qch"));
    THelpSystem help(missing);
    THelpWindow* w = help.ShowHelpPage();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!w->HelpFileOpened());
    QVERIFY(Text(w).contains(QStringLiteral("was not found")));
    QVERIFY(Text(w).contains(QDir::toNativeSeparators(missing)));
    // Asking again reuses the window and still does not crash.
    QCOMPARE(help.ShowHelpPage(kHelpPageUtf16), w);
  }

  void unreadableHelpFileSaysSo() {
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.qch"));
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a help file");
    // Closing writes the buffered bytes out, so the help system meets a file that exists but holds
    // the wrong content, unlike the missing one above.
    f.close();
    THelpSystem help(bad);
    THelpWindow* w = help.ShowHelpPage();
    QVERIFY(!w->HelpFileOpened());
    QVERIFY(Text(w).contains(QStringLiteral("could not be read")));
  }

  void closeAllClosesEveryWindow() {
    RequireQch();
    QTemporaryDir dir;
    THelpSystem help(Qch());
    QPointer<THelpWindow> a = help.ShowHelpPage();
    // Another help file means another window, even though this file does not exist.
    QPointer<THelpWindow> b = help.ShowPage(dir.filePath(QStringLiteral("other.qch")) +
                                            QStringLiteral("::/html/tmy01.htm"));
    QVERIFY(a && b && a != b);
    QCOMPARE(help.Windows().size(), 2);
    // The QPointers are checked with no event handling in between, so CloseAll has to destroy the
    // windows before it returns.
    help.CloseAll();
    QVERIFY(!a);
    QVERIFY(!b);
    QVERIFY(help.Windows().isEmpty());
    // Help works again afterwards.
    QVERIFY(help.ShowHelpPage()->isVisible());
  }

  void windowClosedByTheUserIsForgotten() {
    RequireQch();
    THelpSystem help(Qch());
    QPointer<THelpWindow> w = help.ShowHelpPage();
    w->close();
    // Closing only schedules the deletion. No event loop runs here to carry it out, so the event
    // is sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
    QVERIFY(help.Windows().isEmpty());
    THelpWindow* again = help.ShowHelpPage();
    QVERIFY(again->isVisible());
    QVERIFY(Text(again).contains(QStringLiteral("The columns")));
  }

  void destructorClosesTheWindows() {
    RequireQch();
    // Made on the heap so that its destructor runs at a chosen point, with the window pointer
    // still there to look at.
    auto* help = new THelpSystem(Qch());
    QPointer<THelpWindow> w = help->ShowHelpPage();
    QVERIFY(w && w->isVisible());
    delete help;
    QVERIFY(!w);
  }
};

QTEST_MAIN(HelpSystemTest)
#include "HelpSystem_test.moc"
