// File > Recent Files in the window: what is listed, what an entry opens, and
// what the settings file keeps.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include "AppTestSupport.h"
#include "MainForm.h"

using namespace tagmetry;
using namespace tagmetry::test;

namespace {

// One individual and no pointers to other records, so the link check finds no missing target in
// it.
const QByteArray kSmall = "0 HEAD\n0 @I1@ INDI\n1 NAME a\n0 TRLR\n";

// The menu as a user opens it: entries with their enabled state.
struct TShown {
  QStringList Texts;
  QList<bool> Enabled;
};

// The signal is emitted by hand instead of popping up the menu, and the entries are read only
// afterwards, so that changes the form makes on it are seen. Separators are skipped: positions in
// the result count real entries only.
TShown ShowMenu(TMainForm& f) {
  emit f.RecentMenu->aboutToShow();
  TShown shown;
  for (QAction* a : f.RecentMenu->actions()) {
    if (a->isSeparator()) continue;
    shown.Texts.append(a->text());
    shown.Enabled.append(a->isEnabled());
  }
  return shown;
}

// Here index counts every action, separators too. Past the end, value() gives a null pointer, so
// check the result before using it.
QAction* Entry(TMainForm& f, int index) {
  emit f.RecentMenu->aboutToShow();
  return f.RecentMenu->actions().value(index);
}

}  // namespace

// Each test builds its own TWindow, so no list or settings entry carries over from one test to the
// next.
class RecentMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void emptyAtFirst() {
    TWindow w;
    const TShown shown = ShowMenu(*w.Form);
    QCOMPARE(shown.Texts, (QStringList{"(empty)", "&Clear list"}));
    QCOMPARE(shown.Enabled, (QList<bool>{false, false}));
  }

  void analysedFilesListedLatestFirstOnce() {
    TWindow w;
    const QString a = WriteFile(w.AppData, QStringLiteral("a.ged"), kSmall);
    const QString b = WriteFile(w.AppData, QStringLiteral("b&c.ged"), kSmall);
    w.Open(a);
    w.Open(b);
    w.Open(a);
    const TShown shown = ShowMenu(*w.Form);
    // "&" in a name is shown as itself, not taken for an accelerator.
    QString bLabel = b;
    bLabel.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QCOMPARE(shown.Texts, (QStringList{"&1 " + a, "&2 " + bLabel, "&Clear list"}));
    QCOMPARE(shown.Enabled, (QList<bool>{true, true, true}));
    // The settings keep the path with its single "&"; the doubling belongs to the label alone.
    // File1 is the latest.
    QVERIFY(w.SettingsText().contains(QStringLiteral("[RecentFiles]\nFile1=") + a +
                                      QStringLiteral("\nFile2=") + b + QLatin1Char('\n')));
  }

  void entryOpensAsFileOpenDoes() {
    TWindow w;
    const QString a = WriteFile(w.AppData, QStringLiteral("a.ged"), kSmall);
    // A second folder, because a is opened last from AppData: only the triggered entry can bring
    // this folder into "input=".
    QTemporaryDir other;
    const QString b = WriteFile(other, QStringLiteral("b.ged"), kSmall);
    w.Open(b);
    w.Open(a);
    QAction* second = Entry(*w.Form, 1);
    QVERIFY(second);
    second->trigger();
    // trigger() bypasses w.Open, so the test has to wait for the run itself.
    w.WaitForRun();
    QCOMPARE(w.Form->windowTitle(), QStringLiteral("b.ged - GEDCOM Statistics"));
    QCOMPARE(w.Form->Statusbox->text(), QStringLiteral("Done"));
    QCOMPARE(ShowMenu(*w.Form).Texts.first(), "&1 " + b);
    // The Open dialog starts where the file came from, as after File > Open.
    QVERIFY(w.SettingsText().contains(QStringLiteral("input=") + other.path() + QLatin1Char('/')));
    QVERIFY(w.Dialogs.Errors.isEmpty());
  }

  void missingFilesGreyedAndFailedRunsNotListed() {
    TWindow w;
    const QString gone = WriteFile(w.AppData, QStringLiteral("gone.ged"), kSmall);
    // The length is given because the data ends in a zero byte, where a plain C string would stop.
    // FF FE is the UTF-16 little-endian byte order mark.
    const QString utf16 = WriteFile(w.AppData, QStringLiteral("u.ged"), QByteArray("\xFF\xFE\x30\x00", 4));
    w.Open(gone);
    // Removed only after its run, so the path is already listed and can turn grey.
    QFile::remove(gone);
    w.Dialogs.Answers = {TButton::No};  // the UTF-16 advice
    w.Open(utf16);
    const TShown shown = ShowMenu(*w.Form);
    QCOMPARE(shown.Texts, (QStringList{"&1 " + gone, "&Clear list"}));
    QCOMPARE(shown.Enabled, (QList<bool>{false, true}));
  }

  void clearListEmptiesIt() {
    TWindow w;
    w.Open(WriteFile(w.AppData, QStringLiteral("a.ged"), kSmall));
    emit w.Form->RecentMenu->aboutToShow();
    w.Form->RecentClear->trigger();
    QCOMPARE(ShowMenu(*w.Form).Texts, (QStringList{"(empty)", "&Clear list"}));
    QVERIFY(!w.SettingsText().contains(QStringLiteral("File1")));
  }

  void tenAtMostWithZeroForTheTenth() {
    TWindow w;
    QStringList paths;
    for (int i = 1; i <= 11; ++i) {
      paths.append(WriteFile(w.AppData, QStringLiteral("f%1.ged").arg(i), kSmall));
      w.Open(paths.last());
    }
    const TShown shown = ShowMenu(*w.Form);
    QCOMPARE(shown.Texts.size(), 11);  // ten files and Clear list
    // Eleven files push out f1: paths[10] is f11, the latest, and paths[1] is f2, the tenth entry.
    QCOMPARE(shown.Texts.first(), "&1 " + paths[10]);
    QCOMPARE(shown.Texts[9], "&0 " + paths[1]);
  }

  void notDuringARun() {
    TWindow w;
    w.StartOpen(WriteFile(w.AppData, QStringLiteral("a.ged"), kSmall));
    QVERIFY(w.Form->Running());
    // The submenu is disabled as a whole through its menuAction.
    QVERIFY(!w.Form->RecentMenu->menuAction()->isEnabled());
    w.WaitForRun();
    QVERIFY(w.Form->RecentMenu->menuAction()->isEnabled());
  }
};

QTEST_MAIN(RecentMenuTest)
#include "RecentMenu_test.moc"
