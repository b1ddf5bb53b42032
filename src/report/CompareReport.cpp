#include "CompareReport.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "ColumnText.h"
#include "CompareTexts.h"
#include "Comparison.h"
#include "Report.h"
#ifdef TAGMETRY_HAVE_EXPORT
#include "CompareWorkbook.h"
#include "ExportWorkbooks.h"
#include "InputTarget.h"
#endif

namespace tagmetry {

std::string CompareUsage() {
  return R"(
Usage: tagmetry-report --compare [--all] [--json] [--export FILE] OLD.ged NEW.ged [MORE.ged ...]

Compares the statistics of two or more files: what a re-export lost or gained.
The first file is the reference; every entry (tag path and flag, letter case
ignored) gets a status against it: gone, new, fewer or more (lines), resized
(same lines, other value sizes), same. The files are read at the same time.

Output (default): "== Files" (bytes, lines, character set, warnings and
records per record type, a column per file), "== Warnings" (the first of each
kind per file), "== Labels" (record labels of the last file against the first:
kept, gone, new, or "labels renumbered"), then per record type "== TYPE" with
a header line and the rows that differ (all rows with --all): Tags, Flag, the
Count of each file (empty where a file lacks the entry), and the status (one
status per file against the first when more than two files are given).

  --all          show the rows that are the same too
  --json         one JSON document: files, entries (all of them), labels
  --export FILE  also write the comparison workbook (.xls, .xlsx or .ods)

Questions are not asked: level gaps are omitted, duplicate labels and links
without a target are counted and listed. A file that cannot be read is named
with the reason on standard error and the others are compared.

Exit status of --compare: 0 every file has the same entries with the same
counts and sizes as the first, 1 something differs, 2 trouble (a file could
not be read, a workbook could not be written, wrong usage).
)";
}

bool CheckCompareArgs(const std::vector<std::string>& args, TReportOptions& o, std::string& error) {
  if (o.Help) return true;
  if (!o.Compare) {
    error = "--all needs --compare";
    return false;
  }
  for (const std::string& a : args) {
    if (a == "--") break;
    for (const char* refused : {"--values", "--links", "--on-gap", "--on-duplicate"})
      if (a == refused) {
        error = std::string(refused) + " cannot be used with --compare";
        return false;
      }
  }
  if (o.Files.size() < 2) {
    error = "--compare needs two files or more";
    return false;
  }
  if (o.ExportFile.empty()) return true;
#ifdef TAGMETRY_HAVE_EXPORT
  if (o.Format.empty() && !FormatOfFileName(o.ExportFile)) {
    error = "cannot tell the format of \"" + o.ExportFile + "\" from its extension: use --format";
    return false;
  }
  error = RefuseInputTarget(o.ExportFile, o.Files);
  return error.empty();
#else
  error = "this build has no spreadsheet export";
  return false;
#endif
}

namespace {

void Line(std::string& out, const std::vector<std::string>& cells) {
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (c) out += '\t';
    out += CellText(cells[c]);
  }
  out += '\n';
}

std::string Number(const TStats* e) { return e ? std::to_string(e->Count) : std::string(); }

void JsonKey(std::string& out, const char* key) {
  out += '"';
  out += key;
  out += "\":";
}

void JsonNumber(std::string& out, const char* key, std::int64_t value) {
  JsonKey(out, key);
  out += std::to_string(value);
}

}  // namespace

std::string CompareText(const TComparison& cmp, bool all) {
  std::string out;
  const std::vector<std::string> names = FileNames(cmp);
  const auto& files = cmp.Files();

  out += "== Files\n";
  std::vector<std::string> cells{"File"};
  cells.insert(cells.end(), names.begin(), names.end());
  Line(out, cells);
  for (const TSummaryLine& line : SummaryLines(cmp)) {
    cells.assign(1, line.Name);
    cells.insert(cells.end(), line.Cells.begin(), line.Cells.end());
    Line(out, cells);
  }

  out += "== Warnings\n";
  for (std::size_t i = 0; i < files.size(); ++i)
    for (const TWarningList* w : {&files[i]->LevelGaps(), &files[i]->DuplicateLabels(), &files[i]->MissingTargets()}) {
      for (const std::string& m : w->First) Line(out, {names[i], m});
      if (w->Count > static_cast<std::int64_t>(w->First.size()))
        Line(out, {names[i], "and " + std::to_string(w->Count - static_cast<std::int64_t>(w->First.size())) + " more"});
    }

  out += "== Labels\n";
  if (!cmp.Labels().empty()) {
    Line(out, {"Type", "Kept", "Gone", "New", "Labels"});
    for (const TLabelChange& l : cmp.Labels())
      Line(out, {l.RecordType, std::to_string(l.Kept), std::to_string(l.Gone), std::to_string(l.New),
                 LabelListText(l)});
  }

  std::vector<std::string> header{"Tags", "Flag"};
  for (const std::string& h : CompareHeadings(cmp)) header.push_back(h);
  const std::vector<std::size_t> statusFiles = StatusFiles(cmp);
  bool shown = false;
  for (const TCompareTab& tab : cmp.Tabs()) {
    bool headed = false;
    for (std::size_t r : tab.Rows) {
      const TCompareRow& row = cmp.Rows()[r];
      if (!all && !row.Differs()) continue;
      if (!headed) {
        out += "== " + CellText(cmp.TabText(tab).Text(tab.Name)) + "\n";
        Line(out, header);
        headed = shown = true;
      }
      const TTextDecoder& text = cmp.ShownText(row);
      cells = {text.Text(ColumnText(*row.Shown, tab.Name == "HEAD" ? 7 : 0)), ColumnText(*row.Shown, 1)};
      for (const TStats* e : row.Files) cells.push_back(Number(e));
      for (std::size_t i : statusFiles) cells.emplace_back(StatusName(row.Statuses[i]));
      Line(out, cells);
    }
  }
  if (!shown && !all) out += "== Entries\nNo entry differs from the first file.\n";
  return out;
}

std::string CompareJson(const TComparison& cmp) {
  const auto& files = cmp.Files();
  std::string out = "{\"files\":[";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const TComparedFile& f = *files[i];
    out += i ? ",\n{" : "\n{";
    JsonKey(out, "name");
    Json(out, f.Path());
    out += ',';
    JsonKey(out, "error");
    if (!f.Readable()) {
      Json(out, f.Error());
      out += '}';
      continue;
    }
    out += "null,";
    JsonNumber(out, "bytes", f.Bytes());
    out += ',';
    JsonNumber(out, "lines", f.Lines());
    out += ',';
    JsonKey(out, "encoding");
    Json(out, f.Encoding());
    out += ",\"records\":{";
    for (std::size_t t = 0; t < cmp.Tabs().size(); ++t) {
      if (t) out += ',';
      Json(out, cmp.TabText(cmp.Tabs()[t]).Text(cmp.Tabs()[t].Name));
      out += ':' + std::to_string(f.Records(cmp.Tabs()[t].Name));
    }
    out += "},";
    JsonNumber(out, "levelGaps", f.LevelGaps().Count);
    out += ',';
    JsonNumber(out, "duplicateLabels", f.DuplicateLabels().Count);
    out += ',';
    JsonNumber(out, "missingTargets", f.MissingTargets().Count);
    out += ",\"warnings\":{\"levelGaps\":";
    JsonList(out, f.LevelGaps().First);
    out += ",\"duplicateLabels\":";
    JsonList(out, f.DuplicateLabels().First);
    out += ",\"missingTargets\":";
    JsonList(out, f.MissingTargets().First);
    out += "}}";
  }
  out += "],\n\"entries\":[";
  const bool statusEach = files.size() > 2;
  for (std::size_t r = 0; r < cmp.Rows().size(); ++r) {
    const TCompareRow& row = cmp.Rows()[r];
    const TStats& e = *row.Shown;
    out += r ? ",\n{" : "\n{";
    const TTextDecoder& text = cmp.ShownText(row);
    JsonKey(out, "path");
    Json(out, text.Text(e.Path()));
    out += ',';
    JsonNumber(out, "level", e.Level);
    out += ',';
    JsonKey(out, "tag");
    Json(out, text.Text(e.Tag()));
    out += ',';
    JsonKey(out, "flag");
    Json(out, std::string(1, e.Flag));
    out += ',';
    JsonKey(out, "status");
    Json(out, StatusName(row.Status));
    out += ",\"files\":[";
    for (std::size_t i = 0; i < row.Files.size(); ++i) {
      if (i) out += ',';
      const TStats* f = row.Files[i];
      if (!f) {
        out += "null";
        continue;
      }
      out += '{';
      JsonNumber(out, "count", f->Count);
      out += ',';
      JsonNumber(out, "minSize", f->MinSize);
      out += ',';
      JsonNumber(out, "maxSize", f->MaxSize);
      out += ',';
      JsonNumber(out, "totalSize", f->TotalSize);
      out += ',';
      JsonNumber(out, "minOccur", f->MinOccur);
      out += ',';
      JsonNumber(out, "maxOccur", f->MaxOccur);
      if (statusEach) {
        out += ',';
        JsonKey(out, "status");
        Json(out, StatusName(row.Statuses[i]));
      }
      out += '}';
    }
    out += "]}";
  }
  out += "],\n\"labels\":{";
  for (std::size_t t = 0; t < cmp.Labels().size(); ++t) {
    const TLabelChange& l = cmp.Labels()[t];
    out += t ? ",\n" : "\n";
    Json(out, l.RecordType);
    out += ":{";
    JsonNumber(out, "kept", l.Kept);
    out += ',';
    JsonNumber(out, "gone", l.Gone);
    out += ',';
    JsonNumber(out, "new", l.New);
    out += ",\"goneFirst\":";
    JsonList(out, l.GoneFirst);
    out += ",\"newFirst\":";
    JsonList(out, l.NewFirst);
    out += ",\"renumbered\":";
    out += l.Renumbered ? "true" : "false";
    out += '}';
  }
  out += "}}\n";
  return out;
}

int RunCompare(const TReportOptions& options, std::ostream& out, std::ostream& err,
               bool progressTerminal) {
  try {
    TComparison cmp(options.Files);
    cmp.Run(*MakeTerminalProgress(err, progressTerminal));
    for (const auto& f : cmp.Files())
      if (!f->Readable()) err << "tagmetry-report: " << f->Path() << ": " << f->Error() << '\n';
#ifdef TAGMETRY_HAVE_EXPORT
    if (!options.ExportFile.empty()) {
      // Checked by CheckCompareArgs.
      const auto format = options.Format.empty() ? FormatOfFileName(options.ExportFile)
                                                 : FormatFromName(options.Format);
      WriteCompareWorkbook(options.ExportFile, format.value_or(TSaveFormat::Xls), cmp);
    }
#endif
    errno = 0;
    out << (options.Json ? CompareJson(cmp) : CompareText(cmp, options.All));
    if (!out.flush()) {
      const int e = errno;
      err << "tagmetry-report: cannot write to standard output" << (e ? ": " : "") << (e ? std::strerror(e) : "")
          << '\n';
      return kCompareTrouble;
    }
    if (!cmp.AllRead()) return kCompareTrouble;
    return cmp.Same() ? kCompareSame : kCompareDiffers;
  } catch (const std::bad_alloc&) {
    err << "tagmetry-report: out of memory\n";
  } catch (const std::exception& e) {
    err << "tagmetry-report: " << e.what() << '\n';
  }
  return kCompareTrouble;
}

}  // namespace tagmetry
