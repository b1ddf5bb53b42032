/*
 * Answers dialog calls at once from queues filled beforehand, and notes each request before
 * looking at its queue, so a call is recorded even when no answer is left. An answer is used once
 * and taken from the front, so entries must stand in the order the questions will come.
 */
#include "ScriptedDialogs.h"

namespace tagmetry {

TButton TScriptedDialogs::Ask(const TQuestion& question) {
  Asked.push_back(question);
  if (!Answers.empty()) {
    const TButton b = Answers.front();
    Answers.pop_front();
    return b;
  }
  // A question that offers no button at all gives None.
  return question.Buttons.empty() ? TButton::None : question.Buttons.front();
}

QString TScriptedDialogs::ChooseOpenFile(const QString& title, const QString& filter,
                                         const QString& initialDir) {
  // The last field is the proposed name, which opening a file does not have.
  OpenAsked.push_back({title, filter, initialDir, QString()});
  if (OpenFiles.empty()) return QString();
  QString path = OpenFiles.front();
  OpenFiles.pop_front();
  return path;
}

TSaveChoice TScriptedDialogs::ChooseSaveFile(const QString& title, const QString& filter,
                                             const QString& initialDir,
                                             const QString& proposedName) {
  SaveAsked.push_back({title, filter, initialDir, proposedName});
  if (SaveFiles.empty()) return {};
  TSaveChoice c = SaveFiles.front();
  SaveFiles.pop_front();
  return c;
}

void TScriptedDialogs::ShowError(const QString& text) { Errors.append(text); }

bool TScriptedDialogs::ConfirmReplace(const QString& /*title*/, const QString& fileName) {
  ReplaceAsked.append(fileName);
  if (Replace.empty()) return false;
  const bool yes = Replace.front();
  Replace.pop_front();
  return yes;
}

}  // namespace tagmetry
