// tagmetry-report: the whole analysis without a window, for scripts and
// people who check many files.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Analysis.h"

namespace tagmetry {

struct TReportOptions {
  std::string File;
  std::vector<std::string> Files;  // every file named; File is the first
  bool Compare = false;            // --compare
  bool All = false;                // --all
  bool Json = false;
  bool AbortOnGap = false;        // --on-gap abort
  bool IgnoreDuplicates = false;  // --on-duplicate ignore
  std::string ValuesPath;         // --values PATH
  std::string ExportFile;         // --export FILE
  std::string LinksFile;          // --links FILE
  std::string Format;             // --format xls|xlsx|ods
  bool Help = false;
  bool Version = false;           // --version
  bool Strict = false;            // --strict: refuse a file without a GEDCOM header
  std::string Standard;           // --standard VERSION: judged by it, not the declared one
  bool Problems = false;          // --problems: every breaking line
  bool Check = false;             // --check: the exit status says whether the file keeps to its version
};

// --check: the file keeps to its version (lines standard or extension, no
// number or value broken) or not.
constexpr int kExitCheckFailed = 1;

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitUnreadable = 1;
constexpr int kExitUsage = 2;

// Fills `options` from the arguments; false with `error` set on wrong usage.
bool ParseReportArgs(const std::vector<std::string>& args, TReportOptions& options,
                     std::string& error);
std::string ReportUsage();

// The window's grid as text: "Encoding: " and the character set in use, then
// "== Summary" and its rows, then "== NAME" and the rows of each record type;
// cells separated by tabs. `text` reads the file's bytes.
// `conformance` (when given and judged) adds a line "Conformance: " and the
// summary after the encoding.
std::string TextReport(const std::vector<TStats*>& sorted, const TTextDecoder& text,
                       const std::string& encoding, const TConformance* conformance = nullptr);
// The same text written to `out` one record type at a time, so that millions
// of entries never stand in memory as one text; stops at the first failed
// write and says whether all was written.
bool WriteTextReport(const std::vector<TStats*>& sorted, std::ostream& out,
                     const TTextDecoder& text, const std::string& encoding,
                     const TConformance* conformance = nullptr);
std::string JsonReport(const std::vector<TStats*>& sorted, const std::vector<std::string>& messages,
                       const std::vector<std::string>& targets,
                       const std::vector<std::string>& links, const TTextDecoder& text,
                       const std::string& encoding, const TConformance* conformance = nullptr);

// --values: every non-empty value of the lines with one tag path, in file order.
int RunValues(const TReportOptions& options, std::ostream& out, std::ostream& err);

// Cell text for a tab-separated line: display text, control bytes made visible.
std::string CellText(std::string_view bytes);
// Appends the display text of `bytes` as a JSON string.
void Json(std::string& out, std::string_view bytes);
void JsonList(std::string& out, const std::vector<std::string>& items);
// The progress bar drawn on standard error; draws nothing unless enabled.
std::unique_ptr<TRunProgress> MakeTerminalProgress(std::ostream& err, bool enabled);

// Runs the report; `progressTerminal` draws a progress bar on `err`.
int RunReport(const TReportOptions& options, std::ostream& out, std::ostream& err,
              bool progressTerminal);

}  // namespace tagmetry
