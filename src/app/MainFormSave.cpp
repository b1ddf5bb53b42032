// Saving the results and the links workbooks.
#include <QLabel>

#include "MainForm.h"
#ifdef TAGMETRY_HAVE_EXPORT
#include "ExportWorkbooks.h"
#endif
#include "SaveTarget.h"
#include "Settings.h"
#include "WindowText.h"

namespace tagmetry {

#ifdef TAGMETRY_HAVE_EXPORT

void TMainForm::SaveLinksAndTargets(const TAnalysis& analysis, const std::string& gedPath) {
  // Reached from the link check inside the run. A failure is shown here, so
  // the run still ends with its tabs.
  try {
    const QString gedFolder = FromLocalPath(FolderOf(gedPath));
    const QString initial = StartFolder(kLinksKey, gedFolder);
    const auto target = ChooseSaveTarget(*FDialogs, QString::fromUtf8(SaveLinksTitle), initial,
                                         FromLocalPath(ProposedFileName(gedPath)), {gedPath});
    if (!target) return;
    WriteLinksWorkbook(target->Path, target->Format, analysis.TargetList(), analysis.LinkList(),
                       analysis.Text());
    // Only a folder that took a file is worth starting in next time.
    StoreStartFolder(kLinksKey, FromLocalPath(target->Path));
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
}

void TMainForm::FileSaveAsClick() {
  if (FAnalysis->SortedStats().empty()) return;
  try {
    // The workbook is complete before the dialog opens.
    TWorkbook book(FAnalysis->Text());
    BuildResultsWorkbook(book, FAnalysis->SortedStats(), &FAnalysis->Conformance());
    const QString initial = StartFolder(kOutputKey, FromLocalPath(DefaultStartFolder()));
    const auto target = ChooseSaveTarget(*FDialogs, QString::fromUtf8(SaveResultsTitle), initial,
                                         FromLocalPath(ProposedFileName(FGedPath)), {FGedPath});
    if (!target) return;
    book.SaveToFile(target->Path, target->Format);
    // Only a folder that took a file is worth starting in next time.
    StoreStartFolder(kOutputKey, FromLocalPath(target->Path));
    Statusbox->setText(QStringLiteral("Saved ") + ShownPath(target->Path));
    Statusbox->adjustSize();
  } catch (const std::exception& e) {
    FDialogs->ShowError(QString::fromLocal8Bit(e.what()));
  }
}
#else
void TMainForm::SaveLinksAndTargets(const TAnalysis& /*analysis*/,
                                    const std::string& /*gedPath*/) {
  FDialogs->ShowError(NoSpreadsheetsMessage());
}

void TMainForm::FileSaveAsClick() {
  FDialogs->ShowError(NoSpreadsheetsMessage());
}
#endif

}  // namespace tagmetry
