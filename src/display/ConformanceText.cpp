/*
 * Turns the tallies of a judged file into totals and English text. SumConformance folds the
 * entries into one TConformanceTotals, which ConformanceSummary words as sentences and PassesCheck
 * reduces to a yes or no. The functions that take a single entry or break need no totals and can
 * be called on their own. Nothing is kept between calls.
 */
#include "ConformanceText.h"

#include <algorithm>

#include "ByteText.h"
#include "ColumnText.h"

namespace tagmetry {

namespace {

std::string Count(std::int64_t n) { return IntWithCommas(n, 4); }

// Only exactly 1 takes the singular, so 0 reads "0 paths". Callers pass whole phrases where the
// verb has to agree as well.
std::string Plural(std::int64_t n, const char* one, const char* many) {
  return Count(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// An entry counts once under each status its lines have, but only once in NotUnderstoodPaths. One
// with 2 lines of one such status and 3 of another adds 1 to Paths for both, 1 to
// NotUnderstoodPaths and 5 to NotUnderstoodLines.
TConformanceTotals SumConformance(const TConformance& c, const std::vector<TStats*>& sorted) {
  TConformanceTotals t;
  for (const TStats* s : sorted) {
    const TEntryConformance& e = c.Entry(s->Index);
    bool strange = false;
    std::int64_t strangeLines = 0;
    for (int k = 0; k < kLineStatuses; ++k) {
      const std::int64_t n = e.Lines[static_cast<std::size_t>(k)];
      if (!n) continue;
      ++t.Paths[static_cast<std::size_t>(k)];
      t.Lines[static_cast<std::size_t>(k)] += n;
      if (NotUnderstood(static_cast<TLineStatus>(k))) {
        strange = true;
        strangeLines += n;
      }
    }
    if (strange) {
      ++t.NotUnderstoodPaths;
      t.NotUnderstoodLines += strangeLines;
      // Keys are appended in the order of the input, so this list is sorted only because `sorted`
      // is.
      t.NotUnderstood.emplace_back(s->Path());
    }
    if (e.BreaksCount()) ++t.CountBreaks;
    if (e.BadValues) {
      ++t.ValueBreakPaths;
      t.BadValues += e.BadValues;
    }
  }
  // A required path that never occurs has no entry for the loop to meet, so it is added here, once
  // per path however many parents lack it.
  t.CountBreaks += static_cast<std::int64_t>(c.MissingRequired().size());
  return t;
}

std::string VersionText(const TConformance& c) {
  std::string text = "GEDCOM " + c.VersionName();
  // Chosen is asked first, so a chosen version is reported as such whatever the file declares. The
  // last branch is left for a declared text that is neither chosen over nor recognised.
  if (c.Chosen())
    text += c.DeclaredText().empty() ? " (chosen; the file declares none)"
                                     : " (chosen; the file declares " + c.DeclaredText() + ")";
  else if (c.Declared())
    text += " (declared)";
  else if (c.DeclaredText().empty())
    text += " (none declared)";
  else
    text += " (the file declares " + c.DeclaredText() + ", which is not known here)";
  return text;
}

std::string ConformanceSummary(const TConformance& c, const TConformanceTotals& t) {
  std::string text = VersionText(c) + ". ";
  if (t.NotUnderstoodPaths == 0) {
    text += "Every path is standard.";
  } else {
    text += Plural(t.NotUnderstoodPaths, "path", "paths") + " (" +
            Plural(t.NotUnderstoodLines, "line", "lines") + ") other programs may not understand: ";
    bool first = true;
    // The numbers listed can add up to more than the leading path count, since a path with two
    // statuses appears under both. A status absent from kStatusOrder would go unlisted.
    for (const TLineStatus s : kStatusOrder) {
      const std::int64_t n = t.Paths[static_cast<std::size_t>(s)];
      if (!NotUnderstood(s) || n == 0) continue;
      if (!first) text += ", ";
      first = false;
      text += Count(n) + " " + std::string(StatusText(s));
    }
    text += ".";
  }
  if (t.CountBreaks == 0)
    text += " No path breaks its allowed number.";
  else
    text += JoinText({" ", Plural(t.CountBreaks, "path breaks its", "paths break their"), " allowed number."});
  if (t.BadValues == 0)
    text += " No value is of the wrong form.";
  else
    text += JoinText({" ", Plural(t.ValueBreakPaths, "path holds ", "paths hold "),
                      Plural(t.BadValues, "value", "values"), " of the wrong form."});
  return text;
}

bool PassesCheck(const TConformanceTotals& t) {
  for (int k = 0; k < kLineStatuses; ++k) {
    const auto s = static_cast<TLineStatus>(k);
    // Extension lines are let through although NotUnderstood may hold for them, so a file can pass
    // while its summary still lists extension paths.
    if (NotUnderstood(s) && !IsExtension(s) && t.Lines[static_cast<std::size_t>(k)] != 0) return false;
  }
  return t.CountBreaks == 0 && t.BadValues == 0;
}

std::string AllowedText(const TEntryConformance& e) {
  if (!e.HasAllowed) return {};
  // An unlimited maximum is stored as kMany and must be caught before the number is printed: Min 0
  // with kMany gives "{0:M}".
  return JoinText({"{", std::to_string(e.Min), ":", e.Max == standard::kMany ? std::string("M") : std::to_string(e.Max),
                   "}"});
}

std::string StatusCellText(const TEntryConformance& e) {
  std::vector<int> kinds;
  for (int k = 0; k < kLineStatuses; ++k)
    if (e.Lines[static_cast<std::size_t>(k)]) kinds.push_back(k);
  if (kinds.empty()) return {};
  // A lone status is shown without its count; counts appear only where statuses mix.
  if (kinds.size() == 1) return std::string(StatusText(static_cast<TLineStatus>(kinds[0])));
  // Most first, but the continuation lines joined to a path's lines after the
  // path's own: a note of 141 lines continued 1,814 times is a standard note.
  const auto continued = [](int k) { return static_cast<TLineStatus>(k) == TLineStatus::Continuation; };
  std::stable_sort(kinds.begin(), kinds.end(), [&](int a, int b) {
    // When just one of the two is the continuation status, the other goes first whatever the
    // counts: extension 12, standard 3 and 40 continuation lines come out in that order. Equal
    // counts keep the order of the enum, as the sort is stable.
    if (continued(a) != continued(b)) return continued(b);
    return e.Lines[static_cast<std::size_t>(a)] > e.Lines[static_cast<std::size_t>(b)];
  });
  std::string text;
  for (int k : kinds) {
    if (!text.empty()) text += ", ";
    text += std::string(StatusText(static_cast<TLineStatus>(k))) + " " + Count(e.Lines[static_cast<std::size_t>(k)]);
  }
  return text;
}

// Each test adds its own sentence, so an entry with several troubles gets them all, in this order.
std::string ConformanceTip(const TEntryConformance& e, const TConformance& c, std::string_view key) {
  std::vector<std::string> parts;
  const std::string version = "GEDCOM " + c.VersionName();
  auto lines = [&](TLineStatus s) { return e.Lines[static_cast<std::size_t>(s)]; };
  if (lines(TLineStatus::Extension))
    parts.push_back("Its tag is a program's own (it begins with \"_\"): other programs may drop it.");
  if (lines(TLineStatus::UndocumentedExtension))
    parts.push_back("Its tag is a program's own, and the header's schema (HEAD.SCHMA) does not document it: "
                    "other programs may drop it.");
  if (lines(TLineStatus::ExtensionDefined))
    parts.push_back("A standard tag under a program's own tag: its meaning there is that program's.");
  if (lines(TLineStatus::Misplaced)) parts.push_back(version + " defines this tag, but not under this parent.");
  if (lines(TLineStatus::Undefined)) parts.push_back(version + " does not define this tag.");
  if (lines(TLineStatus::Unresolved))
    parts.push_back("It stands under a line " + version + " does not allow there, so its meaning is unknown.");
  if (e.TooMany)
    parts.push_back(Plural(e.TooMany, "parent line holds", "parent lines hold") + " more than the " +
                    AllowedText(e) + " allowed.");
  if (e.TooFew)
    parts.push_back(Plural(e.TooFew, "parent line lacks", "parent lines lack") + " it, though " +
                    AllowedText(e) + " requires it.");
  if (e.LacksRequired) {
    // Drops the flag after the last comma, so "INDI.NAME,N" becomes "INDI.NAME"; a key without a
    // comma is kept whole.
    const std::string_view path = key.substr(0, key.rfind(','));
    for (const TMissingRequired& m : c.MissingRequired()) {
      const std::size_t dot = m.Path.rfind('.');
      // A missing path belongs here when everything before its last dot equals this entry's path:
      // "INDI.NAME.SURN" matches "INDI.NAME" and is reported as "SURN". Paths without a dot have
      // no parent and are skipped.
      if (dot == std::string::npos || std::string_view(m.Path).substr(0, dot) != path) continue;
      parts.push_back(Plural(m.Parents, "line lacks", "lines lack") + " " + m.Path.substr(dot + 1) +
                      " below it, which " + version + " requires.");
    }
  }
  if (e.BadValues)
    parts.push_back(Plural(e.BadValues, "value", "values") + " of " + Count(e.ValuesChecked) +
                    " checked " + (e.BadValues == 1 ? "is" : "are") + " not of the form " + version + " asks for.");
  std::string tip;
  for (const std::string& p : parts) tip += (tip.empty() ? "" : " ") + p;
  return tip;
}

std::string BreakText(const TBreak& b, const std::string& path) {
  // The line number is printed without thousands commas, unlike the counts elsewhere.
  return JoinText({"line ", std::to_string(b.Line), ": ", path, ": ", b.Why});
}

}  // namespace tagmetry
