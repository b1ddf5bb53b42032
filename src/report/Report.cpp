/*
 * Carries out a command-line run: ParseReportArgs fills the options, and RunReport passes them to
 * RunChosen, which picks help, version, comparison, value listing or a full analysis. In a full
 * analysis a policy answers the questions, and warnings go both to standard error and into a list
 * for the JSON. The sorted entries then feed the workbooks and one output: problems, check line,
 * JSON or text. Texts of the file are decoded first and escaped by CellText or Json last. Finish
 * closes the output and turns a failed stream into a failing exit status.
 */
#include "Report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <sstream>

#include "AnswerPolicy.h"
#include "ByteText.h"
#include "QuestionTexts.h"
#include "CompareReport.h"
#include "ConformanceReport.h"
#include "ConformanceText.h"
#include "GridContents.h"
#include "NearestPaths.h"
#include "FileErrors.h"
#include "FileNameText.h"
#include "ReadGed.h"
#include "RecordViewer.h"
#include "TextStream.h"
#include "Version.h"
#ifdef TAGMETRY_HAVE_EXPORT
#include "ExportWorkbooks.h"
#include "FileKind.h"
#include "InputTarget.h"
#endif

namespace tagmetry {

namespace {

// The warnings of a run: each question the policy answered, as its message.
class TWarnings {
 public:
  // Keeps references only, so the options and the stream must outlive this object.
  TWarnings(const TReportOptions& o, std::ostream& err) : FOptions(o), FErr(err) {}
  std::vector<std::string> Messages;

  // Called once the policy has answered a question. The header question is reworded with the file
  // name, and the last two kinds pass without a warning.
  void Told(const TQuestion& q) {
    switch (q.Kind) {
      case TQuestionKind::LevelGap:
      case TQuestionKind::DuplicateLabel:
      case TQuestionKind::MissingTarget: Warn(q.Message); break;
      case TQuestionKind::NotGedcom: Warn(NotGedcomWarning(FOptions.File)); break;
      case TQuestionKind::EncodingAdvice:
      case TQuestionKind::SaveLinks: break;
    }
  }

  // The kept copy becomes "messages" in the JSON report, so a warning that belongs there must come
  // through here and not straight to the stream.
  void Warn(const std::string& message) {
    Messages.push_back(message);
    FErr << "warning: " << message << '\n';
  }

 private:
  const TReportOptions& FOptions;
  std::ostream& FErr;
};

}  // namespace

// A one-line progress bar on a terminal.
class TTerminalProgress : public TRunProgress {
 public:
  TTerminalProgress(std::ostream& err, bool enabled) : FErr(err), FEnabled(enabled) {}
  void Stage(std::string_view text) override {
    FStage = text;
    // -1 is no percentage, so the first position of a new stage is drawn even when it equals the
    // last one of the stage before.
    FLast = -1;
    if (!FEnabled) return;
    if (text == "Done") {
      // The carriage return and the erase sequence wipe the bar, so that whatever is printed next
      // starts on an empty line.
      FErr << "\r\x1b[K" << std::flush;
      return;
    }
    FErr << "\r\x1b[K" << FStage << std::flush;
  }
  void Position(int percent) override {
    // Repeated percentages are dropped, which keeps a long run from redrawing the same bar over
    // and over.
    if (!FEnabled || percent == FLast) return;
    FLast = percent;
    // The bar is 30 cells wide: 50 percent gives 15 '#' and 15 '.'. The percentage must lie within
    // 0 to 100, since a negative cell count would turn into a huge string length.
    const int filled = percent * 30 / 100;
    FErr << "\r\x1b[K" << FStage << " [" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(30 - filled), '.') << "] " << percent << '%'
         << std::flush;
  }

 private:
  std::ostream& FErr;
  bool FEnabled;
  std::string FStage;
  int FLast = -1;
};

// Display text of a cell for a tab-separated line: control bytes made visible.
std::string CellText(std::string_view bytes) {
  std::string s = ToDisplayText(bytes);
  std::string out;
  out.reserve(s.size());
  for (const char ch : s) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes; the
    // cast keeps them out of that branch.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      // Byte 0x1B becomes the four characters \x1B, which fit the buffer with their closing zero.
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Appends one complete JSON string, quotes included. Quotes, backslashes and bytes below 0x20 are
// escaped; all other bytes of the display text go out as they are, among them 0x7F, which JSON
// allows but CellText makes visible.
void Json(std::string& out, std::string_view bytes) {
  const std::string s = ToDisplayText(bytes);
  out += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// Items get only the conversion that Json does itself. Texts still in the character set of the
// file belong in JsonTexts, which decodes them first.
void JsonList(std::string& out, const std::vector<std::string>& items) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    Json(out, items[i]);
  }
  out += ']';
}

std::unique_ptr<TRunProgress> MakeTerminalProgress(std::ostream& err, bool enabled) {
  // The progress object refers to `err`, which must outlive it.
  return std::make_unique<TTerminalProgress>(err, enabled);
}

namespace {

// Record types and identifiers are tags or labels, cut like the tags of a key.
std::string NameText(const TTextDecoder& text, std::string_view bytes) {
  return text.PathText(bytes, kPathTagBytes);
}

// Texts of the file, each read by `text`.
void JsonTexts(std::string& out, const std::vector<std::string>& items, const TTextDecoder& text) {
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    Json(out, text.Text(items[i]));
  }
  out += ']';
}

// Gives an array of rows, each an array of strings. Numbers in cells are strings here as well,
// unlike the counts under "entries".
void JsonRows(std::string& out, const std::vector<TGridRow>& rows, const TTextDecoder& text) {
  out += '[';
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) out += ',';
    out += '[';
    for (std::size_t c = 0; c < rows[i].Cells.size(); ++c) {
      if (c) out += ',';
      Json(out, text.Text(rows[i].Cells[c]));
    }
    out += ']';
  }
  out += ']';
}

// Output that could not be written is a failure, not a report: a script
// piping into a full disk must not see exit 0.
// The caller sets errno to 0 before its first write, so that the reason of a
// write that failed before this flush is still there.
int Finish(std::ostream& out, std::ostream& err, int code) {
  // A stream stays failed after a bad write, so this one test also catches a failure from long
  // before the flush.
  if (out.flush()) return code;
  // Saved at once, because writing the message could change errno. A value of 0 means that no
  // reason is known, and the message then ends without one.
  const int e = errno;
  err << "tagmetry-report: cannot write to standard output" << (e ? std::string(": ") + std::strerror(e) : "")
      << '\n';
  return kExitUnreadable;
}

// Thrown from inside a listing when standard output has failed.
struct TOutputFailed {};

}  // namespace

std::string ReportUsage() {
  // The raw string is printed exactly as it stands, line breaks included. Its option list,
  // defaults and exit statuses repeat what ParseReportArgs and the run functions do, so a change
  // there needs one here.
  return std::string(R"(Usage: tagmetry-report [OPTIONS] FILE.ged

Reads one GEDCOM file and prints, per distinct tag path, how often it occurs,
under how many lines, how often under one parent line, and its value sizes.

Output (default): the summary, then each record type, as the window shows them:
a line "== NAME" before each tab, one row per line, cells separated by tabs
(Tags, Flag, Occur, Count, Size, Total), after a first line "Encoding: " that
names the character set the file's texts are read in (the one its header
declares; UTF-8 where the text is valid UTF-8) and a second line
"Conformance: " that sums up how the file keeps to its GEDCOM version. Control
bytes in cells are shown as \t, \r, \n or \xNN.

Options:
  --json                 print one JSON document instead: entries, tabs,
                         summary, rows, messages, targets, links
  --on-gap omit|abort    a level jump of more than one: omit the line and go on
                         (default), or stop reading there
  --on-duplicate report|ignore
                         duplicate record labels: report each (default), or
                         report the first and ignore the rest
  --values PATH          print every non-empty value of the lines whose tag path
                         is PATH (as INDI.BIRT.DATE,V; letter case ignored): the
                         record number, a tab and the value, continuation lines
                         on lines of their own, «+» where a "+" before CONT was
                         dropped; no analysis report. A path the file does not
                         hold is named with the nearest ones it holds (exit 1)
  --export FILE          also write the results workbook to FILE
  --links FILE           also write the links-and-targets workbook to FILE
                         (all targets and links; the link check asks nothing)
  --format xls|xlsx|ods  workbook format (default: from each file's extension)
  --strict               a file that does not begin with a GEDCOM header (0 HEAD)
                         is refused (exit 1) instead of read with a warning
  --standard VERSION     judge the lines by GEDCOM VERSION (5.5, 5.5.1, 5.5.5,
                         7.0) instead of the one the header declares (HEAD.GEDC
                         .VERS; 5.5.1 when it declares none)
  --problems             print every line that breaks the version, in file
                         order, one a line: "line N: PATH: why" (lines of a
                         tag not allowed there, numbers above or below the
                         allowed {min:max}, values of the wrong form)
  --check                print the conformance summary alone; exit 0 when every
                         line is standard or an extension and no number or
                         value breaks the version, 1 otherwise
  --help                 show this text
  --version              show the version

Every question the analysis asks is answered without asking and printed to
standard error as "warning: TEXT"; a missing link target is always reported.
A progress bar is drawn on standard error when it is a terminal.

Exit status: 0 the file was analysed (warnings included), 1 it could not be
read (missing, unreadable, UTF-16), a workbook could not be written (the
message says why; nothing partial is left) or standard output or standard
error could not be written, 2 wrong usage (also an option that takes a value
given twice, a workbook named onto the GEDCOM file, or both workbooks onto one
file).
)") + CompareUsage();
}

// Checks each argument in turn, then the combination. On false, `error` holds the reason and `o`
// may be half filled, so it must not be run. A bad option is refused even next to --help.
bool ParseReportArgs(const std::vector<std::string>& args, TReportOptions& o, std::string& error) {
  // Options with a value, and the value each was given: a second one would
  // silently replace the first.
  std::map<std::string, std::string> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value of the current option and moves `i` past it, so the
    // loop does not read it again. The value may start with a dash: "--values --json" asks for the
    // path "--json".
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      // emplace leaves an existing entry alone, so on a repeat `first` still holds the earlier
      // value and the message can quote both. Switches without a value are not recorded and may be
      // repeated.
      const auto [first, fresh] = given.emplace(a, args[i + 1]);
      if (!fresh) {
        error = "option " + a + " is given twice (\"" + first->second + "\" and \"" + args[i + 1] +
                "\"); give it once";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.Help = true;
    } else if (a == "--version") {
      o.Version = true;
    } else if (a == "--strict") {
      o.Strict = true;
    } else if (a == "--json") {
      o.Json = true;
    } else if (a == "--problems") {
      o.Problems = true;
    } else if (a == "--check") {
      o.Check = true;
    } else if (a == "--standard") {
      if (!value(o.Standard)) return false;
      // Checked here so that a wrong version is refused before the file is opened.
      if (!standard::FindVersion(o.Standard)) {
        error = "--standard takes 5.5, 5.5.1, 5.5.5 or 7.0, not \"" + o.Standard + "\"";
        return false;
      }
    } else if (a == "--compare") {
      o.Compare = true;
    } else if (a == "--all") {
      o.All = true;
    } else if (a == "--on-gap") {
      if (!value(v)) return false;
      if (v != "omit" && v != "abort") {
        error = "--on-gap takes omit or abort, not \"" + v + "\"";
        return false;
      }
      o.AbortOnGap = v == "abort";
    } else if (a == "--on-duplicate") {
      if (!value(v)) return false;
      if (v != "report" && v != "ignore") {
        error = "--on-duplicate takes report or ignore, not \"" + v + "\"";
        return false;
      }
      o.IgnoreDuplicates = v == "ignore";
    } else if (a == "--values") {
      if (!value(o.ValuesPath)) return false;
      if (o.ValuesPath.empty()) {
        error = "--values needs a tag path such as INDI.BIRT.DATE,V, not an empty text";
        return false;
      }
    } else if (a == "--export" || a == "--links") {
      // The two options differ only in the field they fill; `file` refers to that field, so
      // value() writes straight into the options.
      std::string& file = a == "--export" ? o.ExportFile : o.LinksFile;
      if (!value(file)) return false;
      // Empty would read as "no workbook wanted": the run would end in success unasked.
      if (file.empty()) {
        error = a + " needs a workbook file name, not an empty text";
        return false;
      }
    } else if (a == "--format") {
      if (!value(o.Format)) return false;
#ifdef TAGMETRY_HAVE_EXPORT
      // Without export support the name is not checked here, since any --format is refused at the
      // end.
      if (!FormatFromName(o.Format)) {
        error = "--format takes xls, xlsx or ods, not \"" + o.Format + "\"";
        return false;
      }
#endif
    } else if (a.size() > 1 && a[0] == '-' && a != "--") {
      error = "unknown option " + a;
      return false;
    } else {
      // A lone "-" arrives here as a file name. "--" lets the one argument after it begin with a
      // dash, so "-- -a.ged" reads "-a.ged"; a later dashed name needs its own "--". With nothing
      // after it, "--" is ignored.
      if (a == "--") {
        if (i + 1 >= args.size()) break;
        ++i;
      }
      o.Files.push_back(args[i]);
    }
  }
  if (!o.Files.empty()) o.File = o.Files.front();
  // A comparison has its own rules for files and options, so none of the checks below apply to it.
  // --all without --compare is sent there too.
  if (o.Compare || o.All) return CheckCompareArgs(args, o, error);
  if (o.Files.size() > 1) {
    error = "only one file can be read at a time";
    return false;
  }
  // Help and version read no file, so they are the only runs allowed without one.
  if (!o.Help && !o.Version && o.File.empty()) {
    error = "no GEDCOM file given";
    return false;
  }
#ifdef TAGMETRY_HAVE_EXPORT
  for (const std::string* out : {&o.ExportFile, &o.LinksFile}) {
    // The extension matters only when --format is absent; a given format applies to both
    // workbooks, whatever their names.
    if (!out->empty() && o.Format.empty() && !FormatOfFileName(*out)) {
      error = "cannot tell the format of \"" + FileNameText(*out) + "\" from its extension: use --format";
      return false;
    }
    // A workbook written over the input would destroy it.
    if (!out->empty() && !o.File.empty()) {
      // An empty result means the target is acceptable, so `error` doubles as the verdict.
      error = RefuseInputTarget(*out, {o.File});
      if (!error.empty()) return false;
    }
  }
  // Otherwise the links workbook, which is written second, would replace the results workbook.
  if (!o.ExportFile.empty() && !o.LinksFile.empty() && SameFile(o.ExportFile, o.LinksFile)) {
    error = "--export and --links name the same file \"" + FileNameText(o.LinksFile) +
            "\"; give each workbook its own file";
    return false;
  }
#else
  if (!o.ExportFile.empty() || !o.LinksFile.empty() || !o.Format.empty()) {
    error = "this build has no spreadsheet export";
    return false;
  }
#endif
  return true;
}

// Writes the heading lines, the summary and then one section per tab. Returns false once the
// stream has failed. `conformance` may be null, and its line is also left out when nothing was
// judged.
bool WriteTextReport(const std::vector<TStats*>& sorted, std::ostream& out,
                     const TTextDecoder& decoder, const std::string& encoding,
                     const TConformance* conformance) {
  std::string text = "Encoding: " + CellText(encoding) + "\n";
  if (conformance && conformance->Judged())
    text += JoinText({"Conformance: ", ConformanceSummary(*conformance, SumConformance(*conformance, sorted)), "\n"});
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  const auto tabs = MakeTabNames(sorted);
  // Written in blocks as the rows are made: a tab can hold millions of rows.
  auto flush = [&] {
    // Writes and empties the shared buffer. `add` calls it once 64 KiB are reached, so the buffer
    // exceeds that by one row at most.
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
  };
  auto add = [&](const TGridRow& row) {
    for (std::size_t c = 0; c < row.Cells.size(); ++c) {
      if (c) text += '\t';
      // Decoding comes before escaping: a tab or line break inside a value turns into visible
      // text, so each row stays one line with its cells in place.
      text += CellText(decoder.Text(row.Cells[c]));
    }
    text += '\n';
    if (text.size() >= (std::size_t{1} << 16)) flush();
  };
  // Replacing the buffer loses nothing, because the heading lines have already been written. The
  // same holds at each tab after its flush.
  text = "== Summary\n";
  for (const TGridRow& row : SummaryRows(sorted, tabs)) add(row);
  flush();
  // Tested after each section, so a full disk ends the work early and the rows of the remaining
  // tabs are not made.
  if (!out) return false;
  for (const auto& name : tabs) {
    text = "== " + CellText(NameText(decoder, name)) + "\n";
    ForEachTabRow(sorted, name, add);
    flush();
    if (!out) return false;
  }
  return true;
}

std::string TextReport(const std::vector<TStats*>& sorted, const TTextDecoder& text,
                       const std::string& encoding, const TConformance* conformance) {
  std::ostringstream out;
  WriteTextReport(sorted, out, text, encoding, conformance);
  // On an expiring stream str() can hand over its buffer, which spares a copy of the whole report.
  return std::move(out).str();
}

std::string JsonReport(const std::vector<TStats*>& sorted, const std::vector<std::string>& messages,
                       const std::vector<std::string>& targets,
                       const std::vector<std::string>& links, const TTextDecoder& text,
                       const std::string& encoding, const TConformance* conformance) {
  // A conformance that judged nothing counts as none, so both its per-entry and its whole-file
  // members are left out.
  if (conformance && !conformance->Judged()) conformance = nullptr;
  std::string out = "{\"encoding\":";
  Json(out, encoding);
  out += ",\n\"entries\":[";
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const TStats& e = *sorted[i];
    if (i) out += ',';
    out += "\n{\"path\":";
    Json(out, text.PathText(e.Path(), kPathTagBytes));
    out += ",\"level\":" + std::to_string(e.Level) + ",\"tag\":";
    Json(out, text.Text(e.Tag()));
    out += ",\"flag\":";
    Json(out, std::string(1, e.Flag));
    out += ",\"count\":" + std::to_string(e.Count) + ",\"minSize\":" + std::to_string(e.MinSize) +
           ",\"maxSize\":" + std::to_string(e.MaxSize) + ",\"minOccur\":" +
           std::to_string(e.MinOccur) + ",\"maxOccur\":" + std::to_string(e.MaxOccur) +
           ",\"totalSize\":" + std::to_string(e.TotalSize) + ",\"childPaths\":[";
    // Children are named by the same decoded text as the "path" of an entry, so a reader can look
    // them up among the entries.
    const std::span<TStats* const> children = e.ChildPaths();
    for (std::size_t c = 0; c < children.size(); ++c) {
      if (c) out += ',';
      Json(out, text.PathText(children[c]->Path(), kPathTagBytes));
    }
    out += ']';
    if (conformance) JsonEntryConformance(out, *conformance, e, text);
    out += '}';
  }
  const auto tabs = MakeTabNames(sorted);
  out += "],\n\"tabs\":[";
  for (std::size_t t = 0; t < tabs.size(); ++t) {
    if (t) out += ',';
    Json(out, NameText(text, tabs[t]));
  }
  out += "],\n\"summary\":";
  JsonRows(out, SummaryRows(sorted, tabs), text);
  out += ",\n\"rows\":{";
  for (std::size_t t = 0; t < tabs.size(); ++t) {
    if (t) out += ',';
    out += '\n';
    // The key is made just as the name under "tabs", so each name there finds its rows here.
    Json(out, NameText(text, tabs[t]));
    out += ':';
    JsonRows(out, TabRows(sorted, tabs[t]), text);
  }
  out += '}';
  if (conformance) JsonConformance(out, *conformance, sorted, text);
  out += ",\n\"messages\":";
  JsonTexts(out, messages, text);
  out += ",\n\"targets\":";
  JsonTexts(out, targets, text);
  out += ",\n\"links\":";
  JsonTexts(out, links, text);
  out += "}\n";
  return out;
}

namespace {

// Suggestions offered for a tag path the file does not hold.
constexpr std::size_t kNearestShown = 5;
// Bytes of a value --values decodes whole; a longer one is streamed.
constexpr std::size_t kListedValueBytes = std::size_t{64} << 10;

// Empty when the file holds `path` (letter case ignored); else the message
// that says it does not, with the nearest paths it does hold.
std::string MissingPathMessage(const std::string& file, const std::string& path) {
  TRunProgress progress;
  TAnalysis analysis(progress);
  // Only the list of paths is wanted, so the costlier extras are switched off. Both settings must
  // be made before the run.
  analysis.LocateMissingTargets = false;
  analysis.JudgeConformance = false;
  // Answered as the report does by default, silently: a second look at a
  // file whose warnings were already given or are not wanted.
  RunWithPolicy(analysis, file, TAnswerPolicy{}, nullptr);
  std::vector<std::string> paths;
  for (const TStats* e : analysis.SortedStats()) {
    // The path is compared with the raw key, while the suggestions are collected as decoded text.
    // The first match ends the search with the empty answer.
    if (EqualNoCase(e->Path(), path)) return {};
    paths.push_back(analysis.Text().PathText(e->Path(), kPathTagBytes));
  }
  std::string message = FileNameText(file) + " has no tag path \"" + path + "\"";
  const std::vector<std::string> nearest = NearestPaths(path, paths, kNearestShown);
  // Since at least one suggestion is asked for, an empty list can only mean that the file has no
  // paths.
  if (nearest.empty()) return message + " (it holds none)";
  message += "; nearest: ";
  for (std::size_t i = 0; i < nearest.size(); ++i)
    message += (i ? ", \"" : "\"") + CellText(nearest[i]) + "\"";
  return message;
}

}  // namespace

// Lists one line per value: record number, tab, text. A value within the viewer's limit is decoded
// at once, and a longer one goes out piece by piece. Only when nothing was listed is the file
// analysed, to tell a path without values from one that does not exist.
int RunValues(const TReportOptions& options, std::ostream& out, std::ostream& err) {
  try {
    // Every value listed whole; one longer than the viewer keeps is read
    // again and written as it comes, never held whole.
    TRecordViewer viewer(options.File, options.ValuesPath, nullptr, kListedValueBytes);
    const TTextDecoder text(ReadFileCharset(options.File).Charset);
    std::string line;
    auto write = [&] {
      // Cleared before each write, so that errno belongs to the write that failed. The exception
      // leaves ShowAllData at once instead of reading the rest of the file for an output that is
      // gone.
      errno = 0;
      if (!(out << line)) throw TOutputFailed{};
    };
    // Continuation lines start lines of their own; a dropped '+' is marked.
    auto addText = [&](std::string_view decoded) {
      // Carriage returns in the decoded text separate continuation lines and are written as line
      // breaks.
      for (char c : MarkPlusDrops(decoded)) line += c == '\r' ? '\n' : c;
    };
    const std::int64_t listed = viewer.ShowAllData([&](std::int64_t recordNo, std::string_view value) {
      line = RecordNoText(recordNo);
      line += '\t';
      if (viewer.ValueCut()) {
        // Record number and tab must go out before the streaming starts, because the stream
        // callback clears `line` for each piece.
        write();
        TTextStream stream(text, [&](std::string_view decoded) {
          line.clear();
          addText(decoded);
          write();
        });
        auto add = [&](std::string_view piece) { stream.Add(piece); };
        viewer.StreamValue(add);
        // When Finish returns false, the whole value is fed through the same stream once more, so
        // StreamValue must be able to deliver it again from the start.
        if (!stream.Finish()) {
          viewer.StreamValue(add);
          stream.Finish();
        }
        // `line` still holds the last piece, which is already written; without the clear it would
        // be printed twice.
        line.clear();
      } else {
        addText(text.Text(value));
      }
      line += '\n';
      write();
    });
    if (const std::int64_t marked = viewer.PlusDropValues(); marked > 0)
      err << "warning: " << PlusDropNote(marked) << '\n';
    // Nothing listed: a mistyped path must not pass for one without values.
    if (listed == 0) {
      const std::string missing = MissingPathMessage(options.File, options.ValuesPath);
      // An empty message means the path exists and merely has no values: the run then succeeds
      // with no output.
      if (!missing.empty()) {
        err << "tagmetry-report: " << missing << '\n';
        return kExitUnreadable;
      }
    }
  } catch (const TOutputFailed&) {
    // The stream is still in its failed state, so Finish reports the error with the errno of that
    // write.
    return Finish(out, err, kExitUnreadable);
  } catch (const EFileError& e) {
    // This error's text is printed with the file name in front, whereas the other two are printed
    // alone.
    err << "tagmetry-report: " << FileNameText(options.File) << ": " << e.what() << '\n';
    return kExitUnreadable;
  } catch (const EFileIOError& e) {
    err << "tagmetry-report: " << e.what() << '\n';
    return kExitUnreadable;
  } catch (const EFileChanged& e) {
    err << "tagmetry-report: " << e.what() << '\n';
    return kExitUnreadable;
  }
  return Finish(out, err, kExitOk);
}

namespace {

// The order of the tests settles which option wins: help, version, comparison, --values, and only
// then the full analysis. An error that stops the analysis returns before anything is written to
// standard output.
int RunChosen(const TReportOptions& options, std::ostream& out, std::ostream& err,
              bool progressTerminal) {
  if (options.Help) {
    errno = 0;
    out << ReportUsage();
    return Finish(out, err, kExitOk);
  }
  if (options.Version) {
    errno = 0;
    out << "tagmetry-report " << kProductVersion << '\n';
    return Finish(out, err, kExitOk);
  }
  if (options.Compare) return RunCompare(options, out, err, progressTerminal);
  if (!options.ValuesPath.empty()) return RunValues(options, out, err);
  TWarnings answers(options, err);
  TTerminalProgress progress(err, progressTerminal);
  TAnswerPolicy policy;
  policy.AbortOnGap = options.AbortOnGap;
  policy.IgnoreDuplicates = options.IgnoreDuplicates;
  // With --strict the policy declines a file without a header, which shows up below as Declined().
  policy.AnalyseWithoutHeader = !options.Strict;
  TAnalysis analysis(progress);
  analysis.LocateMissingTargets = false;  // warnings give the message alone
  analysis.Standard = options.Standard;
  // WriteProblems is the only reader of the single breaks here, so other runs need not keep them.
  analysis.KeepConformanceBreaks(options.Problems);
  std::vector<std::string> targets, links;
  // Only the links workbook and the JSON output show the lists.
  if (!options.LinksFile.empty() || options.Json)
    analysis.OnLinkListsReady = [&](const TAnalysis& a) {
      // The lists are taken inside the callback, so it has to be set before the run starts.
      targets = a.TargetList();
      links = a.LinkList();
    };
  try {
    RunWithPolicy(analysis, options.File, policy, [&](const TQuestion& q) { answers.Told(q); });
  } catch (const EFileIOError& e) {
    err << "tagmetry-report: " << e.what() << '\n';
    return kExitUnreadable;
  } catch (const EFileChanged& e) {
    err << "tagmetry-report: " << e.what() << '\n';
    return kExitUnreadable;
  }
  if (analysis.Declined()) {
    // Under --strict the same words that would have been a warning are the error that ends the
    // run.
    err << "tagmetry-report: " << NotGedcomWarning(options.File) << '\n';
    return kExitUnreadable;
  }
  // These warnings are known only after the run, yet must be added before the JSON is made, which
  // prints the list as it then stands.
  if (analysis.FileEmpty()) answers.Warn(EmptyFileMessage(options.File));
  for (const std::string& message : ReaderLineMessages(analysis.Findings())) answers.Warn(message);
  if (!analysis.FileError().empty()) {
    err << "tagmetry-report: " << FileNameText(options.File) << ": " << analysis.FileError() << '\n';
    return kExitUnreadable;
  }
  const auto& sorted = analysis.SortedStats();
  // Workbooks come first: if one fails, no report is printed. If they succeed, the run goes on to
  // its normal output.
  if (!options.ExportFile.empty() || !options.LinksFile.empty()) {
#ifdef TAGMETRY_HAVE_EXPORT
    auto formatOf = [&](const std::string& file) {
      // Both checked by ParseReportArgs.
      const auto f = options.Format.empty() ? FormatOfFileName(file) : FormatFromName(options.Format);
      return f.value_or(TSaveFormat::Xls);
    };
    try {
      if (!options.ExportFile.empty())
        WriteResultsWorkbook(options.ExportFile, formatOf(options.ExportFile), sorted,
                             analysis.Text(), &analysis.Conformance());
      if (!options.LinksFile.empty())
        WriteLinksWorkbook(options.LinksFile, formatOf(options.LinksFile), targets, links,
                           analysis.Text());
    } catch (const std::exception& e) {
      err << "tagmetry-report: " << e.what() << '\n';
      return kExitUnreadable;
    }
#else
    err << "tagmetry-report: this build has no spreadsheet export\n";
    return kExitUsage;
#endif
  }
  // When several outputs are asked for, --problems wins over --check, and --check over --json.
  if (options.Problems) {
    errno = 0;
    WriteProblems(analysis, out);
    return Finish(out, err, kExitOk);
  }
  if (options.Check) {
    const TConformanceTotals totals = SumConformance(analysis.Conformance(), sorted);
    errno = 0;
    out << ConformanceSummary(analysis.Conformance(), totals) << '\n';
    // The verdict sets the exit status, unless Finish finds that the summary line itself could not
    // be written.
    return Finish(out, err, PassesCheck(totals) ? kExitOk : kExitCheckFailed);
  }
  const std::string encoding = analysis.CharsetText();
  errno = 0;
  if (options.Json)
    out << JsonReport(sorted, answers.Messages, targets, links, analysis.Text(), encoding, &analysis.Conformance());
  else
    WriteTextReport(sorted, out, analysis.Text(), encoding, &analysis.Conformance());
  return Finish(out, err, kExitOk);
}

}  // namespace

int RunReport(const TReportOptions& options, std::ostream& out, std::ostream& err,
              bool progressTerminal) {
  // Standard error is flushed only after the whole run, so a failure of any warning or message
  // along the way is seen here.
  const int code = RunChosen(options, out, err, progressTerminal);
  // Warnings or errors that could not be written are lost: as for standard
  // output, the exit status must not say all went well. There is nowhere left
  // to say why.
  if (err.flush()) return code;
  // The larger status is kept: by the numbers in the help text, 0 becomes 1 while 2 stays 2. A
  // comparison has a trouble status of its own.
  return options.Compare ? kCompareTrouble : std::max(code, kExitUnreadable);
}

}  // namespace tagmetry
