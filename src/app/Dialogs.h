// Every modal question and file dialog of the window goes through TDialogs, so
// tests and the screenshot program can script them.
#pragma once

#include <QString>
#include <QStringList>

#include "Questions.h"

class QFileDialog;
class QMessageBox;
class QWidget;

namespace tagmetry {

struct TSaveChoice {
  QString Path;         // empty: the dialog was cancelled
  int FilterIndex = 0;  // 1 for the first entry of the filter, 2 for the next, ...
};

class TDialogs : public TQuestions {
 public:
  // Message dialog of the question's type with exactly its buttons; the text is
  // the message and the hint on lines of their own.
  TButton Ask(const TQuestion& question) override = 0;
  // An existing file, or an empty string when cancelled. Filter: Qt syntax,
  // "GEDCOM files (*.ged)".
  virtual QString ChooseOpenFile(const QString& title, const QString& filter,
                                 const QString& initialDir) = 0;
  // Filter entries separated by ";;".
  virtual TSaveChoice ChooseSaveFile(const QString& title, const QString& filter,
                                     const QString& initialDir, const QString& proposedName) = 0;
  // An error that ended a command; the window goes on.
  virtual void ShowError(const QString& text) = 0;
  // Asked before a save replaces the existing file `fileName` (no folder);
  // `title` is the save dialog's. True to replace.
  virtual bool ConfirmReplace(const QString& title, const QString& fileName) = 0;
};

// The dialogs the user sees.
class TQtDialogs : public TDialogs {
 public:
  explicit TQtDialogs(QWidget* owner) : FOwner(owner) {}
  TButton Ask(const TQuestion& question) override;
  QString ChooseOpenFile(const QString& title, const QString& filter,
                         const QString& initialDir) override;
  TSaveChoice ChooseSaveFile(const QString& title, const QString& filter, const QString& initialDir,
                             const QString& proposedName) override;
  void ShowError(const QString& text) override;
  bool ConfirmReplace(const QString& title, const QString& fileName) override;

 private:
  QWidget* FOwner;
};

// The message box Ask shows, not yet executed.
QMessageBox* MakeQuestionBox(const TQuestion& question, QWidget* owner);
// The open dialog ChooseOpenFile shows, not yet executed. Qt's own dialog, whose
// name filter ignores letter case, so *.ged lists .GED files too.
QFileDialog* MakeOpenDialog(QWidget* owner, const QString& title, const QString& filter,
                            const QString& initialDir);
// The save dialog ChooseSaveFile shows, not yet executed: the filter that
// matches the proposed name's ending is selected, and it never asks about an
// existing file itself (the caller asks once the ending is added).
QFileDialog* MakeSaveDialog(QWidget* owner, const QString& title, const QString& filter,
                            const QString& initialDir, const QString& proposedName);

}  // namespace tagmetry
