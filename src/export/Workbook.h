// An in-memory workbook: sheets of text, number and blank cells with bold,
// horizontal alignment, number formats and column widths, written to .xls,
// .xlsx or .ods. Texts are taken as the file's bytes and stored as clean
// UTF-8 that every format can carry.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TextDecoder.h"

namespace tagmetry {

// Values match the save dialog's filter index.
enum class TSaveFormat { Xls = 1, Xlsx = 2, Ods = 3 };

enum class THorzAlign : std::uint8_t { General, Left, Centre, Right };

class EExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bold, alignment and number format of a cell; the workbook keeps each
// combination once and cells refer to it by index (0 = default).
struct TCellStyle {
  bool Bold = false;
  THorzAlign Align = THorzAlign::General;
  std::string NumFormat;  // empty: the general format
  bool operator==(const TCellStyle&) const = default;
};

enum class TCellKind : std::uint8_t { Blank, Text, Number };

struct TCell {
  union {
    double Number;
    std::uint32_t Text;  // index in the sheet's texts
  };
  std::uint16_t Col = 0;
  std::uint16_t Style = 0;
  TCellKind Kind = TCellKind::Blank;
  TCell() : Number(0) {}
};

class TWorkbook;
namespace detail {
class TSheetNames;
}

class TSheet {
 public:
  TSheet(TWorkbook& book, std::string name) : FBook(book), FName(std::move(name)) {}
  virtual ~TSheet() = default;
  TSheet(const TSheet&) = delete;
  TSheet& operator=(const TSheet&) = delete;

  const std::string& Name() const { return FName; }

  // An empty text gives a blank cell. Writing keeps the cell's style.
  void WriteText(std::uint32_t row, std::uint16_t col, std::string_view bytes);
  void WriteNumber(std::uint32_t row, std::uint16_t col, double value);
  void WriteNumber(std::uint32_t row, std::uint16_t col, double value, std::string_view format);
  void SetColumnWidth(std::uint16_t col, double characters);
  void SetBold(std::uint32_t row, std::uint16_t col, bool bold = true);
  // Creates a blank cell when there is none.
  void SetAlignment(std::uint32_t row, std::uint16_t col, THorzAlign align);
  // Room for this many rows and text cells, when known beforehand.
  void Reserve(std::uint32_t rows, std::size_t texts) {
    FRows.reserve(rows);
    FTexts.reserve(texts);
  }
  // Index of the last row holding a cell; -1 for an empty sheet.
  std::int64_t LastUsedRow() const { return static_cast<std::int64_t>(FRows.size()) - 1; }

  // Reading back, for the writers.
  std::uint32_t RowCount() const { return static_cast<std::uint32_t>(FRows.size()); }
  const std::vector<TCell>& Row(std::uint32_t row) const { return FRows[row]; }
  const std::string& Text(const TCell& c) const { return FTexts[c.Text]; }
  // Custom widths in characters, indexed by column; 0 = default width.
  const std::vector<double>& ColumnWidths() const { return FWidths; }
  // The cell at (row, col), or nullptr.
  const TCell* Find(std::uint32_t row, std::uint16_t col) const;
  std::uint32_t ColumnCount() const;  // last used column + 1

 private:
  TCell& Cell(std::uint32_t row, std::uint16_t col);
  void Restyle(TCell& c, TCellStyle style);

  TWorkbook& FBook;
  std::string FName;
  std::vector<std::vector<TCell>> FRows;  // cells of a row sorted by column
  std::vector<std::string> FTexts;
  std::vector<double> FWidths;
};

class TWorkbook {
 public:
  // `text` reads the GEDCOM file's bytes given as cell texts and sheet names.
  explicit TWorkbook(TTextDecoder text = TTextDecoder());
  virtual ~TWorkbook();
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  // Appends a sheet. A name no format takes is mended (FitSheetName: cut to
  // 31 characters, characters a sheet name cannot hold replaced by "_"), and
  // a name equal to an earlier one without regard to case (full Unicode case
  // folding), or Excel's reserved "History", is made unique by a suffix
  // " (2)", " (3)", ..., cut to stay within 31 characters; Name() tells the
  // name given.
  TSheet& AddSheet(std::string_view name);
  const std::vector<std::unique_ptr<TSheet>>& Sheets() const { return FSheets; }

  const TTextDecoder& Text() const { return FText; }
  const std::vector<TCellStyle>& Styles() const { return FStyles; }
  std::uint16_t StyleIndex(const TCellStyle& style);

  // Checks sheet names and sizes against the format (EExportError, nothing
  // written), then writes a temporary file beside `fileName` and renames it
  // over `fileName`. On failure no file is left behind and an existing file
  // keeps its contents. A workbook without sheets is written with one empty
  // sheet "Sheet1", since no spreadsheet program opens a workbook without sheets.
  void SaveToFile(const std::string& fileName, TSaveFormat format) const;

 private:
  std::vector<std::unique_ptr<TSheet>> FSheets;
  std::vector<TCellStyle> FStyles;
  std::unique_ptr<detail::TSheetNames> FNames;
  TTextDecoder FText;
};

// Bytes made fit for any of the formats: read by `text`; characters XML
// cannot carry become U+FFFD; cut to 32,767 UTF-16 units, the most a cell holds.
std::string SpreadsheetText(std::string_view bytes, const TTextDecoder& text = TTextDecoder());

// "xls", "xlsx" or "ods".
const char* FormatExtension(TSaveFormat format);
// Largest number of rows a sheet of the format holds.
std::uint32_t MaxRows(TSaveFormat format);
// Throws EExportError when the format refuses the sheet name.
void CheckSheetName(std::string_view name, TSaveFormat format);

}  // namespace tagmetry
