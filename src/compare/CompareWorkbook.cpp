/*
 * Lays a finished comparison out as spreadsheet sheets. Each sheet writer takes an empty sheet and
 * the comparison, and keeps its own row counter as it works downwards. Wording comes from the text
 * helpers, so the writers decide only which cell a text or number goes in. Files are addressed by
 * their index in the comparison throughout, and that index also picks names, entries, statuses and
 * value classes. Headings and cells are placed by separate loops, so a column added to one has to
 * be added to the other.
 */
#include "CompareWorkbook.h"

#include "ColumnText.h"
#include "CompareTexts.h"
#include "RecordDiffTexts.h"
#include "RoundTripSummary.h"

namespace tagmetry {

namespace {

// A width of 0 leaves the column as it is, so a heading further down a sheet does not disturb a
// width set earlier.
void Heading(TSheet& sheet, std::uint32_t row, std::uint16_t col, const std::string& text, double width) {
  sheet.WriteText(row, col, text);
  sheet.SetBold(row, col);
  if (width > 0) sheet.SetColumnWidth(col, width);
}

// Cells hold doubles, which are exact for whole numbers up to 2^53; a larger count would be
// rounded.
void Number(TSheet& sheet, std::uint32_t row, std::uint16_t col, std::int64_t value) {
  sheet.WriteNumber(row, col, static_cast<double>(value));
}

void WriteSummarySheet(TSheet& sheet, const TComparison& cmp) {
  const std::vector<std::string> names = FileNames(cmp);
  sheet.SetColumnWidth(0, 100);
  std::uint32_t row = 0;
  // StatusFiles is empty when no file could be read. The reference index then equals the number of
  // files, and names[cmp.Reference()] would be out of range if this loop ran.
  for (std::size_t i : StatusFiles(cmp)) {
    // Leaves an empty row between two files' blocks, but none above the first.
    if (row) ++row;
    Heading(sheet, row++, 0, names[i] + " against " + names[cmp.Reference()], 0);
    for (const std::string& line : RoundTripSummary(cmp, i)) sheet.WriteText(row++, 0, line);
  }
}

void WriteFilesSheet(TSheet& sheet, const TComparison& cmp) {
  // Files side by side in columns: there may be more record types than a
  // sheet has columns.
  const std::vector<std::string> names = FileNames(cmp);
  sheet.SetColumnWidth(0, 20);
  // Column 0 holds the line names, so file i stands in column 1 + i, here and in the rows below.
  for (std::size_t i = 0; i < names.size(); ++i)
    Heading(sheet, 0, static_cast<std::uint16_t>(1 + i), names[i], 14);
  std::uint32_t row = 1;
  for (const TSummaryLine& line : SummaryLines(cmp)) {
    Heading(sheet, row, 0, line.Name, 0);
    for (std::size_t i = 0; i < line.Cells.size(); ++i) {
      const auto col = static_cast<std::uint16_t>(1 + i);
      // A numeric line holds 0 for a file that was not read. The cell stays blank so that it is
      // not taken for a real count; text lines are still written, because one of them gives the
      // reason.
      if (!cmp.Files()[i]->Readable() && line.Numeric) continue;
      if (line.Numeric)
        Number(sheet, row, col, line.Numbers[i]);
      else
        sheet.WriteText(row, col, line.Cells[i]);
    }
    ++row;
  }

  for (std::size_t i : StatusFiles(cmp)) {
    row += 1;
    sheet.WriteText(row, 0, "Record labels of " + names[i] + " against " + names[cmp.Reference()]);
    sheet.SetBold(row, 0);
    ++row;
    // StatusFiles lists unread files too. Such a file gets its reason in place of a table that
    // would have no rows.
    if (!cmp.Files()[i]->Readable()) {
      sheet.WriteText(row++, 0, "not read: " + cmp.Files()[i]->Error());
      continue;
    }
    const char* labelHeadings[] = {"Record type", "Kept", "Gone", "New", "Labels"};
    std::uint16_t col = 0;
    for (const char* h : labelHeadings) {
      Heading(sheet, row, col, h, 0);
      ++col;
    }
    ++row;
    for (const TLabelChange& l : cmp.Labels(i)) {
      sheet.WriteText(row, 0, l.RecordType);
      Number(sheet, row, 1, l.Kept);
      Number(sheet, row, 2, l.Gone);
      Number(sheet, row, 3, l.New);
      sheet.WriteText(row, 4, LabelListText(l));
      ++row;
    }
  }
}

// Per compared file: its records per type against the reference's, then
// every record with a difference.
void WriteRecordsSheet(TSheet& sheet, const TComparison& cmp) {
  const std::vector<std::string> names = FileNames(cmp);
  std::uint32_t row = 0;
  for (std::size_t i : StatusFiles(cmp)) {
    if (row) ++row;
    Heading(sheet, row++, 0, "Records of " + names[i] + " against " + names[cmp.Reference()], 0);
    if (!cmp.Files()[i]->Readable()) {
      sheet.WriteText(row++, 0, "not read: " + cmp.Files()[i]->Error());
      continue;
    }
    const char* headings[] = {"Record type", "Matched", "Relabelled", "Gone",    "New",
                              "Ambiguous",   "Lost",    "Gained",     "Changed", "Records"};
    const double widths[] = {14, 10, 10, 10, 10, 10, 10, 10, 10, 60};
    // These widths serve the list of records below as well, which shares the columns and passes 0
    // for its own headings.
    for (std::uint16_t c = 0; c < 10; ++c) Heading(sheet, row, c, headings[c], widths[c]);
    ++row;
    for (const TRecordMatch& m : cmp.Records(i)) {
      sheet.WriteText(row, 0, m.Type);
      std::uint16_t c = 1;
      // The order has to follow the headings from "Matched" to "Changed". The eight numbers fill
      // columns 1 to 8 and leave c at 9, the wide "Records" column.
      for (std::int64_t n : {m.Matched, m.Relabelled, m.Gone, m.New, m.Ambiguous, m.Lost, m.Gained, m.Changed})
        Number(sheet, row, c++, n);
      sheet.WriteText(row, c, RecordListsText(m));
      ++row;
    }
    // Every record with a difference: what it lost, changed and gained, with
    // the values; the kind last, to filter by.
    bool headed = false;
    EachRecordDiff(cmp, i, [&](const TRecordMatch& m, const TRecordDiff& d, const TDiffTexts& texts) {
      // The headings wait for the first difference, so a file without any gets no empty table.
      if (!headed) {
        ++row;
        const std::string listHeadings[] = {"Record type", "Label",   "Name",   "Label in " + names[i],
                                            "Lost",        "Changed", "Gained", "Kind"};
        for (std::uint16_t c = 0; c < 8; ++c) Heading(sheet, row, c, listHeadings[c], 0);
        ++row;
        headed = true;
      }
      sheet.WriteText(row, 0, m.Type);
      sheet.WriteText(row, 1, DiffLabel(cmp, d));
      sheet.WriteText(row, 2, DiffName(cmp, i, d));
      sheet.WriteText(row, 3, DiffPartner(cmp, i, d));
      std::uint16_t c = 4;
      // One cell per kind, in the order of the headings in columns 4 to 6. A kind the record does
      // not have gives an empty cell.
      for (const std::uint8_t kind : {kRecordLost, kRecordChanged, kRecordGained}) {
        std::string cell;
        for (std::size_t k = 0; k < d.Rows.size(); ++k)
          if (d.Rows[k].Kind == kind) cell += (cell.empty() ? "" : ", ") + RowChangeText(cmp, d, k, texts);
        sheet.WriteText(row, c++, cell);
      }
      sheet.WriteText(row, 7, DiffKindsText(d.Kinds));
      ++row;
    });
  }
}

void WriteTypeSheet(TSheet& sheet, const TComparison& cmp, const TCompareTab& tab) {
  Heading(sheet, 0, 0, "Tags", 20);
  Heading(sheet, 0, 1, "Flag", 5);
  const std::vector<std::string> headings = CompareHeadings(cmp);
  for (std::size_t h = 0; h < headings.size(); ++h)
    Heading(sheet, 0, static_cast<std::uint16_t>(2 + h), headings[h], 14);
  const std::vector<std::size_t> statusFiles = StatusFiles(cmp);
  const std::size_t n = cmp.Files().size();
  const std::vector<std::string> names = FileNames(cmp);
  // Then each file's value sizes, and each compared file's value classes.
  auto col = static_cast<std::uint16_t>(2 + headings.size());
  for (std::size_t i = 0; i < n; ++i)
    for (const char* what : {"Smallest ", "Largest ", "Total "}) Heading(sheet, 0, col++, what + names[i], 12);
  const char* classNames[] = {"Kept ", "Spacing ", "Case ", "Changed ", "Gone ", "New "};
  for (std::size_t i : statusFiles) {
    for (const char* what : classNames) Heading(sheet, 0, col++, what + names[i], 10);
    Heading(sheet, 0, col++, "Values " + names[i], 30);
  }
  // The "Tags" cell is filled from a different ColumnText column on the HEAD sheet than on the
  // others.
  const bool head = tab.Name == "HEAD";
  std::uint32_t row = 1;
  for (std::size_t r : tab.Rows) {
    const TCompareRow& c = cmp.Rows()[r];
    // Decoded with the text decoder of the file the shown entry comes from, since the files may
    // differ in character set.
    sheet.WriteText(row, 0, cmp.ShownText(c).Text(ColumnText(*c.Shown, head ? 7 : 0)));
    sheet.WriteText(row, 1, ColumnText(*c.Shown, 1));
    sheet.SetAlignment(row, 1, THorzAlign::Centre);
    for (std::size_t i = 0; i < n; ++i)
      if (c.Files[i]) Number(sheet, row, static_cast<std::uint16_t>(2 + i), c.Files[i]->Count);
    // The column follows the position s among the compared files, while the status is looked up by
    // file index; the two differ once the reference comes before the file. Relies on
    // CompareHeadings putting all n counts first.
    for (std::size_t s = 0; s < statusFiles.size(); ++s)
      sheet.WriteText(row, static_cast<std::uint16_t>(2 + n + s), StatusName(c.Statuses[statusFiles[s]]));
    // Back to the first size column for each row, as col was moved on by the headings and by the
    // row before.
    col = static_cast<std::uint16_t>(2 + headings.size());
    for (std::size_t i = 0; i < n; ++i) {
      if (const TStats* e = c.Files[i]) {
        Number(sheet, row, col, e->MinSize);
        Number(sheet, row, static_cast<std::uint16_t>(col + 1), e->MaxSize);
        Number(sheet, row, static_cast<std::uint16_t>(col + 2), e->TotalSize);
      }
      // Moves on even when the file lacks the entry, so its three cells stay blank and the next
      // file still lands under its own headings.
      col = static_cast<std::uint16_t>(col + 3);
    }
    for (std::size_t i : statusFiles) {
      const TValueClasses& v = c.Values[i];
      if (v.Compared) {
        std::uint16_t k = col;
        for (std::int64_t count : {v.Kept, v.Spacing, v.Case, v.Changed, v.Gone, v.New}) Number(sheet, row, k++, count);
        sheet.WriteText(row, k, ValueClassesText(v));
      }
      // Six counts and the examples make seven columns, skipped as a block when the values were
      // not compared.
      col = static_cast<std::uint16_t>(col + 7);
    }
    ++row;
  }
}

}  // namespace

// The three fixed sheets are added first, so they keep their plain names and a record type of the
// same name is the one that changes.
void BuildCompareWorkbook(TWorkbook& book, const TComparison& comparison) {
  WriteSummarySheet(book.AddSheet("Summary"), comparison);
  WriteFilesSheet(book.AddSheet("Files"), comparison);
  WriteRecordsSheet(book.AddSheet("Records"), comparison);
  // A record type named like the summary sheet gets a suffix from AddSheet.
  for (const TCompareTab& tab : comparison.Tabs()) WriteTypeSheet(book.AddSheet(comparison.TabText(tab).Text(tab.Name)), comparison, tab);
}

// The book is built completely before SaveToFile is called, so an exception while building comes
// before any saving starts.
void WriteCompareWorkbook(const std::string& fileName, TSaveFormat format, const TComparison& comparison) {
  TWorkbook book;
  BuildCompareWorkbook(book, comparison);
  book.SaveToFile(fileName, format);
}

}  // namespace tagmetry
