/*
 * Holds sheets in memory and passes them to one of three format writers on saving. Incoming bytes
 * become UTF-8 in their sheet's text list; a cell stores an index into that list and another into
 * the style list shared by the whole workbook. Rows stay sorted by column, which lookup, insertion
 * and the column count rely on. Saving checks the format, names and sizes first, lets a writer
 * fill a temporary file, and commits it last.
 */
#include "Workbook.h"

#include <algorithm>
#include <cmath>

#include "AtomicFile.h"
#include "ByteText.h"
#include "ColumnText.h"
#include "SheetNames.h"
#include "Writers.h"

namespace tagmetry {

namespace {

constexpr std::size_t MaxCellUnits = 32767;

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// "Cannot write "<file>": <reason>".
[[noreturn]] void ThrowWriteError(const std::string& file, const std::string& reason) {
  throw EExportError("Cannot write \"" + file + "\": " + reason);
}

}  // namespace

namespace detail {

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    // The lead byte gives the top bits and each continuation byte adds six more. For C3 89, n is 1
    // and c starts as 3; then 3 << 6 | 9 gives 0xC9, "É".
    char32_t c = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
    if (n > 0 && i + static_cast<std::size_t>(n) >= s.size()) {
      out += 0xFFFD;  // cut sequence; cannot happen for valid input
      break;
    }
    for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += c;
    i += static_cast<std::size_t>(n) + 1;
  }
  return out;
}

bool XmlAllowed(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The padding is added once per column, not per character: ten characters give 10.7109375 *
// 0.08815, about 0.944 inches.
double OdsColumnInches(double characters) { return (characters + 0.7109375) * 0.08815; }

}  // namespace detail

std::string SpreadsheetText(std::string_view bytes, const TTextDecoder& text) {
  // Plain ASCII text, as nearly all tags and identifiers are, stands as it is.
  if (bytes.size() <= MaxCellUnits &&
      std::all_of(bytes.begin(), bytes.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // CR is left out because it has to become LF below. Each byte accepted here is one UTF-16
        // unit, so the byte count serves as the length check.
        return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n';
      }))
    return std::string(bytes);
  const std::string utf8 = text.Text(bytes);
  std::string out;
  out.reserve(utf8.size());
  std::size_t units = 0;
  const std::u32string chars = detail::DecodeUtf8(utf8);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    // A line break in a cell is LF; CR LF and CR alone become one.
    if (c == '\r') {
      if (i + 1 < chars.size() && chars[i + 1] == '\n') continue;
      c = '\n';
    }
    if (!detail::XmlAllowed(c)) c = 0xFFFD;
    units += c >= 0x10000 ? 2 : 1;
    // Counted before appending, so a character is kept whole or dropped: at 32,766 units a
    // two-unit character would reach 32,768 and ends the text.
    if (units > MaxCellUnits) break;
    AppendUtf8(out, c);
  }
  return out;
}

const char* FormatExtension(TSaveFormat format) {
  switch (format) {
    case TSaveFormat::Xls: return "xls";
    case TSaveFormat::Xlsx: return "xlsx";
    case TSaveFormat::Ods: return "ods";
  }
  return "?";
}

std::uint32_t MaxRows(TSaveFormat format) {
  return format == TSaveFormat::Xls ? 65536u : 1048576u;
}

namespace {
std::uint32_t MaxColumns(TSaveFormat format) { return format == TSaveFormat::Xls ? 256 : 16384; }
}  // namespace

namespace {
// Rules all three formats share; checked as soon as a sheet is added.
void CheckCommonSheetName(std::string_view name) {
  if (name.find_first_not_of(' ') == std::string_view::npos)
    throw EExportError("A sheet name must not be empty.");
  for (char32_t c : detail::DecodeUtf8(name))
    if (detail::IsControlInSheetName(c))
      throw EExportError("Sheet name " + Quoted(SpreadsheetText(name)) +
                         " contains a control character, which sheet names must not hold.");
  for (char c : detail::SheetNameRefuses)
    if (name.find(c) != std::string_view::npos)
      throw EExportError("Sheet name " + Quoted(name) + " contains \"" + std::string(1, c) +
                         "\", which spreadsheet files do not allow in sheet names.");
  // front and back need a non-empty name, which the first check has ensured.
  if (name.front() == '\'' || name.back() == '\'')
    throw EExportError("Sheet name " + Quoted(name) +
                       " begins or ends with an apostrophe, which spreadsheet files do not allow.");
}
}  // namespace

void CheckSheetName(std::string_view name, TSaveFormat format) {
  CheckCommonSheetName(name);
  // .ods has only the common rules; the length limit and the reserved name concern .xls and .xlsx.
  if (format != TSaveFormat::Ods) {
    const std::string what = std::string(".") + FormatExtension(format) + " files";
    std::size_t units = 0;
    for (char32_t c : detail::DecodeUtf8(name)) units += c >= 0x10000 ? 2 : 1;
    if (units > 31)
      throw EExportError("Sheet name " + Quoted(name) + " is longer than 31 characters, the most " +
                         what + " allow.");
    if (EqualNoCase(name, "History"))
      throw EExportError("Sheet name \"History\" is reserved in " + what + ".");
  }
}

// --- TSheet ---

TCell& TSheet::Cell(std::uint32_t row, std::uint16_t col) {
  // Rows skipped over are created empty, so a first write to row 5 makes six rows. The reference
  // returned lasts only until another cell is inserted in the same row, which may move its cells.
  if (row >= FRows.size()) FRows.resize(static_cast<std::size_t>(row) + 1);
  auto& cells = FRows[row];
  if (cells.capacity() == 0) cells.reserve(2);
  auto it = std::lower_bound(cells.begin(), cells.end(), col,
                             [](const TCell& c, std::uint16_t k) { return c.Col < k; });
  if (it != cells.end() && it->Col == col) return *it;
  TCell c;
  c.Col = col;
  // Inserting at the lower bound keeps the row sorted even when columns are written out of order.
  return *cells.insert(it, c);
}

const TCell* TSheet::Find(std::uint32_t row, std::uint16_t col) const {
  if (row >= FRows.size()) return nullptr;
  const auto& cells = FRows[row];
  auto it = std::lower_bound(cells.begin(), cells.end(), col,
                             [](const TCell& c, std::uint16_t k) { return c.Col < k; });
  return it != cells.end() && it->Col == col ? &*it : nullptr;
}

std::uint32_t TSheet::ColumnCount() const {
  // A width set to the right of the last cell counts as a used column too. Rows are sorted, so the
  // last cell of each has its highest column.
  auto n = static_cast<std::uint32_t>(FWidths.size());
  for (const auto& r : FRows)
    if (!r.empty()) n = std::max<std::uint32_t>(n, r.back().Col + 1u);
  return n;
}

void TSheet::Restyle(TCell& c, TCellStyle style) { c.Style = FBook.StyleIndex(style); }

void TSheet::WriteText(std::uint32_t row, std::uint16_t col, std::string_view bytes) {
  std::string text = SpreadsheetText(bytes, FBook.Text());
  TCell& c = Cell(row, col);
  if (text.empty()) {
    c.Kind = TCellKind::Blank;
    return;
  }
  c.Kind = TCellKind::Text;
  // Texts are only appended: overwriting a cell gives it a new index and leaves the old text in
  // place, so the indexes held by other cells stay right.
  c.Text = static_cast<std::uint32_t>(FTexts.size());
  FTexts.push_back(std::move(text));
}

namespace {
void CheckFinite(double value) {
  if (!std::isfinite(value)) throw EExportError("A spreadsheet cell cannot hold an infinite or undefined number.");
}
}  // namespace

void TSheet::WriteNumber(std::uint32_t row, std::uint16_t col, double value) {
  // Checked before Cell, which would otherwise leave a new blank cell behind a refused value.
  CheckFinite(value);
  TCell& c = Cell(row, col);
  c.Kind = TCellKind::Number;
  c.Number = value;
}

void TSheet::WriteNumber(std::uint32_t row, std::uint16_t col, double value, std::string_view format) {
  CheckFinite(value);
  TCell& c = Cell(row, col);
  c.Kind = TCellKind::Number;
  c.Number = value;
  // Work on a copy, since other cells may share this style entry; Restyle then finds or adds the
  // changed combination.
  TCellStyle s = FBook.Styles()[c.Style];
  // "General" is stored as an empty format so that it compares equal to the default and adds no
  // second style.
  s.NumFormat = std::string(format == "General" ? std::string_view() : format);
  Restyle(c, std::move(s));
}

void TSheet::SetColumnWidth(std::uint16_t col, double characters) {
  if (col >= FWidths.size()) FWidths.resize(static_cast<std::size_t>(col) + 1, 0.0);
  // A negative width becomes 0, which means the default width. With this order of arguments NaN
  // ends up as 0 as well.
  FWidths[col] = std::max(0.0, std::min(characters, 255.0));
}

void TSheet::SetBold(std::uint32_t row, std::uint16_t col, bool bold) {
  TCell& c = Cell(row, col);
  TCellStyle s = FBook.Styles()[c.Style];
  s.Bold = bold;
  Restyle(c, std::move(s));
}

void TSheet::SetAlignment(std::uint32_t row, std::uint16_t col, THorzAlign align) {
  TCell& c = Cell(row, col);
  TCellStyle s = FBook.Styles()[c.Style];
  s.Align = align;
  Restyle(c, std::move(s));
}

// --- TWorkbook ---

TWorkbook::TWorkbook(TTextDecoder text)
    : FNames(std::make_unique<detail::TSheetNames>()), FText(text) {
  // Index 0 must be the default style, because a new TCell starts with Style 0.
  FStyles.emplace_back();
}
TWorkbook::~TWorkbook() = default;

std::uint16_t TWorkbook::StyleIndex(const TCellStyle& style) {
  for (std::size_t i = 0; i < FStyles.size(); ++i)
    if (FStyles[i] == style) return static_cast<std::uint16_t>(i);
  // The limit also keeps each index within the 16 bits of TCell::Style. A style already in the
  // list is still found once the limit is reached.
  if (FStyles.size() >= 4000) throw EExportError("Too many different cell styles in one workbook.");
  FStyles.push_back(style);
  return static_cast<std::uint16_t>(FStyles.size() - 1);
}

TSheet& TWorkbook::AddSheet(std::string_view bytes) {
  // Claiming comes after fitting because fitting can make different names equal: "a/b" and "a_b"
  // both become "a_b", and the second gets "a_b (2)". Sheets are held by pointer, so references
  // returned earlier stay valid as FSheets grows.
  FSheets.push_back(std::make_unique<TSheet>(*this, FNames->Claim(detail::FitSheetName(FText.Text(bytes)))));
  return *FSheets.back();
}

void TWorkbook::SaveToFile(const std::string& fileName, TSaveFormat format) const {
  // An enum can hold a value outside its enumerators, for which FormatExtension would give "?" and
  // the switch below would write nothing.
  if (format != TSaveFormat::Xls && format != TSaveFormat::Xlsx && format != TSaveFormat::Ods)
    throw EExportError("Unknown spreadsheet format.");
  const std::string ext = FormatExtension(format);
  if (format == TSaveFormat::Xlsx && FSheets.size() > detail::MaxXlsxSheets)
    throw EExportError("The workbook has " + IntWithCommas(static_cast<std::int64_t>(FSheets.size()), 0) +
                       " sheets, more than the " + IntWithCommas(detail::MaxXlsxSheets, 0) +
                       " an .xlsx file holds. Save it as .ods instead.");
  // All sheets are checked before the temporary file is made, so a workbook too large for the
  // format fails without touching the disk.
  for (const auto& s : FSheets) {
    CheckSheetName(s->Name(), format);
    if (s->RowCount() > MaxRows(format))
      throw EExportError("Sheet " + Quoted(s->Name()) + " has " + IntWithCommas(s->RowCount()) +
                         " rows, more than the " + IntWithCommas(MaxRows(format)) + " rows an ." + ext +
                         " file holds. " +
                         (format == TSaveFormat::Xls ? "Save it as .xlsx or .ods instead."
                                                     : "No format offered here holds more rows."));
    if (s->ColumnCount() > MaxColumns(format))
      throw EExportError("Sheet " + Quoted(s->Name()) + " has more columns than an ." + ext +
                         " file holds.");
  }
  try {
    TAtomicFile file(fileName);
    switch (format) {
      case TSaveFormat::Xlsx:
        detail::WriteXlsx(*this, file.TempPath());
        break;
      case TSaveFormat::Xls:
        // ReleaseFd hands the open descriptor to the writer, which takes it over; WriteXlsx gets
        // only the path.
        detail::WriteXls(*this, file.TempPath(), file.ReleaseFd());
        break;
      case TSaveFormat::Ods:
        detail::WriteOds(*this, file.TempPath(), file.ReleaseFd());
        break;
    }
    // Reached only when the writer returned normally; an exception skips the commit.
    file.Commit();
  } catch (const detail::EWriteFailure& e) {
    // The message names the file the caller asked for, not the temporary one.
    ThrowWriteError(fileName, e.what());
  } catch (const EFileWriteError& e) {
    ThrowWriteError(fileName, e.what());
  } catch (const std::bad_alloc&) {
    ThrowWriteError(fileName, "not enough memory");
  }
}

}  // namespace tagmetry
