/*
 * Turns the statistics of a GEDCOM file, and its links and targets, into spreadsheet workbooks,
 * and maps dialog choices and file names to save formats. The functions that take a file name
 * create a TWorkbook, have it filled in memory and save it last, so an exception during filling
 * leaves the output file untouched. Filling the results goes type by type, one sheet each, and
 * adds a conformance sheet when a judgement exists. The links sheet comes from merging two sorted
 * lists, which works only if both arrive in the order the header asks for. Row and column numbers
 * count from 0 throughout.
 */
#include "ExportWorkbooks.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "ByteText.h"
#include "ColumnText.h"
#include "ConformanceCells.h"
#include "ConformanceText.h"
#include "GridContents.h"

namespace tagmetry {

namespace {

// Heading, width and alignment of one sheet column; the width goes to SetColumnWidth as it stands.
struct TColumn {
  const char* Heading;
  double Width;
  THorzAlign Align;
};
// In the order of the grid's columns (ConformanceCells.h).
constexpr std::array<TColumn, kGridColumns> ResultColumns{{
    {"Tags", 15, THorzAlign::Left},
    {"Flag", 5, THorzAlign::Centre},
    {"Occur", 7, THorzAlign::Centre},
    {"Allowed", 8, THorzAlign::Centre},
    {"Status", 14, THorzAlign::Left},
    {"Count", 7, THorzAlign::Right},
    {"Size", 10, THorzAlign::Centre},
    {"Total", 10, THorzAlign::Right},
}};

// Accepts a null pointer, so callers can pass on an optional conformance without testing it first.
bool Judged(const TConformance* c) { return c && c->Judged(); }

}  // namespace

// The cases follow the order of the entries in SaveFilter, so a change to one needs the same
// change to the other. Index 0 or 4 throws rather than falling back to some format.
TSaveFormat SaveFormats(int filterIndex) {
  switch (filterIndex) {
    case 1: return TSaveFormat::Xls;
    case 2: return TSaveFormat::Xlsx;
    case 3: return TSaveFormat::Ods;
  }
  throw EExportError("Unknown file type " + std::to_string(filterIndex) + " chosen in the save dialog.");
}

// Drops one leading dot at most, so "xls" and ".XLS" both give Xls while "..xls" gives no format.
std::optional<TSaveFormat> FormatFromName(std::string_view name) {
  if (!name.empty() && name.front() == '.') name.remove_prefix(1);
  for (TSaveFormat f : {TSaveFormat::Xls, TSaveFormat::Xlsx, TSaveFormat::Ods})
    if (EqualNoCase(name, FormatExtension(f))) return f;
  return std::nullopt;
}

// Only the last extension counts: "tree.old.ods" gives Ods. A name that is nothing but ".xls" has
// no extension for std::filesystem and gives no format.
std::optional<TSaveFormat> FormatOfFileName(const std::string& fileName) {
  return FormatFromName(std::filesystem::path(fileName).extension().string());
}

// Only the last extension is replaced: "/data/smith.2.ged" becomes "smith.2.xls".
std::string ProposedFileName(const std::string& gedPath) {
  std::filesystem::path p(gedPath);
  p = p.filename();
  p.replace_extension(".xls");
  return p.string();
}

// The sheet column i shows the grid column columns[i]; the two differ as soon as the judgement
// columns are left out, so cells are written at i while headings, widths and contents are looked
// up by columns[i].
void WriteKindSheet(TSheet& sheet, const std::vector<TStats*>& sortedStats, std::string_view recordType,
                    const TConformance* conformance) {
  // Without a judgement the sheet keeps the statistics columns alone.
  std::vector<int> columns;
  // StatsColumnOf gives -1 for a judgement column. Leaving those out here is also what keeps case
  // -1 below from being reached with a null conformance.
  for (int c = 0; c < kGridColumns; ++c)
    if (Judged(conformance) || StatsColumnOf(c) >= 0) columns.push_back(c);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const auto c = static_cast<std::uint16_t>(i);
    sheet.WriteText(0, c, ResultColumns[static_cast<std::size_t>(columns[i])].Heading);
    sheet.SetColumnWidth(c, ResultColumns[static_cast<std::size_t>(columns[i])].Width);
    sheet.SetBold(0, c);
  }
  // Row 1 stays empty between the headings and the entries. The number 2 is tested again below to
  // recognise the first entry, so both must change together.
  std::uint32_t row = 2;
  for (const TStats* e : TabEntries(sortedStats, recordType)) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const auto c = static_cast<std::uint16_t>(i);
      switch (StatsColumnOf(columns[i])) {
        case -1: sheet.WriteText(row, c, ConformanceCell(conformance->Entry(e->Index), columns[i])); break;
        case 3: sheet.WriteNumber(row, c, static_cast<double>(e->Count)); break;
        // The record type's own entry shows the record size range unmarked.
        case 4: sheet.WriteText(row, c, ColumnText(*e, row == 2 ? 6 : 4)); break;
        case 5:
          // A total of 0 leaves the cell empty instead of showing a zero.
          if (e->TotalSize > 0) sheet.WriteNumber(row, c, static_cast<double>(e->TotalSize), "#,##0");
          break;
        default: sheet.WriteText(row, c, ColumnText(*e, StatsColumnOf(columns[i]))); break;
      }
    }
    ++row;
  }
  // Alignment is set after all rows are written, because the last used row is known only then; it
  // covers the headings in row 0 as well.
  const std::int64_t last = sheet.LastUsedRow();
  for (std::size_t i = 0; i < columns.size(); ++i)
    for (std::int64_t r = 0; r <= last; ++r)
      sheet.SetAlignment(static_cast<std::uint32_t>(r), static_cast<std::uint16_t>(i),
                         ResultColumns[static_cast<std::size_t>(columns[i])].Align);
}

// The summary stands in row 0, the headings in row 2 and the findings from row 3, first the
// entries that break something, then the required paths that are missing.
void WriteConformanceSheet(TSheet& sheet, const std::vector<TStats*>& sortedStats, const TConformance& conformance) {
  sheet.WriteText(0, 0, ConformanceSummary(conformance, SumConformance(conformance, sortedStats)));
  static constexpr TColumn kColumns[] = {
      {"Path", 30, THorzAlign::Left},        {"Flag", 5, THorzAlign::Centre},
      {"Status", 22, THorzAlign::Left},      {"Allowed", 8, THorzAlign::Centre},
      {"Too many", 9, THorzAlign::Right},    {"Too few", 9, THorzAlign::Right},
      {"Values checked", 9, THorzAlign::Right}, {"Bad values", 9, THorzAlign::Right},
      {"First bad value", 40, THorzAlign::Left}, {"Why", 60, THorzAlign::Left}};
  for (std::uint16_t c = 0; c < std::size(kColumns); ++c) {
    sheet.WriteText(2, c, kColumns[c].Heading);
    sheet.SetColumnWidth(c, kColumns[c].Width);
    sheet.SetBold(2, c);
  }
  std::uint32_t row = 3;
  // Captures row by reference, so each call writes to the row being filled at that moment. Zero
  // leaves the cell empty.
  const auto number = [&](std::uint16_t col, std::int64_t n) {
    if (n) sheet.WriteNumber(row, col, static_cast<double>(n));
  };
  for (const TStats* e : sortedStats) {
    const TEntryConformance& sums = conformance.Entry(e->Index);
    // An entry is left out when its worst status is understood, its counts hold and it has no bad
    // value; one failing test is enough to list it.
    if (!NotUnderstood(WorstStatus(sums)) && !sums.BreaksCount() && !sums.BadValues) continue;
    // "INDI.BIRT.DATE,V" becomes "INDI.BIRT.DATE". Without a comma rfind gives npos and the whole
    // path stays.
    sheet.WriteText(row, 0, e->Path().substr(0, e->Path().rfind(',')));  // the flag has a column
    sheet.WriteText(row, 1, std::string(1, e->Flag));
    sheet.WriteText(row, 2, StatusCellText(sums));
    sheet.WriteText(row, 3, AllowedText(sums));
    number(4, sums.TooMany);
    number(5, sums.TooFew);
    number(6, sums.ValuesChecked);
    number(7, sums.BadValues);
    // The list may be empty; front() is read only after that test.
    const std::vector<TBadValue>& bad = conformance.BadFirst(e->Index);
    if (!bad.empty())
      sheet.WriteText(row, 8, JoinText({"line ", std::to_string(bad.front().Line), ": ", bad.front().Value, ": ",
                                        bad.front().Why}));
    sheet.WriteText(row, 9, ConformanceTip(sums, conformance, e->Path()));
    ++row;
  }
  // These paths have no line in the file and so no statistics entry, which is why the flag and
  // allowed columns stay empty.
  for (const TMissingRequired& m : conformance.MissingRequired()) {
    sheet.WriteText(row, 0, m.Path);
    sheet.WriteText(row, 2, "missing");
    number(5, m.Parents);
    sheet.WriteText(row, 9, JoinText({IntWithCommas(m.Parents, 4), m.Parents == 1 ? " parent line lacks" : " parent lines lack",
                                      " it, though GEDCOM ", conformance.VersionName(), " requires it."}));
    ++row;
  }
  // Starts at the heading row, so the summary sentence in row 0 is not aligned like the Path
  // column.
  const std::int64_t last = sheet.LastUsedRow();
  for (std::uint16_t c = 0; c < std::size(kColumns); ++c)
    for (std::int64_t r = 2; r <= last; ++r) sheet.SetAlignment(static_cast<std::uint32_t>(r), c, kColumns[c].Align);
}

void BuildResultsWorkbook(TWorkbook& book, const std::vector<TStats*>& sortedStats, const TConformance* conformance) {
  for (const std::string& type : MakeTabNames(sortedStats)) {
    // The trailer record gets no sheet of its own.
    if (type == "TRLR") continue;
    // A type a sheet name cannot hold gets a name near it; its rows show it as written.
    WriteKindSheet(book.AddSheet(type), sortedStats, type, conformance);
  }
  if (Judged(conformance)) WriteConformanceSheet(book.AddSheet("Conformance"), sortedStats, *conformance);
}

void WriteResultsWorkbook(const std::string& fileName, TSaveFormat format,
                          const std::vector<TStats*>& sortedStats, const TTextDecoder& text,
                          const TConformance* conformance) {
  TWorkbook book(text);
  BuildResultsWorkbook(book, sortedStats, conformance);
  book.SaveToFile(fileName, format);
}

// Walks both lists together, one group of case-insensitively equal names at a time. Each group
// takes as many rows as the larger of its two sides.
void BuildLinksWorkbook(TWorkbook& book, const std::vector<std::string>& targets,
                        const std::vector<std::string>& links) {
  TSheet& sheet = book.AddSheet("Links");
  const std::size_t ids = targets.size() + links.size();
  // Upper bounds: every id takes at most one row below the heading row, and one cell besides the
  // three headings. Lists too long for an xlsx sheet skip the reservation.
  if (ids < MaxRows(TSaveFormat::Xlsx)) sheet.Reserve(static_cast<std::uint32_t>(ids + 1), ids + 3);
  const char* headings[] = {"Targets", "Links", "No Target"};
  for (std::uint16_t c = 0; c < 3; ++c) {
    sheet.WriteText(0, c, headings[c]);
    sheet.SetColumnWidth(c, 15);
    sheet.SetBold(0, c);
  }
  std::uint32_t row = 1;
  std::size_t t = 0, l = 0;
  while (t < targets.size() || l < links.size()) {
    // The next texts alike without regard to case, as the link check finds
    // its targets: a group of targets, of links, or of both.
    const std::string_view first =
        l == links.size() || (t < targets.size() && PathCompareNoCase(targets[t], links[l]) <= 0) ? targets[t]
                                                                                                 : links[l];
    // The name in first comes from one of the two lists, so at least one end moves past its start
    // and the outer loop advances. Equal names must be neighbours for the group to be complete.
    std::size_t tEnd = t, lEnd = l;
    while (tEnd < targets.size() && PathCompareNoCase(targets[tEnd], first) == 0) ++tEnd;
    while (lEnd < links.size() && PathCompareNoCase(links[lEnd], first) == 0) ++lEnd;
    if (tEnd == t) {
      for (; l < lEnd; ++l) sheet.WriteText(row++, 2, links[l]);
      continue;
    }
    // A link stands beside the target it equals byte for byte, else beside
    // the first target left; links beyond the targets get rows of their own.
    std::vector<std::string_view> beside(tEnd - t);
    // Links for which the group has no target left; beside holds one place per target, an empty
    // view meaning that it is free.
    std::vector<std::string_view> extra;
    // Exact matches are placed before any other link takes a place. With target "Ab" and links
    // "AB" and "Ab", "Ab" gets the place and "AB" becomes an extra; in a single pass "AB" would
    // have taken it.
    for (std::size_t k = l; k < lEnd; ++k) {
      const auto same = std::find(targets.begin() + static_cast<std::ptrdiff_t>(t),
                                  targets.begin() + static_cast<std::ptrdiff_t>(tEnd), links[k]);
      if (same != targets.begin() + static_cast<std::ptrdiff_t>(tEnd))
        beside[static_cast<std::size_t>(same - targets.begin()) - t] = links[k];
    }
    // Links placed by the first pass are recognised by their text, which relies on the links being
    // distinct.
    for (std::size_t k = l; k < lEnd; ++k) {
      if (std::find(beside.begin(), beside.end(), links[k]) != beside.end()) continue;
      const auto free = std::find_if(beside.begin(), beside.end(), [](std::string_view b) { return b.empty(); });
      if (free != beside.end())
        *free = links[k];
      else
        extra.push_back(links[k]);
    }
    for (std::size_t k = t; k < tEnd; ++k) {
      sheet.WriteText(row, 0, targets[k]);
      if (!beside[k - t].empty()) sheet.WriteText(row, 1, beside[k - t]);
      ++row;
    }
    for (std::string_view e : extra) sheet.WriteText(row++, 1, e);
    t = tEnd;
    l = lEnd;
  }
}

void WriteLinksWorkbook(const std::string& fileName, TSaveFormat format,
                        const std::vector<std::string>& targets, const std::vector<std::string>& links,
                        const TTextDecoder& text) {
  TWorkbook book(text);
  BuildLinksWorkbook(book, targets, links);
  book.SaveToFile(fileName, format);
}

}  // namespace tagmetry
