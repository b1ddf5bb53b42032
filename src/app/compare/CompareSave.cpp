// Save Comparison: the comparison workbook, in the format the name asks for.
#include <QFileInfo>
#include <QLabel>

#include "CompareWindow.h"
#include "Dialogs.h"
#include "SaveTarget.h"
#include "WindowMessages.h"
#include "WindowText.h"
#ifdef TAGMETRY_HAVE_EXPORT
#include "CompareWorkbook.h"
#endif

namespace tagmetry {

#ifdef TAGMETRY_HAVE_EXPORT
void TCompareWindow::SaveClick() {
  const TComparison* cmp = Comparison();
  if (!cmp) return;
  try {
    std::vector<std::string> inputs;
    for (const auto& file : cmp->Files()) inputs.push_back(file->Path());
    const QFileInfo reference(FromLocalPath(inputs.front()));
    // The first file names the proposal: tree.ged gives tree-compare.xlsx. Just the last suffix is
    // dropped, so a.b.ged gives a.b-compare.xlsx.
    const QString proposed = reference.completeBaseName() + QStringLiteral("-compare.xlsx");
    const auto target = ChooseSaveTarget(FDialogs, QString::fromUtf8(SaveComparisonTitle),
                                         reference.absolutePath(), proposed, inputs);
    // No target means nothing is written and the status line stays as it was; a failure, by
    // contrast, throws and ends in the error box below.
    if (!target) return;
    WriteCompareWorkbook(target->Path, target->Format, *cmp);
    Statusbox->setText(QStringLiteral("Saved ") + ShownPath(target->Path));
  } catch (const std::exception& e) {
    FDialogs.ShowError(QString::fromLocal8Bit(e.what()));
  }
}
#else
// Built without the export code, the button still answers, with a message in place of a file.
void TCompareWindow::SaveClick() { FDialogs.ShowError(NoSpreadsheetsMessage()); }
#endif

}  // namespace tagmetry
