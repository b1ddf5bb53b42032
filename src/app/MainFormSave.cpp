// Saving the results and the links workbooks.
#include <QLabel>
#include <QStringList>
#include <utility>

#include "MainForm.h"
#ifdef TAGMETRY_HAVE_EXPORT
#include "ExportWorkbooks.h"
#endif
#include "Settings.h"
#include "WindowText.h"

namespace tagmetry {

QString QtSaveFilter(const char* filter) {
  // "text|pattern|text|pattern|": Qt wants the texts, each naming its patterns.
  const QStringList parts = QString::fromUtf8(filter).split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString entry = parts[i];
    if (!entry.contains(QLatin1Char('(')))
      entry += QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    entries.append(entry);
  }
  return entries.join(QStringLiteral(";;"));
}

#ifdef TAGMETRY_HAVE_EXPORT

namespace {

// The file and format a save dialog's answer means: a name ending in .xls,
// .xlsx or .ods decides the format whatever filter was selected; any other
// name gets the selected filter's extension.
std::pair<std::string, TSaveFormat> SaveTarget(const TSaveChoice& choice) {
  std::string path = LocalPath(choice.Path);
  if (auto typed = FormatOfFileName(path)) return {path, *typed};
  const TSaveFormat format = SaveFormats(choice.FilterIndex);
  path += '.';
  path += FormatExtension(format);
  return {path, format};
}

}  // namespace

void TMainForm::SaveLinksAndTargets(const TAnalysis& analysis, const std::string& gedPath) {
  // Reached from the link check inside the run. A failure is shown here, so
  // the run still ends with its tabs.
  try {
    const QString gedFolder = FromLocalPath(FolderOf(gedPath));
    const QString initial = StartFolder(kLinksKey, gedFolder);
    const TSaveChoice choice =
        FDialogs->ChooseSaveFile(QString::fromUtf8(SaveLinksTitle), QtSaveFilter(SaveFilter),
                                 initial, FromLocalPath(ProposedFileName(gedPath)));
    if (choice.Path.isEmpty()) return;
    const auto [path, format] = SaveTarget(choice);
    WriteLinksWorkbook(path, format, analysis.TargetList(), analysis.LinkList(), analysis.Text());
    // Only a folder that took a file is worth starting in next time.
    StoreStartFolder(kLinksKey, choice.Path);
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
}

void TMainForm::FileSaveAsClick() {
  if (FAnalysis->SortedStats().empty()) return;
  try {
    // The workbook is complete before the dialog opens.
    TWorkbook book(FAnalysis->Text());
    BuildResultsWorkbook(book, FAnalysis->SortedStats());
    const QString initial = StartFolder(kOutputKey, FromLocalPath(DefaultStartFolder()));
    const TSaveChoice choice =
        FDialogs->ChooseSaveFile(QString::fromUtf8(SaveResultsTitle), QtSaveFilter(SaveFilter),
                                 initial, FromLocalPath(ProposedFileName(FGedPath)));
    if (choice.Path.isEmpty()) return;
    const auto [path, format] = SaveTarget(choice);
    book.SaveToFile(path, format);
    // Only a folder that took a file is worth starting in next time.
    StoreStartFolder(kOutputKey, choice.Path);
    Statusbox->setText(QStringLiteral("Saved ") + ShownPath(path));
    Statusbox->adjustSize();
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
}
#else
void TMainForm::SaveLinksAndTargets(const TAnalysis& /*analysis*/,
                                    const std::string& /*gedPath*/) {
  FDialogs->ShowError(QStringLiteral("This build cannot write spreadsheets."));
}

void TMainForm::FileSaveAsClick() {
  FDialogs->ShowError(QStringLiteral("This build cannot write spreadsheets."));
}
#endif

}  // namespace tagmetry
