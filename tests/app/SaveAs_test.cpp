// The two saves from the window: File > SaveAs (results) and the links and
// targets offered by the link check, through the scripted save dialog.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QtTest>
#include <unistd.h>

#include "AppTestSupport.h"
#include "ExportWorkbooks.h"
#include "SaveTarget.h"

using namespace tagmetry;
using namespace tagmetry::test;

namespace {

// Of the four pointers, FAMS @F1@ and HUSB @I1@ find their records, but FAMC @F9@ does not. So a
// link check has exactly one missing target to ask about, and the status texts below count 1 link.
// The record types HEAD, INDI and FAM return as sheet names.
const QByteArray kSmall =
    "0 HEAD\n1 SOUR x\n"
    "0 @I1@ INDI\n1 NAME A /B/\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Cc /Dd/\n1 FAMC @F9@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n"
    "0 TRLR\n";

// The order matters: the filter index in the scripted saves counts from 1 in this list, so 1 is
// .xls, 2 is .xlsx and 3 is .ods.
const QString kQtFilter = QStringLiteral(
    "Microsoft Excel 97/2000/XP files (*.xls);;Microsoft Excel 2007 files (*.xlsx);;"
    "OpenOffice files (*.ods)");

// The format a file was written in, from its first bytes.
QString FormatOf(const QString& path) {
  // A file that exists but cannot be opened also counts as missing.
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("missing");
  // 200 bytes are enough for the .ods test, since an OpenDocument package stores its media type
  // uncompressed as the first entry of the ZIP.
  const QByteArray head = f.read(200);
  // The signature of an OLE compound file, the container of the old Excel format.
  if (head.startsWith("\xD0\xCF\x11\xE0")) return QStringLiteral("xls");
  // Both .xlsx and .ods are ZIP archives, so "PK" alone does not decide. Any ZIP without the
  // OpenDocument media type in its head is taken for .xlsx.
  if (head.startsWith("PK")) {
    if (head.contains("application/vnd.oasis.opendocument.spreadsheet"))
      return QStringLiteral("ods");
    return QStringLiteral("xlsx");
  }
  return QStringLiteral("unknown");
}

// Sheet names and texts as an independent reader sees them; empty when the
// reader is not available.
QStringList ReadBack(const QString& path, const QString& format) {
  // The macro has to be a string literal, as it is joined to the rest of the path at compile time.
  const QString script = QStringLiteral(TAGMETRY_SOURCE_DIR "/tests/export/read_workbook.py");
  if (!QFileInfo::exists(script) || !QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
    return {};
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {script, path, format});
  // A reader that fails or takes longer than 30 seconds gives a list that is not empty. Callers
  // skip their checks on an empty list only, so this text makes them fail instead of passing
  // unnoticed.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {QStringLiteral("reader failed")};
  // One line for each item, such as ["sheet", "FAM"], which the tests compare as plain text.
  return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// Tests that use a window script its dialogs beforehand: Answers for questions, SaveFiles for the
// save dialog and Replace for the overwrite question. What the window then asked is read from
// SaveAsked, ReplaceAsked and Errors. A save dialog with no scripted file left counts as
// cancelled, which several tests use to end a repeated dialog or just to see its starting folder.
class SaveAsTest : public QObject {
  Q_OBJECT

 private slots:
  void filterInQtForm() { QCOMPARE(QtSaveFilter(SaveFilter), kQtFilter); }

  // Qt Test runs the function of the same name without _data once for each row. The index column
  // is the 1-based filter chosen in the dialog, and written is the file name expected on disk.
  void resultsFollowTheFilterIndex_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("written");
    QTest::newRow("xls") << "r.xls" << 1 << "xls" << "r.xls";
    QTest::newRow("xlsx") << "r.xlsx" << 2 << "xlsx" << "r.xlsx";
    QTest::newRow("ods") << "r.ods" << 3 << "ods" << "r.ods";
    // The typed name decides, whatever the filter.
    QTest::newRow("proposed .xls name under the .ods filter") << "small.xls" << 3 << "xls"
                                                              << "small.xls";
    // The ending is recognised in any letter case and the name kept as typed: r.XLSX, not
    // r.XLSX.xls.
    QTest::newRow(".xlsx typed under the .xls filter") << "r.XLSX" << 1 << "xlsx" << "r.XLSX";
    // No known ending: the filter's is added.
    QTest::newRow("no ending") << "r" << 2 << "xlsx" << "r.xlsx";
    // An unknown ending is kept and the filter's added after it, not put in its place.
    QTest::newRow("other ending") << "r.txt" << 3 << "ods" << "r.txt.ods";
  }
  void resultsFollowTheFilterIndex() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, format);
    QFETCH(QString, written);
    TWindow w;
    TMainForm& f = *w.Form;
    w.Dialogs.Answers = {TButton::OK};  // the missing F9
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmall));
    QVERIFY(f.FileSaveAs->isEnabled());
    // A folder of its own, so that the listing below holds the workbook alone, without the GEDCOM
    // file beside it.
    QDir(w.AppData.path()).mkpath(QStringLiteral("out"));
    const QString target = w.AppData.filePath(QStringLiteral("out/") + name);
    w.Dialogs.SaveFiles.push_back({target, index});
    f.FileSaveAs->trigger();
    QVERIFY2(w.Dialogs.Errors.isEmpty(), qPrintable(w.Dialogs.Errors.join('\n')));
    QCOMPARE(w.Dialogs.SaveAsked.size(), std::size_t(1));
    const auto& asked = w.Dialogs.SaveAsked[0];
    QCOMPARE(asked.Title, QStringLiteral("Save results to Spreadsheet"));
    QCOMPARE(asked.Filter, kQtFilter);
    // No output folder is stored yet, so the dialog starts in the home folder.
    QCOMPARE(asked.InitialDir, QDir::homePath() + QLatin1Char('/'));
    // The proposal is the GEDCOM file's base name with .xls, whichever filter the row picks later.
    QCOMPARE(asked.ProposedName, QStringLiteral("small.xls"));
    const QString file = w.AppData.filePath(QStringLiteral("out/") + written);
    // Exactly one file may be there: typing r under filter 2 leaves r.xlsx and no bare r beside
    // it.
    QCOMPARE(QDir(w.AppData.filePath(QStringLiteral("out"))).entryList(QDir::Files),
             QStringList{written});
    QCOMPARE(FormatOf(file), format);
    QCOMPARE(f.Statusbox->text(), QStringLiteral("Saved ") + file);
    // The line breaks at both ends make this match a whole line, so the stored folder must be
    // exact and end in a slash.
    QVERIFY(w.SettingsText().contains(QStringLiteral("\noutput=") + w.AppData.path() +
                                      QStringLiteral("/out/\n")));
    const QStringList cells = ReadBack(file, format);
    // Without the script or Python there is nothing to compare, and only the checks on the first
    // bytes count.
    if (!cells.isEmpty()) {
      QStringList sheets;
      for (const QString& line : cells)
        if (line.startsWith(QStringLiteral("[\"sheet\""))) sheets.append(line);
      // The window judges the file: its workbook ends with the Conformance sheet.
      QCOMPARE(sheets, (QStringList{R"(["sheet", "FAM"])", R"(["sheet", "HEAD"])",
                                    R"(["sheet", "INDI"])", R"(["sheet", "Conformance"])"}));
    }
    // The next save starts in that folder.
    f.FileSaveAsClick();
    // No scripted file is left, so this dialog is cancelled, but the folder it started in is still
    // recorded.
    QCOMPARE(w.Dialogs.SaveAsked.back().InitialDir, w.AppData.path() + QStringLiteral("/out/"));
  }

  void resultsCancelledOrFailing() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmall));
    // Cancelled: nothing written, no folder stored.
    f.FileSaveAsClick();
    QCOMPARE(w.Dialogs.SaveAsked.size(), std::size_t(1));
    // Not even the key may appear, since no save has succeeded in this window.
    QVERIFY(!w.SettingsText().contains(QStringLiteral("output")));
    QCOMPARE(QDir(w.AppData.path()).entryList(QDir::Files),
             QStringList{QStringLiteral("small.ged")});
    // A folder that does not exist, or one that takes no file: the failure is
    // shown with its reason, and the folder is not remembered.
    const QString target = w.AppData.filePath(QStringLiteral("gone/r.xlsx"));
    w.Dialogs.SaveFiles.push_back({target, 2});
    f.FileSaveAsClick();
    QCOMPARE(w.Dialogs.Errors.size(), 1);
    QVERIFY2(w.Dialogs.Errors[0].contains(QStringLiteral("r.xlsx")) &&
                 w.Dialogs.Errors[0].contains(QStringLiteral("No such file or directory")),
             qPrintable(w.Dialogs.Errors[0]));
    // The missing folder is not created for the sake of the save.
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(!w.SettingsText().contains(QStringLiteral("output=")));
    if (::geteuid() != 0) {  // root writes into any folder
      const QString folder = w.AppData.filePath(QStringLiteral("locked"));
      QVERIFY(QDir().mkpath(folder));
      // Read and execute without write: the folder can be entered, but no file can be created in
      // it.
      QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
      w.Dialogs.SaveFiles.push_back({folder + QStringLiteral("/r.ods"), 3});
      f.FileSaveAsClick();
      // Write permission returns before the checks, because a failing check leaves the function at
      // once and would leave the folder locked.
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      QCOMPARE(w.Dialogs.Errors.size(), 2);
      QVERIFY2(w.Dialogs.Errors[1].contains(QStringLiteral("Permission denied")),
               qPrintable(w.Dialogs.Errors[1]));
      QVERIFY(!w.SettingsText().contains(QStringLiteral("output=")));
    }
    // A cancelled Open keeps the results, and they can still be saved.
    const std::size_t asked = w.Dialogs.SaveAsked.size();
    // An empty name stands for a cancelled Open dialog.
    w.Open(QString());
    QVERIFY(f.FileSaveAs->isEnabled());
    f.FileSaveAsClick();
    QCOMPARE(w.Dialogs.SaveAsked.size(), asked + 1);
  }

  void resultsWrittenWhenTheFolderCannotBeStored() {
    TWindow w;
    TMainForm& f = *w.Form;
    w.Open(WriteFile(w.AppData, QStringLiteral("small.ged"), kSmall));
    // A folder where the settings file should be: it can be neither read nor replaced.
    QVERIFY(QFile::remove(QString::fromStdString(f.IniPath())));
    // A folder cannot be made while a file has its name, so the settings file is removed first.
    // That removal is checked too, which proves that opening the GEDCOM file had already written
    // the settings.
    QVERIFY(QDir().mkpath(QString::fromStdString(f.IniPath())));
    const QString target = w.AppData.filePath(QStringLiteral("r.ods"));
    w.Dialogs.SaveFiles.push_back({target, 3});
    // Only messages from the save may count below.
    w.Dialogs.Errors.clear();
    f.FileSaveAsClick();
    QCOMPARE(w.Dialogs.Errors.size(), 1);  // reading and storing the folder, told once
    // The workbook is complete although its folder could not be stored, so failing to store the
    // folder does not undo the save.
    QCOMPARE(FormatOf(target), QStringLiteral("ods"));
  }

  // The open GEDCOM file by any of its names: refused with the reason, the
  // dialog shown again, nothing written.
  void resultsNeverReplaceTheOpenFile_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("written");  // the name as the refusal gives it
    // The typed .xlsx is a known ending, so the .xls filter adds nothing and the name hits the
    // open file directly.
    QTest::newRow("itself") << "tree.xlsx" << 1 << "tree.xlsx";
    // The bare name tree does not exist; only after the ending is added does it become the open
    // file. A comparison made before that step would miss it.
    QTest::newRow("ending added first") << "tree" << 2 << "tree.xlsx";
    QTest::newRow("symbolic link") << "link.xls" << 1 << "link.xls";
    // Two steps lead to the file: chain.ods points to link.xls, which points to tree.xlsx.
    QTest::newRow("link to the link") << "chain" << 3 << "chain.ods";
    // A hard link has no target to follow, so comparing resolved paths would not reveal it; the
    // file's identity has to be compared. The detour through sub shows that the message keeps the
    // path as typed.
    QTest::newRow("hard link") << "sub/../hard.xls" << 2 << "sub/../hard.xls";
  }
  void resultsNeverReplaceTheOpenFile() {
    QFETCH(QString, typed);
    QFETCH(int, index);
    QFETCH(QString, written);
    TWindow w;
    TMainForm& f = *w.Form;
    QDir dir(w.AppData.path());
    // The folder must exist, or sub/../hard.xls would not resolve.
    dir.mkpath(QStringLiteral("sub"));
    // The GEDCOM file bears a workbook ending, so that a typed workbook name can be the open file
    // itself.
    const QString ged = WriteFile(w.AppData, QStringLiteral("tree.xlsx"), kSmall);
    // The link's target is relative and therefore resolved from the link's own folder.
    QVERIFY(QFile::link(QStringLiteral("tree.xlsx"), dir.filePath(QStringLiteral("link.xls"))));
    QVERIFY(QFile::link(QStringLiteral("link.xls"), dir.filePath(QStringLiteral("chain.ods"))));
    // QFile::link makes symbolic links on Unix, so the hard link needs the system call, which
    // returns 0 on success.
    QCOMPARE(::link(QFile::encodeName(ged).constData(),
                    QFile::encodeName(dir.filePath(QStringLiteral("hard.xls"))).constData()), 0);
    w.Open(ged);  // questions get their first button: go on
    QVERIFY(f.FileSaveAs->isEnabled());
    // With a yes at hand, a window that asked instead of refusing would go on to overwrite the
    // file, and the checks below would fail.
    w.Dialogs.Replace = {true};  // were it asked
    w.Dialogs.SaveFiles.push_back({dir.filePath(typed), index});
    f.FileSaveAsClick();
    QCOMPARE(w.Dialogs.Errors,
             QStringList{QLatin1Char('"') + dir.filePath(written) +
                         QStringLiteral("\" is the GEDCOM file being read; choose another file for the workbook")});
    // The refusal comes before any question about replacing.
    QVERIFY(w.Dialogs.ReplaceAsked.isEmpty());
    // The dialog again, on the name refused (cancelled here).
    QCOMPARE(w.Dialogs.SaveAsked.size(), std::size_t(2));
    // Compared as folders, not as text, so a trailing slash or the detour sub/.. makes no
    // difference.
    QCOMPARE(QDir(w.Dialogs.SaveAsked[1].InitialDir), QFileInfo(dir.filePath(written)).absoluteDir());
    QCOMPARE(w.Dialogs.SaveAsked[1].ProposedName, QFileInfo(written).fileName());
    QFile in(ged);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), kSmall);
    QVERIFY(!f.Statusbox->text().startsWith(QStringLiteral("Saved")));
    QVERIFY(!w.SettingsText().contains(QStringLiteral("output=")));
  }

  // The question names the file really written, and is asked only for it.
  void replaceAskedForTheFileWritten_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("existing");  // "" for none
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("asked");    // "" when not asked
    QTest::addColumn<QString>("written");  // "" when nothing is
    QTest::newRow("rep under .xls, rep.xls there") << "rep" << 1 << "rep.xls" << true << "rep.xls"
                                                   << "rep.xls";
    // The answer is no, so written stays empty and the old rep.xls must survive.
    QTest::newRow("rep under .xls, not replaced") << "rep" << 1 << "rep.xls" << false << "rep.xls"
                                                  << "";
    // A file named rep is not in the way, because rep.xls is what gets written. Here replace is
    // false, so a needless question would also stop the save.
    QTest::newRow("rep under .xls, only rep there") << "rep" << 1 << "rep" << false << ""
                                                    << "rep.xls";
    // .ged is no workbook ending, so the open file's own name becomes small.ged.xls and the GEDCOM
    // file is not touched.
    QTest::newRow("GEDCOM name gets the ending") << "small.ged" << 1 << "" << false << ""
                                                 << "small.ged.xls";
    QTest::newRow("GEDCOM name, that file there") << "small.ged" << 3 << "small.ged.ods" << true
                                                  << "small.ged.ods" << "small.ged.ods";
  }
  void replaceAskedForTheFileWritten() {
    QFETCH(QString, typed);
    QFETCH(int, index);
    QFETCH(QString, existing);
    QFETCH(bool, replace);
    QFETCH(QString, asked);
    QFETCH(QString, written);
    TWindow w;
    TMainForm& f = *w.Form;
    const QString ged = WriteFile(w.AppData, QStringLiteral("small.ged"), kSmall);
    w.Open(ged);
    QDir dir(w.AppData.path());
    // This text matches none of the signatures in FormatOf, so "unknown" later means that the old
    // file is still there.
    if (!existing.isEmpty()) WriteFile(w.AppData, existing, "old");
    w.Dialogs.Replace = {replace};
    w.Dialogs.SaveFiles.push_back({dir.filePath(typed), index});
    f.FileSaveAsClick();
    QVERIFY2(w.Dialogs.Errors.isEmpty(), qPrintable(w.Dialogs.Errors.join('\n')));
    // The question gives the bare file name, without its folder.
    QCOMPARE(w.Dialogs.ReplaceAsked, asked.isEmpty() ? QStringList{} : QStringList{asked});
    if (written.isEmpty()) {
      // No: the dialog again, on that name (cancelled here); nothing written.
      QCOMPARE(w.Dialogs.SaveAsked.size(), std::size_t(2));
      QCOMPARE(w.Dialogs.SaveAsked[1].ProposedName, asked);
      QCOMPARE(FormatOf(dir.filePath(asked)), QStringLiteral("unknown"));
    } else {
      QCOMPARE(w.Dialogs.SaveAsked.size(), std::size_t(1));
      QCOMPARE(f.Statusbox->text(), QStringLiteral("Saved ") + dir.filePath(written));
      // suffix() takes what follows the last dot, so small.ged.xls is expected to be in xls
      // format.
      QCOMPARE(FormatOf(dir.filePath(written)), QFileInfo(written).suffix());
    }
    // The file with the bare name must keep its old text.
    if (existing == QStringLiteral("rep")) QCOMPARE(FormatOf(dir.filePath(existing)), QStringLiteral("unknown"));
    QFile in(ged);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), kSmall);
  }

  // The dialog itself never asks (the ending is not added yet), and it opens
  // on the filter that matches the proposed name.
  void saveDialogMatchesTheProposedName_data() {
    QTest::addColumn<QString>("proposed");
    // Counted from 0, as an index into nameFilters(), unlike the 1-based index in the scripted
    // saves.
    QTest::addColumn<int>("filter");
    QTest::newRow("xls") << "small.xls" << 0;
    QTest::newRow("xlsx") << "old-compare.xlsx" << 1;
    QTest::newRow("ods, letter case") << "r.ODS" << 2;
    // Without a known ending the first filter is selected.
    QTest::newRow("none") << "plain" << 0;
  }
  void saveDialogMatchesTheProposedName() {
    QFETCH(QString, proposed);
    QFETCH(int, filter);
    // Made without a parent, so no other object deletes the dialog; the pointer here does.
    std::unique_ptr<QFileDialog> d(
        MakeSaveDialog(nullptr, QStringLiteral("t"), kQtFilter, QDir::tempPath(), proposed));
    QVERIFY(d->testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(d->selectedNameFilter(), d->nameFilters().at(filter));
  }

  void linksAndTargets() {
    TWindow w;
    TMainForm& f = *w.Form;
    // The GEDCOM file lies in trees but the workbook goes one level up, so the two starting
    // folders checked below differ: first trees/, then the stored one.
    QDir(w.AppData.path()).mkpath(QStringLiteral("trees"));
    const QString ged = WriteFile(w.AppData, QStringLiteral("trees/small.ged"), kSmall);
    const QString target = w.AppData.filePath(QStringLiteral("links.xlsx"));
    // F9 missing: Abort, then Yes to saving.
    w.Dialogs.Answers = {TButton::Abort, TButton::Yes};
    w.Dialogs.SaveFiles.push_back({target, 2});
    w.Open(ged);
    QVERIFY2(w.Dialogs.Errors.isEmpty(), qPrintable(w.Dialogs.Errors.join('\n')));
    QCOMPARE(w.Dialogs.SaveAsked.size(), std::size_t(1));
    const auto& asked = w.Dialogs.SaveAsked[0];
    QCOMPARE(asked.Title, QStringLiteral("Save Links and Targets to Spreadsheet"));
    QCOMPARE(asked.Filter, kQtFilter);
    QCOMPARE(asked.InitialDir,
             w.AppData.path() + QStringLiteral("/trees/"));  // the GEDCOM file's folder
    QCOMPARE(asked.ProposedName, QStringLiteral("small.xls"));
    QCOMPARE(FormatOf(target), QStringLiteral("xlsx"));
    // The folder is kept under "links", a key apart from the "output" that File > SaveAs uses.
    QVERIFY(w.SettingsText().contains(QStringLiteral("\nlinks=") + w.AppData.path() +
                                      QStringLiteral("/\n")));
    QCOMPARE(f.Statusbox->text(), QStringLiteral("Link check stopped - found so far: 1 link without target"));
    QCOMPARE(TabTexts(f).size(), 5);
    const QStringList cells = ReadBack(target, QStringLiteral("xlsx"));
    if (!cells.isEmpty()) {
      QVERIFY(cells.contains(R"(["sheet", "Links"])"));
      QVERIFY2(cells.join('\n').contains(QStringLiteral("\"F9\"")), qPrintable(cells.join('\n')));
    }

    // The next run starts in the stored folder.
    w.Dialogs.Answers = {TButton::Abort, TButton::Yes};
    w.Open(ged);
    // The second run has no scripted file and its dialog is cancelled; what counts is that it
    // started in the stored folder and not in trees again.
    QCOMPARE(w.Dialogs.SaveAsked.back().InitialDir, w.AppData.path() + QLatin1Char('/'));
  }

  void linksNeverReplaceTheOpenFile() {
    TWindow w;
    TMainForm& f = *w.Form;
    const QString ged = WriteFile(w.AppData, QStringLiteral("small.ged"), kSmall);
    const QString link = w.AppData.filePath(QStringLiteral("links.xlsx"));
    // The link has a workbook ending, so its name is used as it stands and leads straight to the
    // open file.
    QVERIFY(QFile::link(ged, link));
    w.Dialogs.Answers = {TButton::Abort, TButton::Yes};
    w.Dialogs.Replace = {true};
    w.Dialogs.SaveFiles.push_back({link, 2});
    w.Open(ged);
    QCOMPARE(w.Dialogs.Errors.size(), 1);
    QVERIFY2(w.Dialogs.Errors[0].contains(QStringLiteral("is the GEDCOM file being read")),
             qPrintable(w.Dialogs.Errors[0]));
    // The first dialog got the refused name; the second follows the refusal and is cancelled, as
    // no scripted file remains.
    QCOMPARE(w.Dialogs.SaveAsked.size(), std::size_t(2));
    QFile in(ged);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), kSmall);
    // Saving nothing does not change how the run ends: the status is the same as after a
    // successful save.
    QCOMPARE(f.Statusbox->text(), QStringLiteral("Link check stopped - found so far: 1 link without target"));
  }

  void linksFailureStillEndsTheRun_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("unwritable") << false;
  }
  void linksFailureStillEndsTheRun() {
    QFETCH(bool, cancel);
    TWindow w;
    TMainForm& f = *w.Form;
    const QString ged = WriteFile(w.AppData, QStringLiteral("small.ged"), kSmall);
    const QString target = w.AppData.filePath(QStringLiteral("gone/links.xls"));
    w.Dialogs.Answers = {TButton::Abort, TButton::Yes};
    // When cancelling, the script stays empty. Otherwise the target lies in a folder that does not
    // exist, so the write fails.
    if (!cancel) w.Dialogs.SaveFiles.push_back({target, 1});
    w.Open(ged);
    // Cancelling is no error and shows none; the failed write is told exactly once.
    QCOMPARE(w.Dialogs.Errors.size(), cancel ? 0 : 1);
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(f.Statusbox->text(), QStringLiteral("Link check stopped - found so far: 1 link without target"));
    QCOMPARE(TabTexts(f).size(), 5);
    // Stopping the link check still leaves results that can be saved.
    QVERIFY(f.FileSaveAs->isEnabled());
    // A folder that took no file is not remembered.
    QVERIFY(!w.SettingsText().contains(QStringLiteral("links=")));
  }
};

// Supplies main() with the application object that the windows need. The .moc file has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(SaveAsTest)
#include "SaveAs_test.moc"
