/*
 * Turns questions and file choices into modal Qt dialogs and their results back into the program's
 * own types. Each dialog is built by a Make function that does not run it, so it can be inspected
 * unexecuted; the TQtDialogs methods run it, read the result and delete it. Every such method
 * first puts a normal pointer over a busy one for as long as it is on the stack.
 */
#include "Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace tagmetry {

namespace {

QMessageBox::StandardButton ToQt(TButton b) {
  switch (b) {
    case TButton::OK:
      return QMessageBox::Ok;
    case TButton::Abort:
      return QMessageBox::Abort;
    case TButton::Ignore:
      return QMessageBox::Ignore;
    case TButton::Yes:
      return QMessageBox::Yes;
    case TButton::No:
      return QMessageBox::No;
    case TButton::IgnoreAll:
      return QMessageBox::YesToAll;  // no standard button of its own; captioned below
    case TButton::None:
      break;
  }
  return QMessageBox::NoButton;
}

// The inverse of ToQt: a button added to one switch must be added to the other, or its answer
// comes back as None.
TButton FromQt(int b) {
  switch (b) {
    case QMessageBox::Ok:
      return TButton::OK;
    case QMessageBox::Abort:
      return TButton::Abort;
    case QMessageBox::Ignore:
      return TButton::Ignore;
    case QMessageBox::Yes:
      return TButton::Yes;
    case QMessageBox::No:
      return TButton::No;
    case QMessageBox::YesToAll:
      return TButton::IgnoreAll;
    default:
      return TButton::None;
  }
}

// A dialog shown during a run gets the normal pointer, not the run's hourglass.
class TNormalCursor {
 public:
  // Qt keeps override cursors on a stack. The arrow is pushed only over an existing override, and
  // FActive remembers that, so the destructor pops exactly what was pushed and the run's own
  // cursor comes back.
  TNormalCursor() : FActive(QApplication::overrideCursor() != nullptr) {
    if (FActive) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~TNormalCursor() {
    if (FActive) QApplication::restoreOverrideCursor();
  }
  // A copy would pop the stack a second time and take away the run's cursor.
  TNormalCursor(const TNormalCursor&) = delete;
  TNormalCursor& operator=(const TNormalCursor&) = delete;

 private:
  bool FActive;
};

// True when `name` ends in one of the entry's patterns: "*.xls" in
// "Excel files (*.xls)", letter case ignored.
bool NameMatchesFilter(const QString& name, const QString& entry) {
  // The last parentheses count, so a description may hold some of its own. In "Excel files
  // (*.xls)" they stand at 12 and 18, and the 5 characters from 13 are "*.xls".
  const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
  const qsizetype close = entry.lastIndexOf(QLatin1Char(')'));
  if (open < 0 || close < open) return false;
  const QStringList patterns =
      entry.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Dropping the star leaves ".xls", which "TREE.XLS" ends in. A bare "*" has no ending to compare
  // and is passed over, so an entry for all files does not match every name.
  for (const QString& pattern : patterns)
    if (pattern.startsWith(QStringLiteral("*.")) &&
        name.endsWith(pattern.mid(1), Qt::CaseInsensitive))
      return true;
  return false;
}

}  // namespace

QMessageBox* MakeQuestionBox(const TQuestion& question, QWidget* owner) {
  const bool warning = question.Type == TDialogType::Warning;
  auto* box = new QMessageBox(owner);
  box->setIcon(warning ? QMessageBox::Warning : QMessageBox::Information);
  box->setWindowTitle(warning ? QStringLiteral("Warning") : QStringLiteral("Information"));
  // The CR between message and hint shows as a line break.
  QString text = QString::fromUtf8(question.Text());
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Without this Qt guesses the format, and a message holding something like markup could be shown
  // as rich text.
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  QMessageBox::StandardButtons buttons;
  for (TButton b : question.Buttons) buttons |= ToQt(b);
  // The buttons must exist before the loop below can find them by their standard value and before
  // one can be made the default.
  box->setStandardButtons(buttons);
  // Every button with a keyboard accelerator: Alt+A presses Abort.
  for (TButton b : question.Buttons) {
    if (QAbstractButton* button = box->button(ToQt(b))) {
      // Qt's own caption may already have an ampersand elsewhere; it is removed so that the one
      // put in front is the only accelerator mark.
      const QString caption = b == TButton::IgnoreAll ? QStringLiteral("Ignore All")
                                                      : button->text().remove(QLatin1Char('&'));
      button->setText(QLatin1Char('&') + caption);
    }
  }
  // A file that is no GEDCOM file (a workbook picked by mistake) is not
  // analysed unless Yes is chosen on purpose.
  if (question.Kind == TQuestionKind::NotGedcom)
    box->setDefaultButton(QMessageBox::No);
  else if (!question.Buttons.empty())
    box->setDefaultButton(ToQt(question.Buttons.front()));
  return box;
}

TButton TQtDialogs::Ask(const TQuestion& question) {
  // Declared first so that the arrow stays until the box has been closed and deleted.
  const TNormalCursor cursor;
  QMessageBox* box = MakeQuestionBox(question, FOwner);
  const int result = box->exec();
  // The owner would delete the box only at its own end, so without this each question asked would
  // leave a hidden box behind.
  delete box;
  return FromQt(result);
}

QFileDialog* MakeOpenDialog(QWidget* owner, const QString& title, const QString& filter,
                            const QString& initialDir) {
  auto* d = new QFileDialog(owner, title, initialDir, filter);
  d->setOption(QFileDialog::DontUseNativeDialog, true);
  d->setAcceptMode(QFileDialog::AcceptOpen);
  d->setFileMode(QFileDialog::ExistingFile);  // the path and the file must exist; one file
  return d;
}

QFileDialog* MakeSaveDialog(QWidget* owner, const QString& title, const QString& filter,
                            const QString& initialDir, const QString& proposedName) {
  auto* d = new QFileDialog(owner, title, initialDir, filter);
  d->setOption(QFileDialog::DontUseNativeDialog, true);
  d->setAcceptMode(QFileDialog::AcceptSave);
  // The name may be of a file that does not exist yet, unlike in the open dialog.
  d->setFileMode(QFileDialog::AnyFile);
  d->setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!proposedName.isEmpty()) d->selectFile(proposedName);
  // The first matching entry wins. When none matches, or no name is proposed, the dialog keeps the
  // filter it starts with.
  for (const QString& entry : d->nameFilters())
    if (NameMatchesFilter(proposedName, entry)) {
      d->selectNameFilter(entry);
      break;
    }
  return d;
}

QString TQtDialogs::ChooseOpenFile(const QString& title, const QString& filter,
                                   const QString& initialDir) {
  const TNormalCursor cursor;
  QFileDialog* d = MakeOpenDialog(FOwner, title, filter, initialDir);
  QString path;
  // On cancel the path stays empty, which is how callers tell that nothing was chosen.
  if (d->exec() == QDialog::Accepted && !d->selectedFiles().isEmpty())
    path = d->selectedFiles().constFirst();
  delete d;
  return path;
}

TSaveChoice TQtDialogs::ChooseSaveFile(const QString& title, const QString& filter,
                                       const QString& initialDir, const QString& proposedName) {
  const TNormalCursor cursor;
  QFileDialog* d = MakeSaveDialog(FOwner, title, filter, initialDir, proposedName);
  TSaveChoice choice;
  if (d->exec() == QDialog::Accepted && !d->selectedFiles().isEmpty()) {
    choice.Path = d->selectedFiles().constFirst();
    // indexOf counts from 0 and the choice from 1: the second entry gives 1 + 1 = 2. A filter not
    // in the list gives -1 + 1 = 0, the same as after a cancel.
    choice.FilterIndex = static_cast<int>(d->nameFilters().indexOf(d->selectedNameFilter())) + 1;
  }
  delete d;
  return choice;
}

void TQtDialogs::ShowError(const QString& text) {
  const TNormalCursor cursor;
  QMessageBox::critical(FOwner, QApplication::applicationDisplayName(), text);
}

// Only Yes gives true; No is the default button, so a hasty Enter keeps the existing file.
bool TQtDialogs::ConfirmReplace(const QString& title, const QString& fileName) {
  const TNormalCursor cursor;
  // The words and the default of the question the save dialog itself would ask.
  return QMessageBox::warning(FOwner, title,
                              fileName + QStringLiteral(" already exists.\nDo you want to replace it?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace tagmetry
