// The comparison as a workbook: a sheet "Summary" with what each file did to
// the reference, a sheet "Files" with the files side by side and their record
// labels, then one sheet per record type with every row.
#pragma once

#include <string>

#include "Comparison.h"
#include "Workbook.h"

namespace tagmetry {

inline constexpr const char* SaveComparisonTitle = "Save Comparison to Spreadsheet";

void BuildCompareWorkbook(TWorkbook& book, const TComparison& comparison);
// Builds the workbook and saves it; EExportError when it cannot be written.
void WriteCompareWorkbook(const std::string& fileName, TSaveFormat format,
                          const TComparison& comparison);

}  // namespace tagmetry
