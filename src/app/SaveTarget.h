// Where a workbook of the window goes: the save dialog's answer made into the
// file really written, refused when it is one of the GEDCOM files the workbook
// comes from, and asked about when it exists. Every save of the window
// (results, links and targets, comparison) chooses its file here.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#ifdef TAGMETRY_HAVE_EXPORT
#include "Workbook.h"
#endif

namespace tagmetry {

// The save dialogs' filter ("text|pattern|..." as the workbooks define it) in
// Qt's form: "text (pattern);;text (pattern)".
QString QtSaveFilter(const char* filter);

#ifdef TAGMETRY_HAVE_EXPORT
class TDialogs;
struct TSaveChoice;

struct TSaveTarget {
  std::string Path;  // the file to write, its ending added
  TSaveFormat Format = TSaveFormat::Xls;
};

// The file and format a save dialog's answer means: a name ending in .xls,
// .xlsx or .ods decides the format whatever filter was selected; any other
// name gets the selected filter's ending.
TSaveTarget SaveTargetOf(const TSaveChoice& choice);

// Shows the save dialog until its answer may be written: a file that is one of
// `inputs` (by any name) is refused with the reason, an existing one is
// written only when the user agrees to replace it, and either way the dialog
// comes back. Nullopt when the dialog is cancelled.
std::optional<TSaveTarget> ChooseSaveTarget(TDialogs& dialogs, const QString& title,
                                            const QString& initialDir, const QString& proposedName,
                                            const std::vector<std::string>& inputs);
#endif

}  // namespace tagmetry
