/*
 * Turns a save dialog's answer into a path and format that may be written. ChooseSaveTarget loops
 * over the dialog: SaveTargetOf settles the ending first, then the result is checked against the
 * inputs and against what exists on disk. Nothing is written here; the caller does that with the
 * target returned.
 */
#include "SaveTarget.h"

#include <QFileInfo>
#include <QStringList>
#include <filesystem>

#ifdef TAGMETRY_HAVE_EXPORT
#include "Dialogs.h"
#include "ExportWorkbooks.h"
#include "InputTarget.h"
#endif
#include "WindowText.h"

namespace tagmetry {

QString QtSaveFilter(const char* filter) {
  // "text|pattern|text|pattern|": Qt wants the texts, each naming its patterns.
  const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
  QStringList entries;
  // Parts go in pairs. "A|*.a|B|*.b|" splits into five, the last one empty, and the loop stops
  // before it.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString entry = parts[i];
    if (!entry.contains(QLatin1Char('(')))
      entry += QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    entries.append(entry);
  }
  return entries.join(QStringLiteral(";;"));
}

#ifdef TAGMETRY_HAVE_EXPORT

TSaveTarget SaveTargetOf(const TSaveChoice& choice) {
  std::string path = LocalPath(choice.Path);
  if (auto typed = FormatOfFileName(path)) return {path, *typed};
  const TSaveFormat format = SaveFormats(choice.FilterIndex);
  // The ending is appended, not swapped: "tree.ged" with the .xls filter becomes "tree.ged.xls".
  path += '.';
  path += FormatExtension(format);
  return {path, format};
}

std::optional<TSaveTarget> ChooseSaveTarget(TDialogs& dialogs, const QString& title,
                                            const QString& initialDir, const QString& proposedName,
                                            const std::vector<std::string>& inputs) {
  const QString filter = QtSaveFilter(SaveFilter);
  QString folder = initialDir;
  QString proposed = proposedName;
  for (;;) {
    const TSaveChoice choice = dialogs.ChooseSaveFile(title, filter, folder, proposed);
    if (choice.Path.isEmpty()) return std::nullopt;
    TSaveTarget target = SaveTargetOf(choice);
    // Asked again, the dialog shows the name that would have been written.
    const QFileInfo shown(FromLocalPath(target.Path));
    folder = shown.absolutePath();
    proposed = shown.fileName();
    // Checked on the finished path, since an added ending can change which file is meant.
    if (const std::string why = RefuseInputTarget(target.Path, inputs); !why.empty()) {
      dialogs.ShowError(FromLocalPath(why));
      continue;
    }
    // A folder is not replaced: the writer tells why it cannot be written.
    std::error_code ec;
    // With an error code a failed lookup does not throw, and a path that is not there is returned
    // without a question.
    const auto status = std::filesystem::status(target.Path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status) &&
        !dialogs.ConfirmReplace(title, proposed))
      continue;
    return target;
  }
}

#endif

}  // namespace tagmetry
