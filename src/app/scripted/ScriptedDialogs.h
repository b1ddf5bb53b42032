// Dialogs that answer from a script and note what was asked: for the
// tests, the benchmarks and the screenshot programs, never the program.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "Dialogs.h"

namespace tagmetry {

// Answers and file choices from a script, with a record of what was asked.
class TScriptedDialogs : public TDialogs {
 public:
  struct TFileAsk {
    QString Title, Filter, InitialDir, ProposedName;
  };

  std::deque<TButton> Answers;        // when empty: the first button offered
  std::deque<QString> OpenFiles;      // when empty: cancel
  std::deque<TSaveChoice> SaveFiles;  // when empty: cancel
  std::deque<bool> Replace;           // when empty: No

  std::vector<TQuestion> Asked;
  std::vector<TFileAsk> OpenAsked;
  std::vector<TFileAsk> SaveAsked;
  QStringList Errors;
  QStringList ReplaceAsked;  // the file names asked about

  TButton Ask(const TQuestion& question) override;
  QString ChooseOpenFile(const QString& title, const QString& filter,
                         const QString& initialDir) override;
  TSaveChoice ChooseSaveFile(const QString& title, const QString& filter, const QString& initialDir,
                             const QString& proposedName) override;
  void ShowError(const QString& text) override;
  bool ConfirmReplace(const QString& title, const QString& fileName) override;
};

}  // namespace tagmetry
