// The main window driven as a user would, with scripted dialogs.
#include <unistd.h>

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QDirIterator>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>

#include "GridView.h"
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "Aboutform.h"
#include "AppTestSupport.h"
#include "ByteText.h"
#include "ConformanceCells.h"
#include "GridContents.h"
#include "WorkerThreads.h"
#include "HelpSystem.h"
#include "QuestionTexts.h"

using namespace tagmetry;
using namespace tagmetry::test;

namespace {

// Paints of the status label and the progress bar, noted as they happen.
class TPaintLog : public QObject {
 public:
  // The log installs itself as event filter on both widgets before a run starts, so that paints
  // made during the run reach eventFilter. Qt drops the filters when this object is destroyed.
  explicit TPaintLog(TMainForm& form) : F(form) {
    F.Statusbox->installEventFilter(this);
    F.ProgressBar->installEventFilter(this);
  }
  // Texts of the status label in the order painted. Paints in a row with the same text count once;
  // a text that comes back after another one is noted again.
  QStringList Stages;
  // The bar's value at each of its paints, repeats included, so that a test can count needless
  // paints.
  QList<int> Positions;

 protected:
  // Runs before the watched widget handles the event, so it notes the text or value that is about
  // to be drawn.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      // isEmpty() comes first because last() must not be called on an empty list.
      if (o == F.Statusbox && (Stages.isEmpty() || Stages.last() != F.Statusbox->text()))
        Stages.append(F.Statusbox->text());
      if (o == F.ProgressBar) Positions.append(F.ProgressBar->value());
    }
    // False passes the event on to the widget. With true the label and the bar would not be
    // painted at all.
    return false;
  }

 private:
  // Held by reference, so the form has to outlive the log. The tests declare the window first and
  // the log after it, and locals are destroyed in reverse order.
  TMainForm& F;
};

// Everything the core would show for a file, to compare the window with.
struct TExpected {
  // Dialogs and Progress have to stay above Analysis: members are initialised in the order they
  // are declared, and Analysis is given both of them.
  TScriptedDialogs Dialogs;
  TRunProgress Progress;
  TAnalysis Analysis{Dialogs, Progress};
  // The analysis runs inside the constructor, so the results can be read as soon as the object
  // exists. encodeName turns the path into the bytes the file system uses, which is the form the
  // core takes.
  explicit TExpected(const QString& path) {
    Analysis.RunAnalysis(QFile::encodeName(path).toStdString());
  }
};

// Passes core text through the core's own display conversion before it is compared with a cell or
// tab title; a plain fromUtf8 would miss what ToDisplayText changes.
QString Disp(const std::string& s) { return QString::fromUtf8(ToDisplayText(s)); }

}  // namespace

// Qt Test calls each private slot as a test of its own, and one with a partner named _data once
// per row of that table. The class has no fields, so the tests pass no state to each other through
// it; they build their own window or dialogs. A failing QCOMPARE or QVERIFY returns from the
// function it stands in, which matters for the checks inside lambdas.
class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Checks the window as it stands before a file has been opened: sizes, texts, which parts are
  // hidden, the order of the areas, the grid's columns and the menus.
  void layoutAndMenus() {
    TWindow w;
    TMainForm& f = *w.Form;
    QCOMPARE(f.windowTitle(), QStringLiteral("GEDCOM Statistics"));
    // Today's first-start size, and a smallest size any screen holds.
    QCOMPARE(f.centralWidget()->size(), QSize(516, 639));
    QVERIFY(f.minimumSizeHint().width() <= 640 && f.minimumSizeHint().height() <= 480);
    // A largest width above the start width shows that the window is not fixed at 516.
    QVERIFY(f.maximumWidth() > 516);
    QVERIFY(!f.windowIcon().isNull());
    QCOMPARE(f.Label1->text(), QStringLiteral("File"));
    QVERIFY(f.filenamebox->text().isEmpty());
    QCOMPARE(TabTexts(f), QStringList{QStringLiteral("Summary")});
    QCOMPARE(f.RecTabs->currentIndex(), 0);
    QVERIFY(f.RecTabsPanel->isAncestorOf(f.ResultGrid));
    QVERIFY(f.RecTabsPanel->isAncestorOf(f.TypeBox));
    QCOMPARE(f.ViewGroup->title(), QStringLiteral("Viewing Data"));
    // isHidden() asks about the widget itself. A negated isVisible() would also be true for a
    // widget whose parent is not on screen.
    QVERIFY(f.ViewGroup->isHidden());
    QCOMPARE(f.ViewBut->text(), QStringLiteral("Vie&w"));
    QCOMPARE(f.ViewCancelBut->text(), QStringLiteral("&Cancel View"));
    QVERIFY(f.BigView->isReadOnly());
    QVERIFY(f.BigView->isHidden());
    QVERIFY(f.Statusbox->text().isEmpty());
    QVERIFY(f.ProgressBar->isHidden());
    QCOMPARE(f.CancelBut->text(), QStringLiteral("Cancel"));
    QVERIFY(f.CancelBut->isHidden());
    // Top to bottom: file name, tabs and grid, view buttons, status line.
    const auto inClient = [&](QWidget* c) {
      return QRect(c->mapTo(f.centralWidget(), QPoint(0, 0)), c->size());
    };
    // QRect::bottom() is the last row inside the rectangle, so a strict "less than" means that the
    // two areas share no pixel row.
    QVERIFY(inClient(f.filenamebox).bottom() < inClient(f.RecTabs).top());
    QVERIFY(inClient(f.ResultGrid).bottom() < inClient(f.ViewGroup).top());
    QVERIFY(inClient(f.ViewGroup).bottom() < inClient(f.Statusbox).top());
    QVERIFY(f.centralWidget()->rect().contains(inClient(f.Statusbox)));
    QVERIFY(f.centralWidget()->rect().contains(inClient(f.CancelBut)));

    // Grid: eight columns, one empty row, whole rows, read only, vertical bar only.
    TGridView* g = f.ResultGrid;
    const QStringList titles = {"Tags", "Flag", "Occur", "Allowed", "Status", "Count", "Size", "Total"};
    // Start widths in pixels, in column order. They add up to 489, which fits into the 516 pixels
    // of the client area.
    const int widths[] = {90, 30, 60, 56, 70, 60, 60, 63};
    const Qt::Alignment align[] = {Qt::AlignLeft,    Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
                                   Qt::AlignLeft,    Qt::AlignRight,   Qt::AlignHCenter, Qt::AlignRight};
    QCOMPARE(g->columnCount(), 8);
    QCOMPARE(g->rowCount(), 1);
    for (int c = 0; c < 8; ++c) {
      QCOMPARE(g->Model()->Title(c), titles[c]);
      QCOMPARE(g->columnWidth(c), widths[c]);
      // headerData hands the alignment over as an int in a QVariant. The mask keeps the horizontal
      // part, so a vertical flag in the same value does not disturb the comparison.
      QCOMPARE(Qt::Alignment(g->Model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) &
                   Qt::AlignHorizontal_Mask,
               align[c]);
    }
    QCOMPARE(g->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(g->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // A click on a title sorts; the filter row stands above the grid.
    QVERIFY(g->horizontalHeader()->sectionsClickable());
    QVERIFY(inClient(f.FilterBox).bottom() < inClient(g).top());
    QVERIFY(g->verticalHeader()->isHidden());

    // Menus.
    // Every menu item has a mnemonic.
    for (QMenu* menu : {f.FileMenu, f.ViewMenu, f.HelpMenu, f.RecentMenu}) {
      // Emitting the signal by hand runs what is connected to it, as opening the menu would,
      // without a popup that waits for input. Items made at that moment are then there to be
      // checked.
      menu->aboutToShow();
      // Separators have no text to mark, and disabled items are passed over. Save As is disabled
      // at this point; its mnemonic is covered by the exact text compared below.
      for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled())
          QVERIFY2(a->text().contains(QLatin1Char('&')), qPrintable(a->text()));
    }
    QCOMPARE(f.FileOpen->text(), QStringLiteral("&Open"));
    QCOMPARE(f.FileOpen->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(f.FileSaveAs->text(), QStringLiteral("&SaveAs"));
    QCOMPARE(f.FileSaveAs->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QVERIFY(!f.FileSaveAs->isEnabled());
    QCOMPARE(f.FileExit->text(), QStringLiteral("E&xit"));
    QCOMPARE(f.FileExit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    // A menu's own action stands for its title in the menu bar, so this asks whether the View menu
    // is offered there.
    QVERIFY(!f.ViewMenu->menuAction()->isVisible());
    QCOMPARE(f.ViewClose->text(), QStringLiteral("&Close window"));
    QCOMPARE(f.HelpHelp->text(), QStringLiteral("&Help"));
    QCOMPARE(f.HelpHelp->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(f.HelpHelpAbout->text(), QStringLiteral(" &About Tagmetry"));
    QCOMPARE(f.ViewMode, 0);
  }

  // No to "Analyse it anyway?": the results, title and status shown before
  // stay, the status says the file was not analysed, and it is no recent file.
  void declinedFileLeavesTheResultsShown() {
    TWindow w;
    TMainForm& f = *w.Form;
    // Gives the window results, a title and a chosen tab, so that there is something for the
    // refused file to leave alone.
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmallTree));
    SelectTab(f, QStringLiteral("INDI"));
    const QStringList row = Row(f, 2);
    // The answer has to be in place before the second Open, which asks its question while it runs.
    w.Dialogs.Answers = {TButton::No};
    // The content begins with the bytes of a ZIP archive, as a real .xlsx does. The space after
    // \x04 also ends the hex escape, which would otherwise take in hex digits that follow it.
    w.Open(WriteFile(w.AppData, QStringLiteral("book.xlsx"), QByteArray("PK\x03\x04 not a GEDCOM file")));
    QCOMPARE(w.Dialogs.Asked.back().Kind, TQuestionKind::NotGedcom);
    QCOMPARE(f.windowTitle(), QStringLiteral("small.ged - GEDCOM Statistics"));
    QCOMPARE(f.filenamebox->text(), QStringLiteral("small.ged"));
    QCOMPARE(f.Statusbox->text(), QStringLiteral("Done - book.xlsx was not analysed"));
    QCOMPARE(f.RecTabs->tabText(f.RecTabs->currentIndex()), QStringLiteral("INDI"));
    QCOMPARE(Row(f, 2), row);
    // The file name must not turn up anywhere in the settings text, which covers the recent files.
    QVERIFY(!w.SettingsText().contains(QStringLiteral("book.xlsx")));
  }

  // The keyboard alone: arrow keys choose a row as a click does, Return or
  // Space opens a value, Esc goes back.
  void keyboardPath() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmallTree));
    f.activateWindow();
    // Mnemonics and keyboard focus work in the active window only, so the test waits for
    // activation before it sends a key.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Alt+G reaches the record type list; a typed name and Return open its tab.
    QTest::keyClick(&f, Qt::Key_G, Qt::AltModifier);
    QVERIFY(f.TypeBox->hasFocus());
    QTest::keyClicks(f.TypeBox, QStringLiteral("INDI"));
    QTest::keyClick(f.TypeBox, Qt::Key_Return);
    QCOMPARE(f.RecTabs->tabText(f.RecTabs->currentIndex()), QStringLiteral("INDI"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.ResultGrid));
    // Down to the NAME row: the View group shows as a click would show it.
    f.ViewGroup->hide();
    f.ResultGrid->setCurrentCell(1, 0);
    QVERIFY(f.ViewGroup->isHidden());  // BIRT has no values
    // Three steps from row 1 (BIRT) pass DATE and FAMS and end on row 4, NAME, which has values to
    // view.
    for (int i = 0; i < 3; ++i) QTest::keyClick(f.ResultGrid, Qt::Key_Down);
    QCOMPARE(f.ResultGrid->currentRow(), 4);
    QVERIFY(f.ViewGroup->isVisible());
    QTest::keyClick(&f, Qt::Key_W, Qt::AltModifier);  // View
    // A button reached by its mnemonic shows itself pressed and emits its click a moment later, so
    // the new mode is waited for and not compared at once.
    QTRY_COMPARE(f.ViewMode, 1);
    f.ResultGrid->setFocus();
    f.ResultGrid->setCurrentCell(0, 0);
    QVERIFY(f.BigView->isHidden());  // only chosen, not opened
    QTest::keyClick(f.ResultGrid, Qt::Key_Space);
    QVERIFY(f.BigView->isVisible());
    // Esc closes the opened value and no more: the view mode stays on, which is why Return can
    // open a value again below.
    QTest::keyClick(f.BigView, Qt::Key_Escape);
    QVERIFY(f.BigView->isHidden());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.ResultGrid));
    QTest::keyClick(f.ResultGrid, Qt::Key_Return);
    QVERIFY(f.BigView->isVisible());
    QTest::keyClick(f.BigView, Qt::Key_Escape);
    QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);  // Cancel View
    QTRY_COMPARE(f.ViewMode, 0);
    // Leaving the view brings back the row it was started from, NAME at 4, although row 0 was
    // chosen among the values.
    QCOMPARE(f.ResultGrid->currentRow(), 4);
  }

  // Follows one file through the whole window: the Open dialog, the stages painted, the labels,
  // and the cells of the Summary and of one record tab.
  void openSmallFile() {
    TWindow w;
    TMainForm& f = *w.Form;
    const QString path = WriteFile(w.AppData, QStringLiteral("small.ged"), kSmallTree);
    // Has to exist before Open, because the stages are painted while Open is still waiting for the
    // run.
    TPaintLog log(f);
    w.Open(path);

    QCOMPARE(w.Dialogs.OpenAsked.size(), std::size_t(1));
    QCOMPARE(w.Dialogs.OpenAsked[0].Title, QStringLiteral("Choose File to Process"));
    QCOMPARE(w.Dialogs.OpenAsked[0].Filter,
             QStringLiteral("GEDCOM files (*.ged);;All files (*)"));
    // No settings yet: the home folder.
    QCOMPARE(w.Dialogs.OpenAsked[0].InitialDir, QDir::homePath() + QLatin1Char('/'));
    QVERIFY(w.Dialogs.Errors.isEmpty());
    QVERIFY(w.Dialogs.Asked.empty());

    // Each stage painted while the run held the event loop; "Done" afterwards.
    QCOMPARE(log.Stages, (QStringList{"Reading file", "Computing Occurrences", "Checking Links"}));
    QCOMPARE(f.Statusbox->text(), QStringLiteral("Done"));
    QVERIFY(f.ProgressBar->isHidden());
    // overrideCursor() is null when no override is set, so the hourglass set for the run has been
    // taken off again.
    QVERIFY(!QApplication::overrideCursor());

    QCOMPARE(f.filenamebox->text(), QStringLiteral("small.ged"));
    QCOMPARE(f.filenamebox->toolTip(), path);
    QCOMPARE(f.windowTitle(), QStringLiteral("small.ged - GEDCOM Statistics"));
    QCOMPARE(QString::fromStdString(f.GedPath()), path);
    QVERIFY(f.FileSaveAs->isEnabled());

    QCOMPARE(TabTexts(f), (QStringList{"Summary", "FAM", "HEAD", "INDI", "TRLR"}));
    QCOMPARE(f.RecTabs->currentIndex(), 0);
    QCOMPARE(f.ResultGrid->rowCount(), 4);
    QCOMPARE(Row(f, 0)[0], QStringLiteral("FAM"));
    // Record sizes 13 (NAME 5, FAMS 4, DATE 4) and 7.
    QCOMPARE(Row(f, 2), (QStringList{"INDI", "", "", "{0:M}", "standard", "2", "7-13", "20"}));
    // Row 3 is TRLR, the last of the four record types, and column 5 is Count.
    QCOMPARE(Row(f, 3)[5], QStringLiteral("1"));

    SelectTab(f, QStringLiteral("INDI"));
    // Summary is tab 0 and the record types follow in the order FAM 1, HEAD 2, INDI 3, TRLR 4.
    // Other tests rely on INDI being 3 and HEAD being 2.
    QCOMPARE(f.RecTabs->currentIndex(), 3);
    QCOMPARE(f.ResultGrid->rowCount(), 5);
    QCOMPARE(Row(f, 0), (QStringList{"INDI", "N", "", "{0:M}", "standard", "2", "7-13", "20"}));
    // Four spaces of indent stand for one level, so BIRT at level 1 has four and DATE at level 2
    // has eight. BIRT carries no value, which leaves Size and Total empty.
    QCOMPARE(Row(f, 1), (QStringList{"    BIRT", "N", "0-1", "{0:M}", "standard", "1", "", ""}));
    QCOMPARE(Row(f, 2), (QStringList{"        DATE", "V", "1-1", "{0:1}", "standard", "1", "4", "4"}));
    QCOMPARE(Row(f, 3), (QStringList{"    FAMS", "L", "0-1", "{0:M}", "standard", "1", "4", "4"}));
    // Two NAME values of sizes 5 and 7 give the range 5-7 and the total 12.
    QCOMPARE(Row(f, 4), (QStringList{"    NAME", "V", "1-1", "{0:M}", "standard", "2", "5-7", "12"}));
    QCOMPARE(f.RowEntries().size(), std::size_t(5));
    // The entries run parallel to the grid rows: entry 2 belongs to the DATE row. Its path names
    // the tags from the record down and ends in a comma and the flag.
    QCOMPARE(QString::fromStdString(std::string(f.RowEntries()[2]->Path())), QStringLiteral("INDI.BIRT.DATE,V"));
    // Cell alignment follows the column.
    QCOMPARE(f.ResultGrid->Model()->CellAlignment(5) & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    QCOMPARE(f.ResultGrid->Model()->CellAlignment(6) & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QVERIFY(!(f.ResultGrid->model()->flags(f.ResultGrid->model()->index(0, 0)) & Qt::ItemIsEditable));
  }

  void progressBarPaintedOnlyWhenItChanges() {
    TWindow w;
    TMainForm& f = *w.Form;
    QByteArray g = "0 HEAD\n";
    // 3000 records of two lines each, with HEAD and TRLR, make 6002 lines.
    for (int i = 0; i < 3000; ++i) g += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME x\n";
    g += "0 TRLR\n";
    const QString path = WriteFile(w.AppData, QStringLiteral("many.ged"), g);
    TPaintLog log(f);
    w.Open(path);
    QVERIFY(f.ProgressBar->isHidden());
    // Scan and occurrences each run the bar from 0 upwards, painted as it moves
    // (about 6000 lines: far fewer paints than progress reports).
    QVERIFY2(log.Positions.size() >= 4, qPrintable(QString::number(log.Positions.size())));
    // A bar going from 0 to 100 has 101 whole positions. Two passes give 202 paints, and 4 more
    // are allowed, so the limit is 206.
    QVERIFY(log.Positions.size() <= 2 * 101 + 4);
    // A layout pass may paint the bar again where it stands (seen on a busy
    // machine); a progress report must not.
    int restarts = 0, repeats = 0;
    // Starts at 1 because each paint is compared with the one before it. A lower value means that
    // the bar began again; an equal one means a paint that showed nothing new.
    for (int i = 1; i < log.Positions.size(); ++i) {
      if (log.Positions[i] < log.Positions[i - 1]) ++restarts;
      if (log.Positions[i] == log.Positions[i - 1]) ++repeats;
    }
    // The one drop allowed is the change from the first pass to the second. A further drop would
    // mean that the bar ran backwards within a pass.
    QVERIFY(restarts <= 1);
    QVERIFY2(repeats <= 3, qPrintable(QString::number(repeats)));
  }

  void questionsOfTheRun() {
    TWindow w;
    TMainForm& f = *w.Form;
    const QString path = WriteFile(w.AppData, QStringLiteral("q.ged"),
                                   "0 HEAD\n0 @I1@ INDI\n1 NAME x\n3 DATE y\n1 FAMS @F9@\n"
                                   "0 @I1@ INDI\n1 FAMC @F8@\n0 TRLR\n");
    // Gap: OK; duplicate: OK; first missing link (F8): Abort, then No to saving.
    w.Dialogs.Answers = {TButton::OK, TButton::OK, TButton::Abort, TButton::No};
    w.Open(path);
    const auto& asked = w.Dialogs.Asked;
    QCOMPARE(asked.size(), std::size_t(4));
    // Text() joins message, hint and place with \r, while the message box puts \n between its
    // parts; realDialogs sees the same kind of question with \n.
    QCOMPARE(QString::fromStdString(asked[0].Text()),
             QStringLiteral(
                 "Record I1: gap 1 to 3 in level not allowed\rOK to omit entry, Abort to quit\r"
                 "Line 4"));
    QCOMPARE(asked[0].Type, TDialogType::Warning);
    QCOMPARE(asked[0].Buttons, (std::vector<TButton>{TButton::OK, TButton::Abort}));
    QCOMPARE(QString::fromStdString(asked[1].Text()),
             QStringLiteral("Duplicate XRef I1 not allowed"));
    // A duplicate label offers Ignore where the gap question offers Abort, so this question has no
    // button for ending the run.
    QCOMPARE(asked[1].Buttons, (std::vector<TButton>{TButton::OK, TButton::Ignore}));
    QCOMPARE(QString::fromStdString(asked[2].Text()),
             QStringLiteral("Target of link F8 not found\rLink in record I1, line 7"));
    QCOMPARE(asked[2].Buttons,
             (std::vector<TButton>{TButton::OK, TButton::Abort, TButton::IgnoreAll}));
    QCOMPARE(asked[3].Type, TDialogType::Information);
    QCOMPARE(QString::fromStdString(asked[3].Text()), QStringLiteral("Save links and targets?"));
    QCOMPARE(asked[3].Buttons, (std::vector<TButton>{TButton::Yes, TButton::No}));
    // Asked once the reading is over, in file order.
    QCOMPARE(w.Dialogs.StatusAtAsk, QStringList(4, QStringLiteral("Checking Links")));
    // The run's hourglass is on while it asks.
    QCOMPARE(w.Dialogs.CursorAtAsk, QList<Qt::CursorShape>(4, Qt::WaitCursor));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(f.Statusbox->text(),
             QStringLiteral("Link check stopped - found so far: 1 link without target, 1 level gap "
                            "omitted, 1 duplicate label"));
    // FAMS and FAMC are links inside INDI. The file holds no FAM record, so there is no FAM tab.
    QCOMPARE(TabTexts(f), (QStringList{"Summary", "HEAD", "INDI", "TRLR"}));
  }

  // The status line counts what the run's questions found, or says where an
  // aborted scan stopped.
  void endStatusCountsWhatWasFound_data() {
    QTest::addColumn<QList<int>>("answers");  // TButton values, in order
    QTest::addColumn<QString>("status");
    const int ok = int(TButton::OK), abort = int(TButton::Abort), no = int(TButton::No);
    const int ignoreAll = int(TButton::IgnoreAll);
    // Four questions: the two gaps, then the two links.
    QTest::newRow("all OK") << QList<int>{ok, ok, ok, ok}
                            << "Done - 2 links without target, 2 level gaps omitted";
    QTest::newRow("scan aborted") << QList<int>{ok, abort}
                                  << "Stopped at line 6 - results are partial";
    // Both gaps are passed and Abort answers the first link, so one link is counted. The last No
    // declines saving the links and targets.
    QTest::newRow("link check aborted")
        << QList<int>{ok, ok, abort, no}
        << "Link check stopped - found so far: 1 link without target, 2 level gaps omitted";
    // Ignore All asks nothing more and still counts every link without target.
    QTest::newRow("ignore all") << QList<int>{ok, ok, ignoreAll}
                                << "Done - 2 links without target, 2 level gaps omitted";
  }
  void endStatusCountsWhatWasFound() {
    QFETCH(QList<int>, answers);
    QFETCH(QString, status);
    TWindow w;
    // Puts the row's answers into the script in order, before the run that uses them.
    for (int a : answers) w.Dialogs.Answers.push_back(TButton(a));
    w.Open(WriteFile(w.AppData, QStringLiteral("g.ged"),
                     "0 HEAD\n0 @I1@ INDI\n1 NAME x\n3 DATE y\n1 FAMS @F9@\n3 NOTE z\n"
                     "1 FAMC @F8@\n0 TRLR\n"));
    // The whole line is compared, so a wrong count, a wrong singular or plural and a part too many
    // would each fail here.
    QCOMPARE(w.Form->Statusbox->text(), status);
    // After Ignore All nothing more is asked.
    if (answers.contains(int(TButton::IgnoreAll)))
      QCOMPARE(w.Dialogs.Asked.size(), std::size_t(answers.size()));
  }

  // Lines too deep are read as text of the line above: the status says so.
  void endStatusCountsLinesTooDeep() {
    TWindow w;
    w.Open(WriteFile(w.AppData, QStringLiteral("d.ged"),
                     "0 HEAD\n0 @I1@ INDI\n1 SOUR @S1@\n7 PAGE 12\n1 FAMS @F9@\n0 TRLR\n"));
    QCOMPARE(w.Form->Statusbox->text(),
             QStringLiteral("Done - 1 link without target, 1 line at level 7 or deeper read as text of "
                            "the line above (first: line 4)"));
  }

  // A label without its closing "@" is read up to the first space: its record
  // keeps its type, its rows show on that tab, and the status says so.
  void unclosedLabelKeepsItsRecordsRows() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("u.ged"),
                     "0 HEAD\n0 @I1@ INDI\n1 NAME Ann\n0 @I2 INDI\n1 NAME Bob\n1 OCCU smith\n0 TRLR\n"));
    QCOMPARE(f.Statusbox->text(),
             QStringLiteral("Done - 1 label without the closing \"@\" read up to the first space (first: line 4)"));
    SelectTab(f, QStringLiteral("INDI"));
    // On a string list contains() looks for a whole entry, so a cell must be exactly "2"; a cell
    // such as "12" would not do.
    QVERIFY(Row(f, 0).contains(QStringLiteral("2")));  // both records counted
    // The rows are searched because what matters is that OCCU is there and not where it is sorted.
    // With |= one match is kept through the rest of the loop.
    bool occupation = false;
    for (int r = 0; r < f.ResultGrid->rowCount(); ++r) occupation |= Row(f, r)[0] == QStringLiteral("    OCCU");
    QVERIFY(occupation);
  }
  // Builds the boxes without running them, so icon, text and buttons can be read directly and no
  // call blocks.
  void messageBoxHasExactlyTheButtonsAsked() {
    TQuestion q;
    q.Type = TDialogType::Warning;
    q.Message = "Record I1: gap 1 to 3 in level not allowed";
    q.Hint = "OK to omit entry, Abort to quit";
    q.Buttons = {TButton::OK, TButton::Abort};
    // The box has no parent that would delete it, so the test owns it through the unique_ptr. Each
    // reset() below deletes the previous box.
    std::unique_ptr<QMessageBox> box(MakeQuestionBox(q, nullptr));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->text(), QString::fromStdString(q.Message + "\n" + q.Hint));
    QCOMPARE(box->standardButtons(), QMessageBox::Ok | QMessageBox::Abort);

    q.Type = TDialogType::Information;
    q.Hint.clear();
    q.Buttons = {TButton::Yes, TButton::No};
    box.reset(MakeQuestionBox(q, nullptr));
    QCOMPARE(box->icon(), QMessageBox::Information);
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);

    // Every button has an accelerator: Alt+A presses Abort.
    q.Buttons = {TButton::OK, TButton::Abort};
    box.reset(MakeQuestionBox(q, nullptr));
    for (QAbstractButton* b : box->buttons())
      QVERIFY2(b->text().startsWith(QLatin1Char('&')), qPrintable(b->text()));
    box->show();
    // Where the window system does not activate the box, the key press is left out and the test
    // goes on; texts and buttons have been checked without it.
    if (QTest::qWaitForWindowActive(box.get())) {
      QTest::keyClick(box.get(), Qt::Key_A, Qt::AltModifier);
      // The mnemonic's click comes a moment after the key, hence the wait.
      QTRY_COMPARE(box->clickedButton(), box->button(QMessageBox::Abort));
    }

    // The missing-target question's third button: "Ignore All", Alt+I.
    q.Buttons = {TButton::OK, TButton::Abort, TButton::IgnoreAll};
    box.reset(MakeQuestionBox(q, nullptr));
    QCOMPARE(box->buttons().size(), 3);
    // QMessageBox has no standard button for Ignore All, so YesToAll stands in for it with a text
    // of its own. The next test presses it by the same role and gets TButton::IgnoreAll back.
    QAbstractButton* all = box->button(QMessageBox::YesToAll);
    QVERIFY(all);
    QCOMPARE(all->text(), QStringLiteral("&Ignore All"));
    box->show();
    if (QTest::qWaitForWindowActive(box.get())) {
      QTest::keyClick(box.get(), Qt::Key_I, Qt::AltModifier);
      QTRY_COMPARE(box->clickedButton(), all);
    }
  }

  // The real dialogs, answered by a timer as a user would.
  void realDialogs() {
    // Ask and the file choosers block in an event loop of their own. A timer set just before each
    // call fires inside that loop, finds the dialog as the active modal widget and answers it.
    // Setting the timer after the call would be too late.
    QWidget owner;
    owner.show();
    TQtDialogs dialogs(&owner);
    QString seenText;
    QMessageBox::StandardButtons seenButtons;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      // Text and buttons are noted while the box is open and compared once Ask has returned.
      seenText = box->text();
      seenButtons = box->standardButtons();
      box->button(QMessageBox::Abort)->click();
    });
    TQuestion q;
    q.Message = "Target of link F8 not found";
    q.Buttons = {TButton::OK, TButton::Abort};
    QCOMPARE(dialogs.Ask(q), TButton::Abort);
    QCOMPARE(seenText, QStringLiteral("Target of link F8 not found"));
    QCOMPARE(seenButtons, QMessageBox::Ok | QMessageBox::Abort);

    // The whole missing-target question: where the link stands on a line of its
    // own, and Ignore All answered as such.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      seenText = box->text();
      box->button(QMessageBox::YesToAll)->click();
    });
    QCOMPARE(dialogs.Ask(MissingTargetQuestion("F8", "I1", "INDI", 7)), TButton::IgnoreAll);
    QCOMPARE(seenText, QStringLiteral("Target of link F8 not found\nLink in record I1, line 7"));

    QTemporaryDir dir;
    // The extension is in capitals while the filter says *.ged, so choosing this file also tries
    // the filter's handling of case.
    const QString file = WriteFile(dir, QStringLiteral("x.GED"), "0 HEAD\n");
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(d);
      QCOMPARE(d->windowTitle(), QStringLiteral("Choose File to Process"));
      d->selectFile(file);
      // accept() is protected in QFileDialog, so it is called by name through the meta object.
      QMetaObject::invokeMethod(d, "accept");
    });
    QCOMPARE(dialogs.ChooseOpenFile(QStringLiteral("Choose File to Process"),
                                    QStringLiteral("GEDCOM files (*.ged)"), dir.path()),
             file);
    // Closing the dialog counts as cancelling, and a cancelled choice is returned as an empty
    // path.
    QTimer::singleShot(0, [&] { QApplication::activeModalWidget()->close(); });
    QVERIFY(
        dialogs
            .ChooseOpenFile(QStringLiteral("t"), QStringLiteral("GEDCOM files (*.ged)"), dir.path())
            .isEmpty());

    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(d);
      QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
      // The .ods filter is chosen for a name ending in .xls. The results below show that the path
      // keeps its extension and that the chosen type is reported separately.
      d->selectNameFilter(QStringLiteral("OpenOffice files (*.ods)"));
      d->selectFile(dir.filePath(QStringLiteral("out.xls")));
      QMetaObject::invokeMethod(d, "accept");
    });
    const TSaveChoice choice = dialogs.ChooseSaveFile(
        QStringLiteral("Save results to Spreadsheet"),
        QStringLiteral("Excel (*.xls);;Excel 2007 (*.xlsx);;OpenOffice files (*.ods)"), dir.path(),
        QStringLiteral("out.xls"));
    QCOMPARE(choice.Path, dir.filePath(QStringLiteral("out.xls")));
    // The index counts from 1: .xls is 1, .xlsx is 2 and .ods is 3.
    QCOMPARE(choice.FilterIndex, 3);

    QString errorText;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      errorText = box->text();
      // Ends the box, so that ShowError returns and the text noted above can be compared.
      box->accept();
    });
    dialogs.ShowError(QStringLiteral("Cannot open /x/y.ged"));
    QCOMPARE(errorText, QStringLiteral("Cannot open /x/y.ged"));
  }

  void openDialogListsGedInAnyCase() {
    QTemporaryDir dir;
    // Three names differ only in the case of the extension. The other two must stay out: d.txt has
    // another extension, and e.ged.bak merely contains ".ged".
    for (const char* name : {"a.ged", "B.GED", "c.Ged", "d.txt", "e.ged.bak"})
      WriteFile(dir, QString::fromLatin1(name), "0 HEAD\n");
    std::unique_ptr<QFileDialog> d(MakeOpenDialog(nullptr, QStringLiteral("Choose File to Process"),
                                                  QStringLiteral("GEDCOM files (*.ged)"),
                                                  dir.path()));
    QCOMPARE(d->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(d->nameFilters(), QStringList{QStringLiteral("GEDCOM files (*.ged)")});
    d->show();
    // Qt's own file dialog gives its list this object name. The list is a part inside the dialog,
    // so the check for null comes before its use.
    auto* list = d->findChild<QListView*>(QStringLiteral("listView"));
    QVERIFY(list);
    // Reads the names the dialog shows below its current folder. They are sorted so that the
    // dialog's own order does not matter; capitals sort first, which puts B.GED before a.ged.
    auto names = [&] {
      QStringList n;
      for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
        n.append(list->model()->index(r, 0, list->rootIndex()).data().toString());
      n.sort();
      return n;
    };
    // The file system model reads the folder in the background, so the list may still be empty at
    // first. names() is called again until it matches or the time is up.
    QTRY_COMPARE(names(), (QStringList{"B.GED", "a.ged", "c.Ged"}));
  }

  void cancelledOpenKeepsEverything() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmallTree));
    const std::string oldPath = f.GedPath();
    SelectTab(f, QStringLiteral("INDI"));
    // An empty path from the dialog stands for Cancel.
    w.Open(QString());  // cancelled
    QCOMPARE(TabTexts(f), (QStringList{"Summary", "FAM", "HEAD", "INDI", "TRLR"}));
    QCOMPARE(f.RecTabs->currentIndex(), 3);
    QCOMPARE(f.ResultGrid->rowCount(), 5);
    QCOMPARE(Row(f, 0), (QStringList{"INDI", "N", "", "{0:M}", "standard", "2", "7-13", "20"}));
    QVERIFY(f.FileSaveAs->isEnabled());
    QCOMPARE(f.filenamebox->text(), QStringLiteral("small.ged"));
    QCOMPARE(f.GedPath(), oldPath);
    QCOMPARE(f.Statusbox->text(), QStringLiteral("Done"));
    // Going back to the Summary fills the grid again, which shows that the results behind it were
    // kept and not just the cells on screen.
    SelectTab(f, QStringLiteral("Summary"));
    QCOMPARE(Row(f, 2), (QStringList{"INDI", "", "", "{0:M}", "standard", "2", "7-13", "20"}));
  }

  // A run stopped by Cancel, Esc or a failure leaves the previous results
  // exactly as they were; the window is disabled but for Cancel while it runs.
  void stoppedRunKeepsThePreviousResults_data() {
    // The two failure rows leave the status empty, because the expected text is then the error
    // that was shown; the test fills it in after the run.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("status");
    QTest::newRow("Cancel button") << "button" << "Cancelled";
    QTest::newRow("Esc") << "esc" << "Cancelled";
    QTest::newRow("missing file") << "missing" << "";
    QTest::newRow("no thread to run on") << "nothread" << "";
  }
  void stoppedRunKeepsThePreviousResults() {
    QFETCH(QString, how);
    QFETCH(QString, status);
    TWindow w;
    TMainForm& f = *w.Form;
    // The Esc row sends its key to the form, so the window has to be active.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const QString first = WriteFile(w.AppData, QStringLiteral("small.ged"), kSmallTree);
    w.Open(first);
    SelectTab(f, QStringLiteral("INDI"));
    // Chooses a row as well as a tab; both must be found again after the stopped run.
    ClickRow(f, 2);
    // Keeps the first and the last row, with their cells joined, as a sample of the grid to
    // compare with afterwards.
    const QStringList rows = {Row(f, 0).join('|'), Row(f, 4).join('|')};

    // A duplicate label early, then many more lines: the run is stopped while
    // its question is on screen and stops at its next look at the flag.
    QByteArray g = "0 HEAD\n0 @I1@ INDI\n0 @I1@ INDI\n";
    for (int i = 0; i < 2000; ++i) g += "0 @X" + QByteArray::number(i) + "@ SOUR\n1 TITL t\n";
    g += "0 TRLR\n";
    QString second = WriteFile(w.AppData, QStringLiteral("second.ged"), g);
    // No file is written under this name, so opening it fails. second.ged exists but is not used
    // in this case.
    if (how == QLatin1String("missing")) second = w.AppData.filePath(QStringLiteral("gone.ged"));
    const bool failure = how == QLatin1String("missing") || how == QLatin1String("nothread");
    // With a limit of 0 the run's thread cannot be started. The limit is taken off with -1 right
    // after Open, or the runs of later tests would fail as well.
    if (how == QLatin1String("nothread")) LimitThreadStarts(0);
    bool disabled = false;
    // Called while the run waits for an answer, the one moment when the disabled window can be
    // seen. The finding is kept in a flag and checked after Open, because a QVERIFY in here would
    // only leave the lambda.
    w.Dialogs.OnAsk = [&] {
      disabled = !f.RecTabsPanel->isEnabled() && !f.FileOpen->isEnabled() &&
                 !f.FileSaveAs->isEnabled() && f.CancelBut->isVisible() &&
                 f.filenamebox->text() == QLatin1String("second.ged");
      if (how == QLatin1String("button"))
        QTest::mouseClick(f.CancelBut, Qt::LeftButton);
      else
        QTest::keyClick(&f, Qt::Key_Escape);
    };
    w.Open(second);
    LimitThreadStarts(-1);
    if (failure) {
      QCOMPARE(w.Dialogs.Errors.size(), 1);
      // The status line must repeat the error shown, whatever its wording; only the wording of the
      // thread failure is fixed here.
      status = w.Dialogs.Errors[0];
      if (how == QLatin1String("nothread"))
        QCOMPARE(status, QStringLiteral("The system could not start a thread for the run."));
    } else {
      QVERIFY(disabled);
      // One question although thousands of lines follow it: nothing more is asked once the run has
      // been stopped.
      QCOMPARE(w.Dialogs.Asked.size(), std::size_t(1));
    }
    QCOMPARE(f.Statusbox->text(), status);
    QCOMPARE(f.filenamebox->text(), QStringLiteral("small.ged"));
    QCOMPARE(QString::fromStdString(f.GedPath()), first);
    QCOMPARE(TabTexts(f), (QStringList{"Summary", "FAM", "HEAD", "INDI", "TRLR"}));
    QCOMPARE(f.RecTabs->currentIndex(), 3);
    QCOMPARE((QStringList{Row(f, 0).join('|'), Row(f, 4).join('|')}), rows);
    QCOMPARE(f.ResultGrid->currentRow(), 2);
    QVERIFY(f.RecTabsPanel->isEnabled());
    QVERIFY(f.FileOpen->isEnabled());
    QVERIFY(f.FileSaveAs->isEnabled());
    QVERIFY(f.CancelBut->isHidden());
    QVERIFY(f.ProgressBar->isHidden());
    QVERIFY(!QApplication::overrideCursor());
    // Esc is the value view's again.
    ClickRow(f, 2);
    f.ViewButClick();
    QCOMPARE(f.ViewMode, 1);
  }

  void closeDuringARunStopsIt() {
    TWindow w;
    TMainForm& f = *w.Form;
    QByteArray g = "0 HEAD\n";
    // 400002 lines, enough for the run to be still going when the next lines look at it.
    for (int i = 0; i < 200000; ++i) g += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME x\n";
    g += "0 TRLR\n";
    // StartOpen is used because Open comes back only when the run is over, and this test has to
    // close the window before that.
    w.StartOpen(WriteFile(w.AppData, QStringLiteral("big.ged"), g));
    QVERIFY(f.Running());
    QVERIFY(f.close());
    // Checked straight after close() with no wait, so the run has to be ended by the time close()
    // returns.
    QVERIFY(!f.Running());
    QVERIFY(f.isHidden());
    // The run's end, if already posted, changes nothing any more.
    QApplication::processEvents();
    QVERIFY(f.Analysis().SortedStats().empty());
  }

  void resizedWindowGrowsTabsAndGrid() {
    TWindow w;
    TMainForm& f = *w.Form;
    const QSize start = f.size();
    const QSize grid = f.ResultGrid->size();
    const QPoint status = f.Statusbox->pos();
    f.resize(start + QSize(300, 200));
    // 516 + 300 by 639 + 200. The window system may apply a new size later, so it is waited for.
    QTRY_COMPARE(f.centralWidget()->size(), QSize(816, 839));
    // The grid takes what the window grows by; the status line moves down.
    QCOMPARE(f.ResultGrid->size(), grid + QSize(300, 200));
    QCOMPARE(f.Statusbox->pos(), status + QPoint(0, 200));
    f.resize(start);
    // Back at the start size the grid has its old size again, so growing leaves no larger minimum
    // behind.
    QTRY_COMPARE(f.ResultGrid->size(), grid);
  }

  // Long texts in the labels give up width and are whole in their tooltips.
  void longLabelsElide() {
    TWindow w;
    TMainForm& f = *w.Form;
    // 22 + 80 + 4 = 106 characters: too wide for the label, yet within the 255 that common file
    // systems allow for a name.
    const QString name = QStringLiteral("a-very-long-file-name-") + QString(80, QLatin1Char('x')) +
                         QStringLiteral(".ged");
    w.Open(WriteFile(w.AppData, name, kSmallTree));
    QVERIFY(f.filenamebox->Elided());
    QVERIFY(f.filenamebox->ShownToolTip().endsWith(name));
    const QString status = QStringLiteral("Done - ") + QString(300, QLatin1Char('s'));
    f.Statusbox->setText(status);
    // Lets the pending layout and paint events run, since the label cannot know whether its text
    // fits before then.
    QApplication::processEvents();
    QVERIFY(f.Statusbox->Elided());
    QCOMPARE(f.Statusbox->ShownToolTip(), status);
    // The window is no wider for it.
    QCOMPARE(f.centralWidget()->width(), 516);
  }

  // Wide numbers and deep tags: every cell's text fits its column, and the
  // grid scrolls sideways when the window is narrow.
  void columnsFitTheirTexts() {
    TWindow w;
    TMainForm& f = *w.Form;
    // The level 4 tag _PHOTO_RIN has sixteen spaces of indent in front of a long name, and the
    // note of 32000 letters gives wide numbers. Both need more room than the start widths.
    QByteArray g = "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 SOUR @S1@\n3 DATA\n4 _PHOTO_RIN 12\n"
                   "4 DATE !\n1 NOTE " + QByteArray(32000, 'n') + "\n";
    // Labels I2 to I4, as I1 is taken. Their one-letter notes put the lower end of the NOTE sizes
    // far below the long note.
    for (int i = 0; i < 3; ++i) g += "0 @I" + QByteArray::number(i + 2) + "@ INDI\n1 NOTE x\n";
    g += "0 @S1@ SOUR\n0 TRLR\n";
    w.Open(WriteFile(w.AppData, QStringLiteral("wide.ged"), g));
    SelectTab(f, QStringLiteral("INDI"));
    const QFontMetrics fm(f.ResultGrid->font());
    for (int r = 0; r < f.ResultGrid->rowCount(); ++r)
      for (int c = 0; c < f.ResultGrid->columnCount(); ++c) {
        const QString text = f.ResultGrid->Text(r, c);
        // Strictly less, so that at least one pixel is left beside the text. On failure the text
        // that did not fit is printed.
        QVERIFY2(fm.horizontalAdvance(text) < f.ResultGrid->columnWidth(c), qPrintable(text));
      }
    // A start width stays the least width.
    QVERIFY(f.ResultGrid->columnWidth(2) >= 60);
  }

  void gridHabits() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmallTree));
    // Double-click on the Summary's INDI row opens its tab.
    QApplication::processEvents();
    const QRect r = f.ResultGrid->visualRect(f.ResultGrid->model()->index(2, 0));
    // A real double click begins with a plain click, so that is sent first.
    QTest::mouseClick(f.ResultGrid->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(f.ResultGrid->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(f.RecTabs->tabText(f.RecTabs->currentIndex()), QStringLiteral("INDI"));
    // Ctrl+C copies the selected row as tab-separated text, below the titles.
    ClickRow(f, 2);
    // Emptied first, so that the text found afterwards can only come from this Ctrl+C.
    QApplication::clipboard()->clear();
    QTest::keyClick(f.ResultGrid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Tags\tFlag\tOccur\tAllowed\tStatus\tCount\tSize\tTotal\n"
                            "        DATE\tV\t1-1\t{0:1}\tstandard\t1\t4\t4\n"));
    // Another tab while values are shown: refused, and the status says why.
    ClickRow(f, 4);
    // Row 4 is NAME, which has values, so the view opens and mode 1 locks the tabs.
    f.ViewButClick();
    QCOMPARE(f.ViewMode, 1);
    SelectTab(f, QStringLiteral("HEAD"));
    QCOMPARE(f.RecTabs->tabText(f.RecTabs->currentIndex()), QStringLiteral("INDI"));
    QCOMPARE(f.Statusbox->text(), QStringLiteral("Cancel View to see another record type"));
  }

  void droppedFileIsOpened() {
    TWindow w;
    TMainForm& f = *w.Form;
    const QString path = WriteFile(w.AppData, QStringLiteral("dropped.ged"), kSmallTree);
    // The events hold a pointer to this object and do not own it, so it has to live until both
    // have been handled.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The drag has to be accepted first, as a window system offers the drop only to a widget that
    // took the drag. sendEvent delivers at once, so the answer can be read in the next line.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&f, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&f, &drop);
    // The drop need not start the run before it returns. Either sign is enough, as a small file
    // may be finished before Running() is asked.
    QTRY_VERIFY(f.Running() || f.GedPath() == path.toStdString());
    w.WaitForRun();
    QCOMPARE(QString::fromStdString(f.GedPath()), path);
    QCOMPARE(TabTexts(f).size(), 5);
  }

  // Geometry is stored at close and put back at the next start; a place on
  // no screen is moved onto it.
  void geometryRemembered() {
    QTemporaryDir home;
    // Points the settings at an empty folder. The four windows below share it, so each one starts
    // with what the one before stored when it closed.
    qputenv("APPDATA", home.path().toLocal8Bit());
    TScriptedDialogs dialogs;
    QRect kept;
    {
      TMainForm f(&dialogs, nullptr, QStringLiteral(TAGMETRY_HELP_QCH));
      f.show();
      QVERIFY(QTest::qWaitForWindowExposed(&f));
      f.resize(700, 700);
      f.move(40, 30);
      // The stored size is read back below, so the resize must have taken effect before position
      // and size are noted.
      QTRY_COMPARE(f.size(), QSize(700, 700));
      kept = QRect(f.pos(), f.size());
      f.close();
    }
    {
      TMainForm f(&dialogs, nullptr, QStringLiteral(TAGMETRY_HELP_QCH));
      // Compared before show(): the constructor has already put the geometry back, so the window
      // does not jump after it appears.
      QCOMPARE(f.size(), kept.size());
      QCOMPARE(f.pos(), kept.topLeft());
      f.show();
      f.setWindowState(Qt::WindowMaximized);
      QTRY_VERIFY(f.isMaximized());
      f.close();
    }
    {
      TMainForm f(&dialogs, nullptr, QStringLiteral(TAGMETRY_HELP_QCH));
      f.show();
      QTRY_VERIFY(f.isMaximized());
      f.setWindowState(Qt::WindowNoState);
      // A place far up and to the left of an ordinary screen. The last window below must not start
      // there.
      f.move(-5000, -5000);
      f.close();
    }
    TMainForm f(&dialogs, nullptr, QStringLiteral(TAGMETRY_HELP_QCH));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole client rectangle has to lie within the usable screen area, not just a corner of
    // it.
    QVERIFY2(screen.contains(QRect(f.pos(), f.size())), qPrintable(QString::number(f.x())));
    QVERIFY(dialogs.Errors.isEmpty());
  }

  void saveAsFollowsEntries_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("status");
    const QString done = QStringLiteral("Done");
    QTest::newRow("entries") << kSmallTree << true << done;
    // %1 stands for the path, which is known only once the test has written the file; the test
    // puts it in before comparing.
    QTest::newRow("empty file") << QByteArray() << false << QStringLiteral("The file %1 is empty.");
    // No to "Analyse it anyway?" for a file of blank lines.
    QTest::newRow("blank lines") << QByteArray("\n\n  \n") << false
                                 << QStringLiteral("f.ged was not analysed");
    QTest::newRow("utf-16") << QByteArray(
                                   "\xFF\xFE"
                                   "0\0 \0H\0E\0A\0D\0\n\0",
                                   20)
                            << false << QStringLiteral("File is in UTF-16 - cannot read");
  }
  void saveAsFollowsEntries() {
    QFETCH(QByteArray, content);
    QFETCH(bool, enabled);
    TWindow w;
    QFETCH(QString, status);
    // The row with blank lines uses this No as well, for the question whether to analyse the file
    // anyway.
    w.Dialogs.Answers = {TButton::No};  // the UTF-16 advice
    const QString path = WriteFile(w.AppData, QStringLiteral("f.ged"), content);
    w.Open(path);
    QCOMPARE(w.Form->FileSaveAs->isEnabled(), enabled);
    QCOMPARE(w.Form->Statusbox->text(), status.contains(QLatin1String("%1")) ? status.arg(path) : status);
    // A cancelled Open leaves it as it was.
    w.Open(QString());
    QCOMPARE(w.Form->FileSaveAs->isEnabled(), enabled);
  }

  void tabChangeRefusedWhileViewing() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmallTree));
    SelectTab(f, QStringLiteral("INDI"));
    // The mode is set by hand, with no values opened, so the refusal is shown to depend on
    // ViewMode alone, for 1 as well as 2.
    for (int mode : {1, 2}) {
      f.ViewMode = mode;
      SelectTab(f, QStringLiteral("HEAD"));
      QCOMPARE(f.RecTabs->currentIndex(), 3);
      f.RecTabs->setFocus();
      // From INDI at 3 the Left key would go to HEAD at 2. The refusal has to cover the keyboard
      // as well as SelectTab.
      QTest::keyClick(f.RecTabs, Qt::Key_Left);
      QCOMPARE(f.RecTabs->currentIndex(), 3);
      QCOMPARE(f.ResultGrid->rowCount(), 5);
    }
    // With the mode back at 0 the same change goes through, which shows that the tab was held back
    // by the mode and by nothing else.
    f.ViewMode = 0;
    SelectTab(f, QStringLiteral("HEAD"));
    QCOMPARE(f.RecTabs->currentIndex(), 2);
    QCOMPARE(Row(f, 0)[0], QStringLiteral("HEAD"));
  }

  void settingsFile() {
    TWindow w;
    TMainForm& f = *w.Form;
    // The file is named after the running program, here the test itself, so the expected name is
    // worked out and not written down.
    QCOMPARE(QString::fromStdString(f.IniPath()),
             w.AppData.path() + QStringLiteral("/Fennimoor Software/") +
                 QFileInfo(QCoreApplication::applicationFilePath()).baseName() +
                 QStringLiteral(".INI"));
    QDir(w.AppData.path()).mkpath(QStringLiteral("in/sub"));
    const QString path = WriteFile(w.AppData, QStringLiteral("in/sub/small.ged"), kSmallTree);
    w.Open(path);
    // The stored folder ends in a slash, as the home folder does that is used when there is no
    // setting.
    const QString folder = w.AppData.path() + QStringLiteral("/in/sub/");
    // The text is compared whole, so the order of sections, the spelling of keys and the line ends
    // are all fixed by this check.
    QCOMPARE(w.SettingsText(), QStringLiteral("[StartFolder]\ninput=") + folder +
                                   QStringLiteral("\n[RecentFiles]\nFile1=") + path +
                                   QLatin1Char('\n'));
    // The next Open starts there.
    w.Open(QString());
    QCOMPARE(w.Dialogs.OpenAsked.back().InitialDir, folder);

    // Keys and sections in any case; a present but empty key gives an empty folder.
    for (const char* text : {"[startfolder]\nINPUT=\n", "[StartFolder]\nInput =  \noutput=/x/\n"}) {
      // Replaces the whole settings file behind the window's back. The next Open must see the new
      // text, so the folder cannot come from a value remembered from earlier.
      QFile ini(QString::fromStdString(f.IniPath()));
      QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ini.write(text);
      ini.close();
      w.Open(QString());
      // Blanks after "=" count as empty. An empty key differs from a missing one, for which the
      // dialog starts in the home folder.
      QCOMPARE(w.Dialogs.OpenAsked.back().InitialDir, QString());
    }
  }

  void settingsWriteFailureDoesNotStopOpen() {
    TWindow w;
    TMainForm& f = *w.Form;
    // A folder where the settings file should be: it can be neither read nor replaced.
    QVERIFY(QDir().mkpath(QString::fromStdString(f.IniPath())));
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmallTree));
    // Told once, though the start folder could be neither read nor stored.
    QCOMPARE(w.Dialogs.Errors.size(), 1);
    for (const QString& e : w.Dialogs.Errors)
      QVERIFY2(e.contains(QString::fromStdString(f.IniPath())), qPrintable(e));
    // A start folder that cannot be read is treated like a missing one.
    QCOMPARE(w.Dialogs.OpenAsked.back().InitialDir, QDir::homePath() + QLatin1Char('/'));
    QCOMPARE(f.Statusbox->text(), QStringLiteral("Done"));
    QCOMPARE(TabTexts(f).size(), 5);
  }

  void badInput_data() {
    QTest::addColumn<QString>("kind");
    for (const char* k : {"directory", "binary", "unreadable", "missing", "utf16", "zeros", "level40"})
      QTest::newRow(k) << QString::fromLatin1(k);
  }
  // One window meets one kind of bad file, must say what is wrong, and must then read a good file
  // as if nothing had happened.
  void badInput() {
    QFETCH(QString, kind);
    TWindow w;
    TMainForm& f = *w.Form;
    QString path = w.AppData.filePath(QStringLiteral("bad.ged"));
    bool expectError = false;
    if (kind == QLatin1String("directory")) {
      QDir().mkpath(path);
      expectError = true;
    } else if (kind == QLatin1String("binary")) {
      QByteArray bytes;
      // 7919 is odd, so 256 steps in a row give 256 different byte values, zero among them. The
      // largest product is about 554 million, which fits an int, and the bytes are the same in
      // each run.
      for (int i = 0; i < 70000; ++i) bytes.append(char((i * 7919) % 256));
      WriteFile(w.AppData, QStringLiteral("bad.ged"), bytes);
    } else if (kind == QLatin1String("unreadable")) {
      // The root user may read a file whatever its permissions say, so this row could not fail as
      // expected.
      if (geteuid() == 0) QSKIP("running as root: permissions do not stop reading");
      WriteFile(w.AppData, QStringLiteral("bad.ged"), kSmallTree);
      // An empty set of flags takes every permission away.
      QFile::setPermissions(path, QFileDevice::Permissions());
      expectError = true;
    } else if (kind == QLatin1String("missing")) {
      expectError = true;
    } else if (kind == QLatin1String("zeros")) {
      // No text at all: not a GEDCOM file, and not called UTF-16.
      WriteFile(w.AppData, QStringLiteral("bad.ged"), QByteArray(100, '\0'));
      expectError = true;
    } else if (kind == QLatin1String("utf16")) {
      path = RealFile("willis16le.ged");
      QVERIFY(!path.isEmpty());
      w.Dialogs.Answers = {TButton::No};
    } else {
      // A level of 40 digits is larger than any built-in integer type holds. It must count as too
      // deep, and must not wrap round to some small level.
      WriteFile(w.AppData, QStringLiteral("bad.ged"),
                "0 HEAD\n1234567890123456789012345678901234567890 NAME x\n0 TRLR\n");
    }
    w.Open(path);
    if (expectError) {
      QCOMPARE(w.Dialogs.Errors.size(), 1);
      QVERIFY2(w.Dialogs.Errors[0].contains(QStringLiteral("bad.ged")),
               qPrintable(w.Dialogs.Errors[0]));
      // The status says why, not the stage the run stopped in.
      QCOMPARE(f.Statusbox->text(), w.Dialogs.Errors[0]);
      QVERIFY(!f.FileSaveAs->isEnabled());
      if (kind == QLatin1String("zeros")) {
        QVERIFY2(w.Dialogs.Errors[0].endsWith(QStringLiteral("not a GEDCOM file, it is empty of text (only zero bytes)")),
                 qPrintable(w.Dialogs.Errors[0]));
        QVERIFY(w.Dialogs.Asked.empty());  // no advice on UTF-16
      }
    } else if (kind == QLatin1String("utf16") || kind == QLatin1String("binary")) {
      QVERIFY2(w.Dialogs.Errors.isEmpty(), qPrintable(w.Dialogs.Errors.join('\n')));
      QCOMPARE(f.Statusbox->text(), QStringLiteral("File is in UTF-16 - cannot read"));
    } else {
      QVERIFY2(w.Dialogs.Errors.isEmpty(), qPrintable(w.Dialogs.Errors.join('\n')));
      // Read as text of the line above, and said.
      QCOMPARE(f.Statusbox->text(), QStringLiteral("Done - 1 line at level 7 or deeper read as text of the "
                                                   "line above (first: line 2)"));
    }
    if (kind == QLatin1String("utf16")) {
      QCOMPARE(w.Dialogs.Asked.size(), std::size_t(1));
      QCOMPARE(QString::fromStdString(w.Dialogs.Asked[0].Text()),
               QStringLiteral("File is in UTF-16 - cannot read\rView advice on how to correct?"));
      QCOMPARE(TabTexts(f), QStringList{QStringLiteral("Summary")});
      QCOMPARE(f.ResultGrid->rowCount(), 1);  // the empty start grid stays
      // The advice was declined, so no help window was opened.
      QVERIFY(f.HelpSystem()->Windows().isEmpty());
    }
    QVERIFY(f.ProgressBar->isHidden());
    QVERIFY(!QApplication::overrideCursor());
    // The window goes on: the next file works.
    w.Dialogs.Errors.clear();
    // Opened in the same window, so state left over from the bad file would show here.
    w.Open(WriteFile(w.AppData, QStringLiteral("good.ged"), kSmallTree));
    QVERIFY(w.Dialogs.Errors.isEmpty());
    QCOMPARE(TabTexts(f).size(), 5);
  }

  // Every shared sample: the tabs and every cell as the core computes them.
  void sharedSamples() {
    TWindow w;
    TMainForm& f = *w.Form;
    int files = 0;
    for (const QString& path : RealFiles()) {
      ++files;
      w.Dialogs.Errors.clear();
      w.Open(path);
      QVERIFY2(w.Dialogs.Errors.isEmpty(), qPrintable(path));
      // Runs the core a second time, apart from the window, on the same file. The expected values
      // come from that run, so no sample needs numbers written down here.
      TExpected want(path);
      if (!want.Analysis.FileError().empty()) {
        // Refused: the status says why and the last file's results stay.
        QCOMPARE(f.Statusbox->text(), QString::fromStdString(want.Analysis.FileError()));
        continue;
      }
      QVERIFY2(f.Statusbox->text().startsWith(QStringLiteral("Done")), qPrintable(path));
      QCOMPARE(f.Charsetbox->text(),
               QString::fromStdString(DescribeCharset(want.Analysis.FileCharset(), path.toStdString())));
      const auto& sorted = want.Analysis.SortedStats();
      const std::vector<std::string> names = MakeTabNames(sorted);
      // One more than the record types, for the Summary tab in front. For the same reason row r of
      // the Summary belongs to tab r + 1, and tab t to names[t - 1].
      QCOMPARE(f.RecTabs->count(), int(names.size()) + 1);
      QCOMPARE(f.FileSaveAs->isEnabled(), !sorted.empty());
      const auto summary = SummaryRows(sorted, names);
      QCOMPARE(f.ResultGrid->rowCount(), int(summary.size()));
      for (int r = 0; r < int(summary.size()); ++r) {
        QCOMPARE(f.RecTabs->tabText(r + 1), Disp(names[r]));
        // The core's cells lack some of the grid's columns, so Count is cell 3 there and column 5
        // here, and Total is cell 5 there and column 7 here.
        QCOMPARE(Row(f, r)[5], Disp(summary[r].Cells[3]));
        QCOMPARE(Row(f, r)[7], Disp(summary[r].Cells[5]));
      }
      for (int t = 1; t < f.RecTabs->count(); ++t) {
        f.RecTabs->setCurrentIndex(t);
        const auto rows = TabRows(sorted, names[t - 1]);
        QCOMPARE(f.ResultGrid->rowCount(), int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r) {
          // The judgement is looked up by the entry's own index and not by r, since r only counts
          // the rows of this tab.
          const TEntryConformance& judged = want.Analysis.Conformance().Entry(rows[r].Entry->Index);
          for (int c = 0; c < kGridColumns; ++c) {
            // A negative result marks a column that the statistics do not have; its text comes
            // from the conformance judgement instead.
            const int stats = StatsColumnOf(c);
            QCOMPARE(Row(f, r)[c], stats < 0 ? QString::fromStdString(ConformanceCell(judged, c))
                                             : Disp(rows[r].Cells[static_cast<std::size_t>(stats)]));
          }
          QCOMPARE(f.RowEntries()[r]->Path(), rows[r].Entry->Path());
        }
      }
    }
    // Without sample files the loop would check nothing and the test would pass, so at least one
    // is required.
    QVERIFY(files > 0);
  }

  void helpAndAbout() {
    if (!QFileInfo::exists(QStringLiteral(TAGMETRY_HELP_QCH)))
      QSKIP("the help file has not been built");
    TWindow w;
    TMainForm& f = *w.Form;
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_F1);
    QCOMPARE(f.HelpSystem()->Windows().size(), 1);
    THelpWindow* help = f.HelpSystem()->Windows().first();
    // The page may load after the window has opened, so the address is waited for.
    QTRY_VERIFY(help->Browser()->source().path().endsWith(QStringLiteral("/html/tmy01.htm")));

    // The UTF-16 advice answered Yes shows the advice page.
    const QString utf16 = RealFile("willis16le.ged");
    QVERIFY(!utf16.isEmpty());
    {
      w.Dialogs.Answers = {TButton::Yes};
      w.Open(utf16);
      // The page is looked for in the help window opened by F1, so that window is used again and
      // no second one is needed.
      QTRY_VERIFY(help->Browser()->source().path().endsWith(QStringLiteral("/html/tmy14.htm")));
      QCOMPARE(f.Statusbox->text(), QStringLiteral("File is in UTF-16 - cannot read"));
    }

    // Every About is a new, non-modal window centred on the main window.
    f.HelpHelpAbout->trigger();
    f.HelpHelpAbout->trigger();
    const auto abouts = f.findChildren<THelpAbout*>();
    QCOMPARE(abouts.size(), 2);
    for (THelpAbout* a : abouts) {
      QVERIFY(a->isVisible());
      QVERIFY(!a->isModal());
      // Each About window is placed by the same function the test calls, from the main window's
      // geometry and its own size.
      QCOMPARE(a->geometry().topLeft(), CentredTopLeft(f.geometry(), a->size()));
    }

    // Closing the main window closes the help windows.
    QPointer<THelpWindow> watch(help);
    f.FileExit->trigger();
    QVERIFY(!f.isVisible());
    QVERIFY(!watch);
  }

  // A name that is not UTF-8, as the command line and Recent Files hand it on:
  // the file is read, and its name shown with the undecodable bytes escaped
  // (as the report shows it), never as other letters or U+FFFD.
  void fileNameNotUtf8() {
    TWindow w;
    TMainForm& f = *w.Form;
    const std::string dir = QFile::encodeName(w.AppData.path()).toStdString();
    // The bytes FF and FE do not occur in valid UTF-8. The path is a std::string throughout,
    // because a QString could not carry them there and back.
    const std::string path = dir + "/bad\xFF\xFE.ged";
    {
      // No header: the question names the file.
      std::ofstream out(path, std::ios::binary);
      out << "0 @I1@ INDI\n1 NAME A\n0 TRLR\n";
    }
    // QTemporaryDir cannot remove a name that a QString cannot carry.
    const std::unique_ptr<const std::string, void (*)(const std::string*)> remove(
        &path, [](const std::string* p) { std::filesystem::remove(*p); });
    // The doubled backslashes put a real backslash into the text: the name is shown with the four
    // characters \xFF, not with the byte.
    const QString shown = QString::fromStdString(dir) + QStringLiteral("/bad\\xFF\\xFE.ged");
    // The first pass hands over the bytes directly and the second goes through Recent Files, so
    // the bytes also have to survive being stored and read back.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 0) {
        QVERIFY(f.OpenLocalFile(path));
      } else {
        // The entries are looked up right after this signal, as they would be when the menu opens.
        emit f.RecentMenu->aboutToShow();
        // value(0) gives null for an empty list, where at(0) would not be allowed; the next line
        // checks for it.
        QAction* entry = f.RecentMenu->actions().value(0);
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("&1 ") + shown);
        QVERIFY(entry->isEnabled());
        entry->trigger();
      }
      w.WaitForRun();
      QCOMPARE(f.GedPath(), path);
      QCOMPARE(f.filenamebox->text(), QStringLiteral("bad\\xFF\\xFE.ged"));
      QCOMPARE(f.filenamebox->toolTip(), shown);
      QCOMPARE(f.windowTitle(), QStringLiteral("bad\\xFF\\xFE.ged - GEDCOM Statistics"));
      // The question comes up again for the same file: one after the first pass and two after the
      // second.
      QCOMPARE(w.Dialogs.Asked.size(), std::size_t(pass + 1));
      QCOMPARE(QString::fromStdString(w.Dialogs.Asked.back().Message),
               shown + QStringLiteral(" does not begin with a GEDCOM header (0 HEAD). Analyse it anyway?"));
      QCOMPARE(TabTexts(f), (QStringList{"Summary", "INDI", "TRLR"}));
    }
  }
};

// Provides main(), which creates the application object and runs the slots of MainFormTest. The
// class is declared in a source file, so the code that moc generates for it has to be included
// below.
QTEST_MAIN(MainFormTest)
#include "MainForm_test.moc"
