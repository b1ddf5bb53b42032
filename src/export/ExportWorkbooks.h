// The two workbooks the program saves: the results (one sheet per record
// type) and the links and targets side by side. The save dialogs live in the
// window; these functions need no GUI.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Conformance.h"
#include "Stats.h"
#include "Workbook.h"

namespace tagmetry {

// The save dialog's filter; its index (from 1) chooses the format.
inline constexpr const char* SaveFilter =
    "Microsoft Excel 97/2000/XP files (*.xls)|*.xls|Microsoft Excel 2007 files (*.xlsx)|*.xlsx|"
    "OpenOffice files (*.ods)|*.ods|";
inline constexpr const char* SaveResultsTitle = "Save results to Spreadsheet";
inline constexpr const char* SaveLinksTitle = "Save Links and Targets to Spreadsheet";

// Filter index 1, 2, 3 -> format; EExportError for any other index.
TSaveFormat SaveFormats(int filterIndex);

// "xls", "xlsx" or "ods" (a leading "." and letter case ignored) -> format.
std::optional<TSaveFormat> FormatFromName(std::string_view name);
// The format a file name's extension names, if any.
std::optional<TSaveFormat> FormatOfFileName(const std::string& fileName);

// The GEDCOM file's name without its folder, its extension replaced by
// ".xls" (appended when it has none).
std::string ProposedFileName(const std::string& gedPath);

// One sheet per record type in the order of `sortedStats`, none for TRLR.
// With a judged `conformance`, each sheet has Allowed and Status beside Occur
// and a last sheet "Conformance" holds the summary and the paths that break.
void BuildResultsWorkbook(TWorkbook& book, const std::vector<TStats*>& sortedStats,
                          const TConformance* conformance = nullptr);
// Headings, widths, the rows of one record type from row 2, alignments.
void WriteKindSheet(TSheet& sheet, const std::vector<TStats*>& sortedStats, std::string_view recordType,
                    const TConformance* conformance = nullptr);
// The summary sentence, then one row per path that not every program
// understands, breaks its allowed number or holds values of the wrong form,
// and the required paths no line has.
void WriteConformanceSheet(TSheet& sheet, const std::vector<TStats*>& sortedStats, const TConformance& conformance);
// Builds the results workbook and saves it (replacing an existing file);
// `text` reads the file's tags.
void WriteResultsWorkbook(const std::string& fileName, TSaveFormat format,
                          const std::vector<TStats*>& sortedStats, const TTextDecoder& text,
                          const TConformance* conformance = nullptr);

// The sheet "Links": targets and the links that name them side by side,
// links without a target under "No Target". A link names a target equal to it
// without regard to ASCII letter case, as the link check finds it; beside the
// target equal byte for byte when there is one. Both lists must be distinct
// and in PathCompare order.
void BuildLinksWorkbook(TWorkbook& book, const std::vector<std::string>& targets,
                        const std::vector<std::string>& links);
void WriteLinksWorkbook(const std::string& fileName, TSaveFormat format,
                        const std::vector<std::string>& targets, const std::vector<std::string>& links,
                        const TTextDecoder& text);

}  // namespace tagmetry
