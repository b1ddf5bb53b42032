// The three file writers behind TWorkbook::SaveToFile. Each gets a checked
// workbook and the open temporary file; it writes everything or throws.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "Workbook.h"

namespace tagmetry::detail {

// A failure inside a writer; SaveToFile reports it with the target's name.
class EWriteFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
[[noreturn]] inline void Fail(const std::string& reason) { throw EWriteFailure(reason); }

// Name used for the one empty sheet of a workbook that has none.
inline constexpr const char* EmptyWorkbookSheet = "Sheet1";

// Sheets of an .xlsx file: one zip member each, besides nine of the
// workbook's own, and a zip file holds 65,534 members without its 64-bit
// extensions, which the .xlsx library cannot write for the count of members.
inline constexpr std::int64_t MaxXlsxSheets = 65534 - 9;

void WriteXlsx(const TWorkbook& book, const std::string& path);
// Take over `fd`, which is open on `path`.
void WriteXls(const TWorkbook& book, const std::string& path, int fd);
void WriteOds(const TWorkbook& book, const std::string& path, int fd);

// Code points of a valid UTF-8 text.
std::u32string DecodeUtf8(std::string_view s);
// A character XML 1.0 can carry, as every format writes its texts in XML or
// reads them back so.
bool XmlAllowed(char32_t c);
// Width of a column of `characters` digits in inches, as OpenOffice and
// LibreOffice measure characters (their default 10-point font, with the same
// padding Excel adds), so a column looks alike from .xls, .xlsx and .ods there.
double OdsColumnInches(double characters);

}  // namespace tagmetry::detail
