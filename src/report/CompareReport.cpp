/*
 * Turns a finished comparison of several files into tab-separated text or one JSON document, and
 * runs the whole --compare command. CheckCompareArgs settles wrong usage first; RunCompare then
 * reads and compares the files, names the unreadable ones, writes the workbook if asked and last
 * the report, and picks the exit status. Both writers collect output in one string that WriteOn
 * hands to the stream and empties once it is long, so no code may count on earlier text still
 * being there. The Json helpers append to that string and differ in whether they write their own
 * leading comma.
 */
#include "CompareReport.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <ostream>
#include <utility>

#include "ColumnText.h"
#include "CompareTexts.h"
#include "Comparison.h"
#include "DifferenceRows.h"
#include "FileNameText.h"
#include "FlagChanges.h"
#include "RecordDiffTexts.h"
#include "Report.h"
#include "RoundTripSummary.h"
#include "ValueMoves.h"
#ifdef TAGMETRY_HAVE_EXPORT
#include "CompareWorkbook.h"
#include "ExportWorkbooks.h"
#include "InputTarget.h"
#endif

namespace tagmetry {

std::string CompareUsage() {
  // A raw string: line breaks and quotes appear as typed, and the text opens with an empty line
  // because the first break follows the parenthesis directly. The section names and exit codes
  // told here are written out again in the code below, so a change there needs one here.
  return R"(
Usage: tagmetry-report --compare [--all] [--json] [--export FILE] [--strict] OLD.ged NEW.ged [MORE.ged ...]

Compares the statistics of two or more files: what a re-export lost or gained.
The first file is the reference; every entry (tag path and flag, letter case
ignored) gets a status against it: gone, new, fewer or more (lines), resized
(same lines, other value sizes), same. The files are read at the same time.

Output (default): "== Summary" (what each file did to the first: real losses
first, with how many records lost them (lost entirely, lost in part, values
gone, flag changed), then changes (values changed, spacing, case), then what
was kept elsewhere (moved), then what was added (a line written into every
record of a type is one line), records, character set; a first file that
could not be read names the file the others were compared with),
"== Files" (why a
file could not be read, bytes, lines as written and with their CONT and CONC
lines joined, character set, warnings and records per record type, a column
per file), "== Warnings" (the first of each kind per file), "== Labels"
(record labels against the first: kept, gone, new, or "labels renumbered"),
"== Records" (records paired by content: matched, relabelled, gone, new,
ambiguous; of the paired, those that lost, gained and changed something; then
every record that differs: paired records that lost, changed or gained
something, with what and the values (old -> new), and records gone, new or
ambiguous), "== Values" (per entry
the values kept, differing only in spacing or case, changed, gone and new,
with examples; links kept when they point to the same records), then per record type "== TYPE"
with a header line and the rows that differ, each under its unchanged parent
rows (all rows with --all): Tags, Flag, the Count of each file (empty where a
file lacks the entry), the status ("not read" for a file that could not be
read) and, where a status is resized, each file's value sizes. With more than
two files every file after the first has its own blocks and status column.

  --all          show the rows that are the same too
  --json         one JSON document: files (each with its summary and labels),
                 entries (all of them, every file with its own object, status,
                 value classes and where values moved), records (per file
                 after the first: per record type every record that differs,
                 with what and the values)
  --export FILE  also write the comparison workbook (.xls, .xlsx or .ods)
  --strict       a file that does not begin with a GEDCOM header (0 HEAD)
                 cannot be read (exit 2) instead of being compared

Questions are not asked: level gaps are omitted, duplicate labels and links
without a target are counted and listed. A file that cannot be read is named
with the reason on standard error and the others are compared.

Exit status of --compare: 0 no line of any record differs from the first
file (entries, counts and sizes, each value and link of each pair of records,
no record without its partner), 1 something differs, 2 trouble (a file could
not be read, a workbook could not be written, wrong usage).
)";
}

// Returns false with `error` set at the first rule broken. Help passes at once, so asking for it
// works whatever else was given.
bool CheckCompareArgs(const std::vector<std::string>& args, TReportOptions& o, std::string& error) {
  if (o.Help) return true;
  // Without --compare the only way to get here is --all, hence the wording of the message.
  if (!o.Compare) {
    error = "--all needs --compare";
    return false;
  }
  // Looks at the raw words rather than the parsed options, so an option is refused even when its
  // value equals the default. After "--" the words are file names, and a file may be called
  // "--links".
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
  // The checks that follow concern the workbook only; without --export the arguments are already
  // good.
  if (o.ExportFile.empty()) return true;
#ifdef TAGMETRY_HAVE_EXPORT
  // An explicit --format wins, and the extension is then not looked at. Otherwise the extension
  // must name a format, which RunCompare relies on when it derives the format again.
  if (o.Format.empty() && !FormatOfFileName(o.ExportFile)) {
    error = "cannot tell the format of \"" + FileNameText(o.ExportFile) + "\" from its extension: use --format";
    return false;
  }
  // An empty text means no objection, so `error` doubles as the result: the export must not be
  // aimed at one of the files being compared.
  error = RefuseInputTarget(o.ExportFile, o.Files);
  return error.empty();
#else
  error = "this build has no spreadsheet export";
  return false;
#endif
}

namespace {

// What is made so far, written on once it is long: a report of every
// differing record may run to hundreds of megabytes.
void WriteOn(std::ostream& stream, std::string& out, std::size_t keep = std::size_t{1} << 20) {
  // With `keep` 0 this test never holds, so whatever is left goes out; the writers end with such a
  // call. With the default, nothing is written below 1048576 bytes.
  if (out.size() < keep) return;
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  out.clear();
}

// Appends one row. Tabs go between cells, not after the last, and an empty cell still gets its
// tab, so later columns stay in place.
void Line(std::string& out, const std::vector<std::string>& cells) {
  for (std::size_t c = 0; c < cells.size(); ++c) {
    if (c) out += '\t';
    out += CellText(cells[c]);
  }
  out += '\n';
}

// A null entry means the file lacks it and gives an empty cell, which keeps it apart from a count
// of 0.
std::string Number(const TStats* e) { return e ? std::to_string(e->Count) : std::string(); }

// The key is copied without escaping, so it must be a plain literal with no quote, backslash or
// control character. Text that comes from a file goes through Json instead.
void JsonKey(std::string& out, const char* key) {
  out += '"';
  out += key;
  out += "\":";
}

void JsonNumber(std::string& out, const char* key, std::int64_t value) {
  JsonKey(out, key);
  out += std::to_string(value);
}

// Writes its own leading comma, so it must follow another member of the same object. `kind` picks
// the sides shown: 0 gives "from" and "to", 1 only the old value, 2 only the new one; the latter
// two use the key "value".
void JsonExamples(std::string& out, const char* key, const std::vector<TValueExample>& examples, int kind) {
  out += ',';
  JsonKey(out, key);
  out += '[';
  for (std::size_t k = 0; k < examples.size(); ++k) {
    const TValueExample& e = examples[k];
    out += k ? ",{" : "{";
    if (kind == 0) {
      JsonKey(out, "from");
      Json(out, e.From);
      out += ',';
      JsonKey(out, "to");
      Json(out, e.To);
    } else {
      JsonKey(out, "value");
      Json(out, kind == 1 ? e.From : e.To);
    }
    out += ',';
    JsonKey(out, "record");
    Json(out, e.Record);
    out += ',';
    JsonKey(out, "name");
    Json(out, e.Name);
    // A link's: the names of the records it pointed to and points to.
    for (const auto& [field, target] : {std::pair<const char*, const std::string*>{"fromTarget", &e.FromTarget},
                                      {"toTarget", &e.ToTarget}})
      if (!target->empty()) {
        out += ',';
        JsonKey(out, field);
        Json(out, *target);
      }
    out += '}';
  }
  out += ']';
}

// Writes a complete object without a comma before it; the caller puts the key first. The counts
// need commas between them here, while JsonExamples brings its own.
void JsonValues(std::string& out, const TValueClasses& v) {
  out += '{';
  JsonNumber(out, "kept", v.Kept);
  out += ',';
  JsonNumber(out, "spacing", v.Spacing);
  out += ',';
  JsonNumber(out, "case", v.Case);
  out += ',';
  JsonNumber(out, "changed", v.Changed);
  out += ',';
  JsonNumber(out, "gone", v.Gone);
  out += ',';
  JsonNumber(out, "new", v.New);
  out += ',';
  JsonNumber(out, "elsewhere", v.Elsewhere);
  out += ',';
  JsonNumber(out, "arrived", v.Arrived);
  JsonExamples(out, "spacingFirst", v.SpacingFirst, 0);
  JsonExamples(out, "caseFirst", v.CaseFirst, 0);
  JsonExamples(out, "changedFirst", v.ChangedFirst, 0);
  JsonExamples(out, "goneFirst", v.GoneFirst, 1);
  JsonExamples(out, "newFirst", v.NewFirst, 2);
  out += '}';
}

// Writes a list of entry paths from row numbers, with its own leading comma. The numbers index
// cmp.Rows(), and each path is decoded by the decoder that belongs to its row, as the files may
// differ in character set.
void JsonPaths(std::string& out, const TComparison& cmp, const char* key, const std::vector<std::size_t>& rows) {
  out += ',';
  JsonKey(out, key);
  out += '[';
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k) out += ',';
    const TCompareRow& row = cmp.Rows()[rows[k]];
    Json(out, cmp.ShownText(row).Text(row.Shown->Path()));
  }
  out += ']';
}

// Every record of a type with a difference: its labels and name, what it
// did, the paths of its rows by kind and each row with its values.
void JsonDiffering(std::string& out, const TComparison& cmp, std::size_t file, const TRecordMatch& m,
                   const TRecordDiff& d, const TDiffTexts& texts) {
  // The address tells whether this is the first item of the list, so `d` must be the element
  // stored in m.Differing; a copy would get a comma even in first place.
  out += &d == &m.Differing.front() ? "{" : ",{";
  JsonKey(out, "label");
  Json(out, DiffLabel(cmp, d));
  out += ',';
  JsonKey(out, "to");
  Json(out, DiffPartner(cmp, file, d));
  out += ',';
  JsonKey(out, "name");
  Json(out, DiffName(cmp, file, d));
  out += ',';
  // The kinds as a list: "lost", "changed", "gained"; "gone", "new", "ambiguous".
  JsonKey(out, "kinds");
  // Kinds is a set of bits, so one record can give several items: lost and gained together make a
  // list of two, in the fixed order of the loop.
  out += '[';
  for (const std::uint8_t bit : {kRecordLost, kRecordChanged, kRecordGained, kRecordGone, kRecordNew,
                                 kRecordAmbiguous})
    if (d.Kinds & bit) {
      // The bracket was appended in this same call with no WriteOn in between, so the last
      // character reliably shows whether an item precedes.
      if (out.back() != '[') out += ',';
      Json(out, DiffKindsText(bit));
    }
  out += ']';
  // The three path lists repeat what "rows" holds, sorted by kind, so a reader who wants no values
  // need not go through the rows.
  JsonPaths(out, cmp, "lost", DiffRows(d, kRecordLost));
  JsonPaths(out, cmp, "changed", DiffRows(d, kRecordChanged));
  JsonPaths(out, cmp, "gained", DiffRows(d, kRecordGained));
  out += ",\"rows\":[";
  // `texts` serves more than this one record; Begin gives the place where its rows start, and From
  // and To take that place together with the row's position k.
  const std::size_t begin = texts.Begin(d);
  for (std::size_t k = 0; k < d.Rows.size(); ++k) {
    const TRowChange& c = d.Rows[k];
    out += k ? ",{" : "{";
    JsonKey(out, "path");
    const TCompareRow& row = cmp.Rows()[c.Row];
    Json(out, cmp.ShownText(row).Text(row.Shown->Path()));
    out += ',';
    JsonKey(out, "kind");
    Json(out, DiffKindsText(c.Kind));
    for (const auto& [key, text] : {std::pair{"from", texts.From(begin, k)}, std::pair{"to", texts.To(begin, k)}})
      if (text) {
        // A side without text is left out rather than written as an empty string, so a missing key
        // and an empty value stay distinct.
        out += ',';
        JsonKey(out, key);
        Json(out, *text);
      }
    out += '}';
  }
  out += "]}";
}

// Writes one object keyed by record type. It takes the stream as well as the string because the
// list of differing records can be long: `out` may be emptied on the way, even between two items
// of an array.
void JsonRecords(std::ostream& stream, std::string& out, const TComparison& cmp, std::size_t file) {
  const std::vector<TRecordMatch>& records = cmp.Records(file);
  out += '{';
  for (std::size_t t = 0; t < records.size(); ++t) {
    const TRecordMatch& m = records[t];
    out += t ? "," : "";
    Json(out, m.Type);
    out += ":{";
    JsonNumber(out, "matched", m.Matched);
    out += ',';
    JsonNumber(out, "relabelled", m.Relabelled);
    out += ',';
    JsonNumber(out, "gone", m.Gone);
    out += ',';
    JsonNumber(out, "new", m.New);
    out += ',';
    JsonNumber(out, "ambiguous", m.Ambiguous);
    out += ',';
    JsonNumber(out, "records", m.Records);
    out += ',';
    JsonNumber(out, "otherRecords", m.OtherRecords);
    // Each pair is an array of two labels, the reference's first and the compared file's second.
    out += ",\"pairs\":[";
    for (std::size_t k = 0; k < m.Pairs.size(); ++k) {
      out += k ? ",[" : "[";
      Json(out, m.Pairs[k].first);
      out += ',';
      Json(out, m.Pairs[k].second);
      out += ']';
    }
    out += ']';
    // Writes a list of records as label and name, with its own leading comma. It serves the three
    // lists that share this shape.
    const auto refs = [&](const char* key, const std::vector<TRecordRef>& list) {
      out += ",\"";
      out += key;
      out += "\":[";
      for (std::size_t k = 0; k < list.size(); ++k) {
        out += k ? ",{" : "{";
        JsonKey(out, "label");
        Json(out, list[k].Label);
        out += ',';
        JsonKey(out, "name");
        Json(out, list[k].Name);
        out += '}';
      }
      out += ']';
    };
    refs("goneFirst", m.GoneFirst);
    refs("newFirst", m.NewFirst);
    refs("ambiguousFirst", m.AmbiguousFirst);
    out += ',';
    JsonNumber(out, "lost", m.Lost);
    out += ',';
    JsonNumber(out, "gained", m.Gained);
    out += ',';
    JsonNumber(out, "changed", m.Changed);
    // These entries carry paths only. The full account of each record, with values, follows under
    // "differing".
    out += ",\"changedFirst\":[";
    for (std::size_t k = 0; k < m.ChangedFirst.size(); ++k) {
      const TRecordChange& c = m.ChangedFirst[k];
      out += k ? ",{" : "{";
      JsonKey(out, "label");
      Json(out, c.Label);
      out += ',';
      JsonKey(out, "to");
      Json(out, c.To);
      out += ',';
      JsonKey(out, "name");
      Json(out, c.Name);
      JsonPaths(out, cmp, "lost", c.Lost);
      JsonPaths(out, cmp, "changed", c.Changed);
      JsonPaths(out, cmp, "gained", c.Gained);
      out += '}';
    }
    out += ']';
    JsonPaths(out, cmp, "gainedByAll", m.GainedByAll);
    // Every record with a difference, texts read a batch at a time.
    out += ",\"differing\":[";
    EachRecordDiffOf(cmp, file, m, [&](const TRecordDiff& d, const TDiffTexts& texts) {
      JsonDiffering(out, cmp, file, m, d, texts);
      // Safe for the comma logic, since JsonDiffering decides on its first comma by address and
      // not by looking back into `out`.
      WriteOn(stream, out);
    });
    out += "]}";
  }
  out += '}';
}

}  // namespace

// Writes the sections in order of interest: summary, files, warnings, labels, records, values,
// then the entries per record type. `all` changes only that last part; the sections before it are
// the same either way.
void WriteCompareText(std::ostream& stream, const TComparison& cmp, bool all) {
  std::string out;
  const std::vector<std::string> names = FileNames(cmp);
  const auto& files = cmp.Files();

  // What each file did to the reference's tree comes first.
  for (std::size_t i : StatusFiles(cmp)) {
    // With two files there is just one compared file and the heading needs no name; with more, the
    // name tells the blocks apart.
    out += files.size() == 2 ? "== Summary\n" : "== Summary " + CellText(names[i]) + "\n";
    for (const std::string& line : RoundTripSummary(cmp, i)) Line(out, {line});
  }

  out += "== Files\n";
  std::vector<std::string> cells{"File"};
  cells.insert(cells.end(), names.begin(), names.end());
  Line(out, cells);
  for (const TSummaryLine& line : SummaryLines(cmp)) {
    // Reuses the vector of the heading row: assign drops the old cells and leaves the line's name
    // alone in front, so each line starts afresh.
    cells.assign(1, line.Name);
    cells.insert(cells.end(), line.Cells.begin(), line.Cells.end());
    Line(out, cells);
  }

  out += "== Warnings\n";
  for (std::size_t i = 0; i < files.size(); ++i)
    for (const TWarningList* w : {&files[i]->FileWarnings(), &files[i]->LevelGaps(), &files[i]->DuplicateLabels(),
                                  &files[i]->MissingTargets()}) {
      for (const std::string& m : w->First) Line(out, {names[i], m});
      // The list keeps only the first messages while Count goes on. With 25 warnings and 10 kept,
      // 10 lines are followed by "and 15 more".
      if (w->Count > static_cast<std::int64_t>(w->First.size()))
        Line(out, {names[i], "and " + std::to_string(w->Count - static_cast<std::int64_t>(w->First.size())) + " more"});
    }

  const std::vector<std::size_t> statusFiles = StatusFiles(cmp);
  for (std::size_t i : statusFiles) {
    // With more than two files each compared file has its own block.
    out += statusFiles.size() == 1 ? "== Labels\n" : "== Labels " + CellText(names[i]) + "\n";
    // The heading is already out, so an unreadable file shows its reason under it. The later
    // sections skip such a file without a heading.
    if (!files[i]->Readable()) {
      Line(out, {"not read: " + files[i]->Error()});
      continue;
    }
    if (cmp.Labels(i).empty()) continue;
    Line(out, {"Type", "Kept", "Gone", "New", "Labels"});
    for (const TLabelChange& l : cmp.Labels(i))
      Line(out, {l.RecordType, std::to_string(l.Kept), std::to_string(l.Gone), std::to_string(l.New),
                 LabelListText(l)});
  }

  for (std::size_t i : statusFiles) {
    if (!files[i]->Readable() || cmp.Records(i).empty()) continue;
    out += statusFiles.size() == 1 ? "== Records\n" : "== Records " + CellText(names[i]) + "\n";
    Line(out, {"Type", "Matched", "Relabelled", "Gone", "New", "Ambiguous", "Lost", "Gained", "Changed",
               "Records"});
    for (const TRecordMatch& m : cmp.Records(i))
      Line(out, {m.Type, std::to_string(m.Matched), std::to_string(m.Relabelled), std::to_string(m.Gone),
                 std::to_string(m.New), std::to_string(m.Ambiguous), std::to_string(m.Lost),
                 std::to_string(m.Gained), std::to_string(m.Changed), RecordListsText(m)});
    // Every record with a difference, with what.
    bool headed = false;
    // The rows come through a callback with their texts, so they can be written on as they are
    // made. The column heading waits for the first record, and a file without differing records
    // gets none.
    EachRecordDiff(cmp, i, [&](const TRecordMatch& m, const TRecordDiff& d, const TDiffTexts& texts) {
      if (!headed) Line(out, {"Type", "Record", "Kind", "What it lost, changed and gained"});
      headed = true;
      Line(out, {m.Type, DiffRecordText(cmp, i, d), DiffKindsText(d.Kinds), RecordDiffText(cmp, d, texts)});
      WriteOn(stream, out);
    });
  }

  for (std::size_t i : statusFiles) {
    if (!files[i]->Readable()) continue;
    // Section and column headings are written with the first differing row, so a file whose values
    // all agree leaves no empty section.
    bool headed = false;
    // Going through the tabs rather than straight through cmp.Rows() keeps the rows grouped by
    // record type, as in the tables further down.
    for (const TCompareTab& tab : cmp.Tabs())
      for (std::size_t r : tab.Rows) {
        const TCompareRow& row = cmp.Rows()[r];
        const TValueClasses& v = row.Values[i];
        if (!v.Differs()) continue;
        if (!headed) {
          out += statusFiles.size() == 1 ? "== Values\n" : "== Values " + CellText(names[i]) + "\n";
          Line(out, {"Path", "Kept", "Spacing", "Case", "Changed", "Gone", "New", "Examples"});
          headed = true;
        }
        Line(out, {PathText(cmp, row), std::to_string(v.Kept), std::to_string(v.Spacing), std::to_string(v.Case),
                   std::to_string(v.Changed), std::to_string(v.Gone), std::to_string(v.New),
                   ValueClassesText(v)});
      }
  }

  // The columns must match the cells built below: tags, flag, a count per file, a status per
  // compared file, sizes. With three files, two of them compared, that is 2 + 3 + 2 + 1 = 8, of
  // which CompareHeadings has to supply five.
  std::vector<std::string> header{"Tags", "Flag"};
  for (const std::string& h : CompareHeadings(cmp)) header.push_back(h);
  header.emplace_back("Sizes");
  // Stays false when no table was written; only then, and without --all, does a sentence take the
  // tables' place.
  bool shown = false;
  for (const TCompareTab& tab : cmp.Tabs()) {
    // A row that differs comes with the unchanged rows of its parent paths,
    // so it never stands under another row's tags.
    const std::vector<TShownRow> rows = ShownRows(cmp, tab, !all);
    if (rows.empty()) continue;
    out += "== " + CellText(cmp.TabText(tab).Text(tab.Name)) + "\n";
    Line(out, header);
    shown = true;
    for (const TShownRow& s : rows) {
      const TCompareRow& row = cmp.Rows()[s.Row];
      const TTextDecoder& text = cmp.ShownText(row);
      cells = {text.Text(ColumnText(*row.Shown, tab.Name == "HEAD" ? 7 : 0)), ColumnText(*row.Shown, 1)};
      // One cell for every file, the reference included, also where the entry is missing; skipping
      // one would shift the statuses to the left.
      for (const TStats* e : row.Files) cells.push_back(Number(e));
      for (std::size_t i : statusFiles) cells.emplace_back(StatusName(row.Statuses[i]));
      cells.push_back(SizesText(row));
      Line(out, cells);
    }
  }
  if (!shown && !all) {
    out += "== Entries\n";
    // A reference index past the end means there is no file to compare with. It is tested first
    // because the last branch uses that index to look up a name.
    if (cmp.Reference() >= files.size()) {
      out += "No file could be read.\n";
    } else if (cmp.AllRead()) {
      out += "No entry differs from the first file.\n";
    } else {
      // Some file was not read, so a single sentence for all would claim too much; each compared
      // file gets its own.
      for (std::size_t i : statusFiles)
        out += files[i]->Readable()
                   ? "No entry of " + CellText(names[i]) + " differs from " + CellText(names[cmp.Reference()]) + ".\n"
                   : CellText(names[i]) + " was not compared: it could not be read.\n";
    }
  }
  WriteOn(stream, out, 0);
}

// Writes one document with three members: "files", "entries" and "records". Rows are not filtered
// here: every entry is listed, whether it differs or not.
void WriteCompareJson(std::ostream& stream, const TComparison& cmp) {
  const auto& files = cmp.Files();
  std::string out = "{\"files\":[";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const TComparedFile& f = *files[i];
    out += i ? ",\n{" : "\n{";
    JsonKey(out, "name");
    Json(out, FileNameText(f.Path()));
    out += ',';
    JsonKey(out, "error");
    // An unreadable file has just a name and an error. For a file that was read "error" is null,
    // so the key is there in both cases.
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
    out += ',';
    JsonKey(out, "conformance");
    Json(out, f.ConformanceSummary());
    out += ",\"records\":{";
    for (std::size_t t = 0; t < cmp.Tabs().size(); ++t) {
      if (t) out += ',';
      Json(out, cmp.TabText(cmp.Tabs()[t]).Text(cmp.Tabs()[t].Name));
      // The count is looked up by the tab's name as stored, while the key shown is the decoded
      // one. Each file lists every tab, so all have the same keys.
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
    out += ",\"file\":";
    JsonList(out, f.FileWarnings().First);
    out += '}';
    // The reference is not compared with itself, so it has neither a summary nor labels.
    if (i != cmp.Reference()) {
      out += ",\"summary\":";
      JsonList(out, RoundTripSummary(cmp, i));
      // The file's record labels against the reference's.
      out += ",\"labels\":{";
      for (std::size_t t = 0; t < cmp.Labels(i).size(); ++t) {
        const TLabelChange& l = cmp.Labels(i)[t];
        out += t ? "," : "";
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
      out += '}';
    }
    out += '}';
  }
  // Per file, where each entry's values went and came from.
  struct TMove {
    // The row at the other end: the destination in movedTo, the source in movedFrom.
    std::size_t Row;
    std::int64_t Values;
  };
  // Gathered before the entries are written, so each row can look up its moves by number instead
  // of searching the list every time.
  std::vector<std::map<std::size_t, TMove>> movedTo(files.size()), movedFrom(files.size());
  std::vector<std::map<std::size_t, std::size_t>> flagTo(files.size());
  for (std::size_t i : StatusFiles(cmp)) {
    const std::vector<TValueMove>& moves = cmp.Moves(i);
    for (const TValueMove& m : moves) {
      // A move of 12 values from row 4 to row 9 is entered twice: movedTo[i][4] holds {9, 12} and
      // movedFrom[i][9] holds {4, 12}. emplace keeps what is there, so the first move listed for a
      // row is the one reported.
      movedTo[i].emplace(m.From, TMove{m.To, m.Values});
      movedFrom[i].emplace(m.To, TMove{m.From, m.Values});
    }
    for (const TFlagChange& f : FindFlagChanges(cmp, i, moves)) flagTo[i].emplace(f.From, f.To);
  }
  // Writes nothing for a row without a move. Otherwise it begins with a comma, so it may be called
  // only once the object has a member; "status" comes before it.
  const auto jsonMove = [&](const char* key, const std::map<std::size_t, TMove>& moves, std::size_t r) {
    auto it = moves.find(r);
    if (it == moves.end()) return;
    out += ',';
    JsonKey(out, key);
    out += "{\"path\":";
    Json(out, cmp.ShownText(cmp.Rows()[it->second.Row]).Text(cmp.Rows()[it->second.Row].Shown->Path()));
    out += ',';
    JsonNumber(out, "values", it->second.Values);
    out += '}';
  };

  out += "],\n\"entries\":[";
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
    // The objects stand in the order of the "files" array, with one for every file, so a reader
    // matches them by position.
    for (std::size_t i = 0; i < row.Files.size(); ++i) {
      out += i ? ",{" : "{";
      // Every file says for itself whether it has the entry; a file not read
      // says only that.
      const TStats* f = row.Files[i];
      if (files[i]->Readable()) {
        // The comma after true belongs to the counts that follow. After false none do: the
        // reference's object closes there, and for another file the comma before "status" is added
        // below.
        out += f ? "\"present\":true," : "\"present\":false";
      }
      if (f) {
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
      }
      if (i != cmp.Reference()) {
        // A file that was not read has no "present" before the status, and a comma here would then
        // open the object.
        if (files[i]->Readable()) out += ',';
        JsonKey(out, "status");
        Json(out, StatusName(row.Statuses[i]));
        // Value classes are written only where values were really compared, so a missing "values"
        // is not the same as one full of zeros.
        if (row.Values[i].Compared) {
          out += ',';
          JsonKey(out, "values");
          JsonValues(out, row.Values[i]);
        }
        jsonMove("movedTo", movedTo[i], r);
        jsonMove("movedFrom", movedFrom[i], r);
        // Kept in records the counterparts link to: the record type's own
        // path for their texts.
        bool listed = false;
        for (const TKeptElsewhere& k : cmp.KeptElsewhere(i)) {
          // Several items may share the same From, so the search goes on after a hit; `listed`
          // opens the array at the first and tells below whether to close it.
          if (k.From != r) continue;
          out += listed ? ",{" : ",\"keptElsewhere\":[{";
          listed = true;
          JsonKey(out, "path");
          Json(out, cmp.ShownText(cmp.Rows()[k.To]).Text(cmp.Rows()[k.To].Shown->Path()));
          out += ',';
          JsonNumber(out, "values", k.Values);
          out += '}';
        }
        if (listed) out += ']';
        // The row's values were found again under another flag. Only the old side of each dropped
        // value is listed, as there is no new one to show.
        if (auto it = flagTo[i].find(r); it != flagTo[i].end()) {
          const TCompareRow& to = cmp.Rows()[it->second];
          out += ",\"flagChangedTo\":{\"path\":";
          Json(out, cmp.ShownText(to).Text(to.Shown->Path()));
          out += ",\"valuesDropped\":[";
          const auto& dropped = row.Values[i].DroppedFirst;
          for (std::size_t k = 0; k < dropped.size(); ++k) {
            if (k) out += ',';
            Json(out, dropped[k].From);
          }
          out += "]}";
        }
      }
      out += '}';
    }
    out += "]}";
    // Between entries the string can be emptied, because the comma of the next one depends on r
    // and not on the text before.
    WriteOn(stream, out);
  }
  // Per file after the first, its records paired with the reference's.
  out += "],\n\"records\":[";
  // A flag rather than an index, since the numbers from StatusFiles are file positions and need
  // not start at 0.
  bool first = true;
  for (std::size_t i : StatusFiles(cmp)) {
    out += first ? "\n" : ",\n";
    first = false;
    JsonRecords(stream, out, cmp, i);
  }
  out += "]}\n";
  WriteOn(stream, out, 0);
}

// Returns the exit status of the command. Exceptions derived from std::exception end in a message
// on `err` and kCompareTrouble, which keeps the status for trouble apart from the one for
// differences.
int RunCompare(const TReportOptions& options, std::ostream& out, std::ostream& err,
               bool progressTerminal) {
  try {
    TComparison cmp(options.Files, options.Strict ? TNotGedcom::Refuse : TNotGedcom::Compare);
    // Everything below reads the result of this call, so it has to come first; the progress goes
    // to `err` and leaves the report on `out` clean.
    cmp.Run(*MakeTerminalProgress(err, progressTerminal));
    cmp.ReleaseValueHashes();
    for (const auto& f : cmp.Files())
      if (!f->Readable()) err << "tagmetry-report: " << FileNameText(f->Path()) << ": " << f->Error() << '\n';
#ifdef TAGMETRY_HAVE_EXPORT
    // The workbook comes before the report on standard output. An exception thrown while writing
    // it skips that report and gives status 2.
    if (!options.ExportFile.empty()) {
      // Checked by CheckCompareArgs.
      const auto format = options.Format.empty() ? FormatOfFileName(options.ExportFile)
                                                 : FormatFromName(options.Format);
      // The fallback only keeps an empty optional from being read; with arguments that passed the
      // check, a format is there.
      WriteCompareWorkbook(options.ExportFile, format.value_or(TSaveFormat::Xls), cmp);
    }
#endif
    // Cleared so that a failure reported below does not name an error left over from reading the
    // files.
    errno = 0;
    if (options.Json)
      WriteCompareJson(out, cmp);
    else
      WriteCompareText(out, cmp, options.All);
    // Flushing brings out errors still hidden in the buffer, and a write that failed earlier shows
    // here too, as the stream stays in its failed state. When errno is still 0 the message goes
    // without a reason.
    if (!out.flush()) {
      const int e = errno;
      err << "tagmetry-report: cannot write to standard output" << (e ? ": " : "") << (e ? std::strerror(e) : "")
          << '\n';
      return kCompareTrouble;
    }
    // Tested before the differences: when a file could not be read the status is 2, even if the
    // others agree.
    if (!cmp.AllRead()) return kCompareTrouble;
    return cmp.Same() ? kCompareSame : kCompareDiffers;
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class, to give a plain message. Both handlers fall
    // through to the return at the end.
    err << "tagmetry-report: out of memory\n";
  } catch (const std::exception& e) {
    err << "tagmetry-report: " << e.what() << '\n';
  }
  return kCompareTrouble;
}

}  // namespace tagmetry
