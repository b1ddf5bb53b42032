/*
 * Sets up a main window whose dialogs are answered by script, drives it with simulated mouse and
 * key events, and reads back what it shows. TWindow sets up its own settings folder, makes the
 * form and then links the dialogs to it, so that each question can record the form's state.
 * Opening a file queues the path, triggers the open command and runs the event loop until the run
 * ends. The free functions work on a form that is already shown.
 */
#include "AppTestSupport.h"

#include "GridView.h"
#include "RealFiles.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QtTest>

namespace tagmetry::test {

// Status and cursor are noted before OnAsk or the answer can change them. Both lists grow by one
// per question, so equal indexes belong to the same question. Form is null until the window is
// built; a question before that records an empty status.
TButton TRecordingDialogs::Ask(const TQuestion& q) {
  StatusAtAsk.append(Form ? Form->Statusbox->text() : QString());
  const QCursor* c = QApplication::overrideCursor();
  CursorAtAsk.append(c ? c->shape() : Qt::ArrowCursor);
  if (OnAsk) OnAsk();
  return TScriptedDialogs::Ask(q);
}

TWindow::TWindow() {
  // Has to be set before the form is made. It holds for the whole process, so a second TMainForm
  // made later in the same test gets this folder too.
  qputenv("APPDATA", AppData.path().toLocal8Bit());
  Form = std::make_unique<TMainForm>(&Dialogs, nullptr, QStringLiteral(TAGMETRY_HELP_QCH));
  Dialogs.Form = Form.get();
  Form->show();
  QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
}

void TWindow::Open(const QString& path) {
  StartOpen(path);
  WaitForRun();
}

void TWindow::StartOpen(const QString& path) {
  if (!path.isEmpty()) Dialogs.OpenFiles.push_back(path);
  Form->FileOpenClick();
}

void TWindow::WaitForRun() {
  // The run goes on on its worker thread; its end arrives through the event loop.
  QVERIFY(QTest::qWaitFor([this] { return !Form->Running(); }, 300000));
}

QString TWindow::SettingsText() const {
  QFile f(QFile::decodeName(Form->IniPath().c_str()));
  // The marker tells a file that can't be opened from an empty one.
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
  return QString::fromUtf8(f.readAll());
}

const QByteArray kSmallTree =
    "0 HEAD\n1 SOUR x\n"
    "0 @I1@ INDI\n1 NAME A /B/\n1 FAMS @F1@\n1 BIRT\n2 DATE 1900\n"
    "0 @I2@ INDI\n1 NAME Cc /Dd/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n"
    "0 TRLR\n";

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(content);
  return path;
}

QStringList Row(const TMainForm& form, int row) {
  QStringList cells;
  for (int c = 0; c < form.ResultGrid->columnCount(); ++c) cells.append(form.ResultGrid->Text(row, c));
  return cells;
}

QStringList TabTexts(const TMainForm& form) {
  QStringList texts;
  for (int i = 0; i < form.RecTabs->count(); ++i) texts.append(form.RecTabs->tabText(i));
  return texts;
}

void SelectTab(TMainForm& form, const QString& text) {
  for (int i = 0; i < form.RecTabs->count(); ++i) {
    if (form.RecTabs->tabText(i) != text) continue;
    const QRect r = form.RecTabs->tabRect(i);
    if (!form.RecTabs->rect().contains(r.center())) {
      // Beyond the visible strip: the keyboard reaches it the same way a user would.
      form.RecTabs->setFocus();
      // One key press per pass, towards tab i. An index that stays put ends the loop, which would
      // otherwise never finish.
      while (form.RecTabs->currentIndex() != i) {
        const int before = form.RecTabs->currentIndex();
        QTest::keyClick(form.RecTabs, before < i ? Qt::Key_Right : Qt::Key_Left);
        if (form.RecTabs->currentIndex() == before) return;  // refused
      }
      return;
    }
    QTest::mouseClick(form.RecTabs, Qt::LeftButton, {}, r.center());
    return;
  }
  QFAIL(qPrintable(QStringLiteral("no tab ") + text));
}

void ClickRow(TMainForm& form, int row) {
  const QModelIndex item = form.ResultGrid->model()->index(row, 0);
  QVERIFY(item.isValid());
  QApplication::processEvents();  // the grid lays out new rows when events run
  // A row scrolled out of sight has its rectangle outside the viewport, where the click would miss
  // it.
  form.ResultGrid->scrollTo(item);
  const QRect r = form.ResultGrid->visualRect(item);
  QTest::mouseClick(form.ResultGrid->viewport(), Qt::LeftButton, {}, r.center());
}

QString RealFile(const char* name) {
  return QString::fromStdString(tagmetry::test::RealGedcomFile(name).string());
}

QStringList RealFiles() {
  QStringList files;
  for (const auto& path : tagmetry::test::RealGedcomFiles()) files << QString::fromStdString(path.string());
  return files;
}

QString MissingRealFileText(const char* name) {
  return QString::fromStdString(tagmetry::test::MissingRealFile(name));
}

}  // namespace tagmetry::test
