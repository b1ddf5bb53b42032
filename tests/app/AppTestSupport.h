// Helpers for the window tests: a window with scripted dialogs, small GEDCOM
// files, grid reading and clicks.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "ScriptedDialogs.h"
#include "MainForm.h"

namespace tagmetry::test {

// Scripted dialogs that also note the status text at each question.
class TRecordingDialogs : public TScriptedDialogs {
 public:
  TMainForm* Form = nullptr;
  QStringList StatusAtAsk;
  QList<Qt::CursorShape> CursorAtAsk;  // Qt::ArrowCursor when no override is set
  std::function<void()> OnAsk;         // run on the GUI thread before each answer
  TButton Ask(const TQuestion& q) override;
};

// A shown main window with scripted dialogs; settings in a fresh folder.
struct TWindow {
  QTemporaryDir AppData;
  TRecordingDialogs Dialogs;
  std::unique_ptr<TMainForm> Form;
  TWindow();
  // Open with the given file chosen (or the dialog cancelled for ""), and
  // wait for the run to end.
  void Open(const QString& path);
  // Open without waiting: the run goes on.
  void StartOpen(const QString& path);
  void WaitForRun();
  QString SettingsText() const;
};

// A small file of two people and a family, with a value, a link and a line
// without a value under each person.
extern const QByteArray kSmallTree;

// Writes `content` as `name` in `dir`; returns the path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content);
// Cell texts of one grid row ("" for a cell without item).
QStringList Row(const TMainForm& form, int row);
QStringList TabTexts(const TMainForm& form);
void SelectTab(TMainForm& form, const QString& text);  // by clicking it
void ClickRow(TMainForm& form, int row);
// A real file by name (see RealFiles.h), or empty.
QString RealFile(const char* name);
QStringList RealFiles();
QString MissingRealFileText(const char* name);

}  // namespace tagmetry::test
