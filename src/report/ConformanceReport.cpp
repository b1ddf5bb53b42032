/*
 * Builds the conformance parts of the JSON report and writes the plain list of breaking lines. The
 * two public JSON functions append a member that starts with its own comma, so the caller must
 * have an object open with at least one member in it. Paths and values taken from the file go
 * through the decoder before Json escapes them, while verdict texts come ready-made from the
 * conformance helpers. Nothing here checks the output stream; the caller of WriteProblems has to.
 */
#include "ConformanceReport.h"

#include <ostream>

#include "ByteText.h"
#include "ConformanceText.h"
#include "PathKey.h"
#include "Report.h"

namespace tagmetry {

namespace {

// Lines of each status, named as in the JSON.
void JsonStatusCounts(std::string& out, const std::array<std::int64_t, kLineStatuses>& counts) {
  // A status with no lines is left out, so a reader must take an absent key as 0. Counts of 0, 3,
  // 0, 2 give two members and one comma, which is why `first` decides the comma and not `k`.
  out += '{';
  bool first = true;
  for (int k = 0; k < kLineStatuses; ++k) {
    const std::int64_t n = counts[static_cast<std::size_t>(k)];
    if (!n) continue;
    if (!first) out += ',';
    first = false;
    Json(out, StatusKey(static_cast<TLineStatus>(k)));
    out += ':' + std::to_string(n);
  }
  out += '}';
}

// The path a break or missing child is told by: the key without its flag.
std::string BarePath(std::string_view key, const TTextDecoder& text) {
  // "INDI.BIRT.DATE,V" gives "INDI.BIRT.DATE". Without a comma rfind returns npos and the whole
  // key is kept.
  return text.PathText(key.substr(0, key.rfind(',')), kPathTagBytes);
}

}  // namespace

void JsonEntryConformance(std::string& out, const TConformance& c, const TStats& s, const TTextDecoder& text) {
  const TEntryConformance& e = c.Entry(s.Index);
  out += ",\"conformance\":{\"status\":";
  JsonStatusCounts(out, e.Lines);
  out += ",\"allowed\":";
  Json(out, AllowedText(e));
  out += ",\"tooMany\":" + std::to_string(e.TooMany) + ",\"tooFew\":" + std::to_string(e.TooFew) +
         ",\"valuesChecked\":" + std::to_string(e.ValuesChecked) + ",\"badValues\":" + std::to_string(e.BadValues) +
         ",\"badFirst\":[";
  const std::vector<TBadValue>& bad = c.BadFirst(s.Index);
  for (std::size_t i = 0; i < bad.size(); ++i) {
    if (i) out += ',';
    out += "{\"line\":" + std::to_string(bad[i].Line) + ",\"value\":";
    Json(out, text.Text(bad[i].Value));
    out += ",\"why\":";
    Json(out, bad[i].Why);
    out += '}';
  }
  out += "]}";
}

void JsonConformance(std::string& out, const TConformance& c, const std::vector<TStats*>& sorted,
                     const TTextDecoder& text) {
  const TConformanceTotals t = SumConformance(c, sorted);
  out += ",\n\"conformance\":{\"version\":";
  Json(out, c.VersionName());
  out += ",\"declared\":";
  out += c.Declared() ? "true" : "false";
  out += ",\"summary\":";
  Json(out, ConformanceSummary(c, t));
  out += ",\"pathsByStatus\":";
  JsonStatusCounts(out, t.Paths);
  out += ",\"linesByStatus\":";
  JsonStatusCounts(out, t.Lines);
  out += ",\"cardinalityBreaks\":" + std::to_string(t.CountBreaks) +
         ",\"valueBreaks\":" + std::to_string(t.ValueBreakPaths) + ",\"missingRequired\":[";
  for (std::size_t i = 0; i < c.MissingRequired().size(); ++i) {
    const TMissingRequired& m = c.MissingRequired()[i];
    if (i) out += ',';
    out += "{\"path\":";
    Json(out, text.PathText(m.Path, kPathTagBytes));
    out += ",\"parents\":" + std::to_string(m.Parents) + '}';
  }
  out += "],\"notUnderstood\":[";
  for (std::size_t i = 0; i < t.NotUnderstood.size(); ++i) {
    if (i) out += ',';
    Json(out, text.PathText(t.NotUnderstood[i], kPathTagBytes));
  }
  out += "]}";
}

void WriteProblems(const TAnalysis& analysis, std::ostream& out) {
  const std::vector<TStats*> list = analysis.StatsList();
  std::string text;
  for (const TBreak& b : analysis.Conformance().Breaks()) {
    // Entry is a position in StatsList(), so the list and the breaks must come from the same
    // analysis.
    text += BreakText(b, BarePath(list[b.Entry]->Path(), analysis.Text()));
    text += '\n';
    // Writing at 64 KiB bounds the buffer however many breaks there are; the remainder goes out
    // after the loop.
    if (text.size() >= (std::size_t{1} << 16)) {
      out << text;
      text.clear();
    }
  }
  out << text;
}

}  // namespace tagmetry
