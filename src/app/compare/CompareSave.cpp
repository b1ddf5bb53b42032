// Save Comparison: the comparison workbook, in the format the name asks for.
#include <QFileInfo>
#include <QLabel>

#include "CompareWindow.h"
#include "Dialogs.h"
#include "MainForm.h"
#include "WindowText.h"
#ifdef TAGMETRY_HAVE_EXPORT
#include "CompareWorkbook.h"
#include "ExportWorkbooks.h"
#endif

namespace tagmetry {

#ifdef TAGMETRY_HAVE_EXPORT
void TCompareWindow::SaveClick() {
  const TComparison* cmp = Comparison();
  if (!cmp) return;
  try {
    const QFileInfo reference(FromLocalPath(cmp->Files()[0]->Path()));
    const QString proposed = reference.completeBaseName() + QStringLiteral("-compare.xlsx");
    const TSaveChoice choice = FDialogs.ChooseSaveFile(QString::fromUtf8(SaveComparisonTitle),
                                                       QtSaveFilter(SaveFilter), reference.absolutePath(), proposed);
    if (choice.Path.isEmpty()) return;
    // A name ending in a format's extension decides; any other gets the filter's.
    std::string path = LocalPath(choice.Path);
    TSaveFormat format;
    if (const auto named = FormatOfFileName(path)) {
      format = *named;
    } else {
      format = SaveFormats(choice.FilterIndex);
      path += std::string(".") + FormatExtension(format);
    }
    WriteCompareWorkbook(path, format, *cmp);
    Statusbox->setText(QStringLiteral("Saved ") + ShownPath(path));
  } catch (const std::exception& e) {
    FDialogs.ShowError(QString::fromLocal8Bit(e.what()));
  }
}
#else
void TCompareWindow::SaveClick() { FDialogs.ShowError(QStringLiteral("This build cannot write spreadsheets.")); }
#endif

}  // namespace tagmetry
