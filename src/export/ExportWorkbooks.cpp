#include "ExportWorkbooks.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "ByteText.h"
#include "ColumnText.h"
#include "GridContents.h"

namespace tagmetry {

namespace {

struct TColumn {
  const char* Heading;
  double Width;
  THorzAlign Align;
};
constexpr std::array<TColumn, 6> ResultColumns{{
    {"Tags", 15, THorzAlign::Left},
    {"Flag", 5, THorzAlign::Centre},
    {"Occur", 7, THorzAlign::Centre},
    {"Count", 7, THorzAlign::Right},
    {"Size", 10, THorzAlign::Centre},
    {"Total", 10, THorzAlign::Right},
}};

}  // namespace

TSaveFormat SaveFormats(int filterIndex) {
  switch (filterIndex) {
    case 1: return TSaveFormat::Xls;
    case 2: return TSaveFormat::Xlsx;
    case 3: return TSaveFormat::Ods;
  }
  throw EExportError("Unknown file type " + std::to_string(filterIndex) + " chosen in the save dialog.");
}

std::optional<TSaveFormat> FormatFromName(std::string_view name) {
  if (!name.empty() && name.front() == '.') name.remove_prefix(1);
  for (TSaveFormat f : {TSaveFormat::Xls, TSaveFormat::Xlsx, TSaveFormat::Ods})
    if (EqualNoCase(name, FormatExtension(f))) return f;
  return std::nullopt;
}

std::optional<TSaveFormat> FormatOfFileName(const std::string& fileName) {
  return FormatFromName(std::filesystem::path(fileName).extension().string());
}

std::string ProposedFileName(const std::string& gedPath) {
  std::filesystem::path p(gedPath);
  p = p.filename();
  p.replace_extension(".xls");
  return p.string();
}

void WriteKindSheet(TSheet& sheet, const std::vector<TStats*>& sortedStats, std::string_view recordType) {
  for (std::uint16_t c = 0; c < ResultColumns.size(); ++c) {
    sheet.WriteText(0, c, ResultColumns[c].Heading);
    sheet.SetColumnWidth(c, ResultColumns[c].Width);
    sheet.SetBold(0, c);
  }
  std::uint32_t row = 2;
  for (const TStats* e : TabEntries(sortedStats, recordType)) {
    sheet.WriteText(row, 0, ColumnText(*e, 0));
    sheet.WriteText(row, 1, ColumnText(*e, 1));
    sheet.WriteText(row, 2, ColumnText(*e, 2));
    sheet.WriteNumber(row, 3, static_cast<double>(e->Count));
    // The record type's own entry shows the record size range unmarked.
    sheet.WriteText(row, 4, ColumnText(*e, row == 2 ? 6 : 4));
    if (e->TotalSize > 0) sheet.WriteNumber(row, 5, static_cast<double>(e->TotalSize), "#,##0");
    ++row;
  }
  const std::int64_t last = sheet.LastUsedRow();
  for (std::uint16_t c = 0; c < ResultColumns.size(); ++c)
    for (std::int64_t r = 0; r <= last; ++r)
      sheet.SetAlignment(static_cast<std::uint32_t>(r), c, ResultColumns[c].Align);
}

void BuildResultsWorkbook(TWorkbook& book, const std::vector<TStats*>& sortedStats) {
  for (const std::string& type : MakeTabNames(sortedStats)) {
    if (type == "TRLR") continue;
    // A type a sheet name cannot hold gets a name near it; its rows show it as written.
    WriteKindSheet(book.AddSheet(type), sortedStats, type);
  }
}

void WriteResultsWorkbook(const std::string& fileName, TSaveFormat format,
                          const std::vector<TStats*>& sortedStats, const TTextDecoder& text) {
  TWorkbook book(text);
  BuildResultsWorkbook(book, sortedStats);
  book.SaveToFile(fileName, format);
}

void BuildLinksWorkbook(TWorkbook& book, const std::vector<std::string>& targets,
                        const std::vector<std::string>& links) {
  TSheet& sheet = book.AddSheet("Links");
  const std::size_t ids = targets.size() + links.size();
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
    std::vector<std::string_view> extra;
    for (std::size_t k = l; k < lEnd; ++k) {
      const auto same = std::find(targets.begin() + static_cast<std::ptrdiff_t>(t),
                                  targets.begin() + static_cast<std::ptrdiff_t>(tEnd), links[k]);
      if (same != targets.begin() + static_cast<std::ptrdiff_t>(tEnd))
        beside[static_cast<std::size_t>(same - targets.begin()) - t] = links[k];
    }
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
