// Saving the results and the links workbooks.
#include <QStringList>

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
    WriteLinksWorkbook(LocalPath(choice.Path), SaveFormats(choice.FilterIndex),
                       analysis.TargetList(), analysis.LinkList());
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
    TWorkbook book;
    BuildResultsWorkbook(book, FAnalysis->SortedStats());
    const QString initial = StartFolder(kOutputKey, FromLocalPath(DefaultStartFolder()));
    const TSaveChoice choice =
        FDialogs->ChooseSaveFile(QString::fromUtf8(SaveResultsTitle), QtSaveFilter(SaveFilter),
                                 initial, FromLocalPath(ProposedFileName(FGedPath)));
    if (choice.Path.isEmpty()) return;
    // The format follows the chosen filter, never the file name's extension.
    book.SaveToFile(LocalPath(choice.Path), SaveFormats(choice.FilterIndex));
    // Only a folder that took a file is worth starting in next time.
    StoreStartFolder(kOutputKey, choice.Path);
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
