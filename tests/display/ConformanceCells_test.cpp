// The Allowed and Status cells beside Occur: marks where a parent line breaks
// the allowed number or a line would fail a check, and the grid's column map.
#include "ConformanceCells.h"

#include <gtest/gtest.h>

#include "Analysis.h"
#include "ColumnText.h"
#include "ConformanceText.h"
#include "TestSupport.h"

namespace {

using tagmetry::TEntryConformance;
using tagmetry::TLineStatus;

TEntryConformance Sums(std::initializer_list<std::pair<TLineStatus, std::int64_t>> lines) {
  TEntryConformance e;
  for (const auto& [s, n] : lines) e.Lines[static_cast<std::size_t>(s)] = n;
  return e;
}

TEST(ConformanceCells, GridColumnsPutAllowedAndStatusAfterOccur) {
  const int stats[] = {0, 1, 2, -1, -1, 3, 4, 5};
  for (int c = 0; c < tagmetry::kGridColumns; ++c) EXPECT_EQ(tagmetry::StatsColumnOf(c), stats[c]) << c;
  TEntryConformance e = Sums({{TLineStatus::Standard, 2}});
  e.HasAllowed = true;
  e.Max = 1;
  EXPECT_EQ(tagmetry::ConformanceCell(e, tagmetry::kAllowedColumn), "{0:1}");
  EXPECT_EQ(tagmetry::ConformanceCell(e, tagmetry::kStatusColumn), "standard");
  EXPECT_EQ(tagmetry::ConformanceCell(e, 2), "");
}

TEST(ConformanceCells, AllowedMarkedWhereAParentBreaksIt) {
  struct Case {
    bool HasAllowed;
    std::int64_t TooMany, TooFew;
    const char* Cell;
  };
  const Case cases[] = {
      {true, 0, 0, "{0:1}"},
      {true, 3, 0, "{0:1} !"},
      {true, 0, 2, "{0:1} !"},
      {false, 0, 0, ""},  // the parent allows it nowhere: no number to keep
  };
  for (const Case& c : cases) {
    TEntryConformance e = Sums({{TLineStatus::Standard, 1}});
    e.HasAllowed = c.HasAllowed;
    e.Max = 1;
    e.TooMany = c.TooMany;
    e.TooFew = c.TooFew;
    EXPECT_EQ(tagmetry::AllowedCell(e), c.Cell) << c.TooMany << "/" << c.TooFew;
  }
}

TEST(ConformanceCells, StatusMarkedWhereLinesWouldFailACheck) {
  struct Case {
    TEntryConformance Sums;
    std::int64_t BadValues;
    const char* Cell;
    TLineStatus Worst;
  };
  const Case cases[] = {
      {Sums({{TLineStatus::Standard, 4}}), 0, "standard", TLineStatus::Standard},
      {Sums({{TLineStatus::Extension, 4}}), 0, "extension", TLineStatus::Extension},
      {Sums({{TLineStatus::Continuation, 4}}), 0, "continuation", TLineStatus::Continuation},
      {Sums({{TLineStatus::Misplaced, 1}}), 0, "misplaced !", TLineStatus::Misplaced},
      {Sums({{TLineStatus::Undefined, 1}}), 0, "undefined !", TLineStatus::Undefined},
      {Sums({{TLineStatus::ExtensionDefined, 1}}), 0, "extension-defined !", TLineStatus::ExtensionDefined},
      {Sums({{TLineStatus::Standard, 4}}), 2, "standard !", TLineStatus::Standard},
      // Mixed: counts, most first; the least understood colours it.
      {Sums({{TLineStatus::Standard, 3}, {TLineStatus::Extension, 12}}), 0, "extension 12, standard 3",
       TLineStatus::Extension},
      {Sums({{TLineStatus::Standard, 30}, {TLineStatus::Unresolved, 1}}), 0, "standard 30, unresolved 1 !",
       TLineStatus::Unresolved},
      // Continuation lines joined to standard lines come after them and do not colour.
      {Sums({{TLineStatus::Standard, 141}, {TLineStatus::Continuation, 1814}}), 0, "standard 141, continuation 1,814",
       TLineStatus::Standard},
      {Sums({}), 0, "", TLineStatus::Standard},  // never judged
  };
  for (const Case& c : cases) {
    TEntryConformance e = c.Sums;
    e.BadValues = c.BadValues;
    EXPECT_EQ(tagmetry::StatusCell(e), c.Cell);
    EXPECT_EQ(tagmetry::WorstStatus(e), c.Worst) << c.Cell;
  }
}

// A required child no line of the file has has no row of its own: its
// parent's row is marked and says which.
TEST(ConformanceCells, ParentMarkedWhereARequiredChildIsMissingEverywhere) {
  tagmetry::test::TempFile file(
      "0 HEAD\n1 SOUR X\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
      "0 @R1@ REPO\n0 @R2@ REPO\n1 NAME Archive\n0 @R3@ REPO\n0 TRLR\n");
  tagmetry::test::ScriptedQuestions questions;
  tagmetry::test::RecordingProgress progress;
  tagmetry::TAnalysis analysis(questions, progress);
  analysis.RunAnalysis(file.Path());
  const tagmetry::TConformance& c = analysis.Conformance();
  const auto entry = [&](const char* key) -> const TEntryConformance& {
    const tagmetry::TStats* e = analysis.FindEntry(key);
    EXPECT_NE(e, nullptr) << key;
    static const TEntryConformance none;
    return e ? c.Entry(e->Index) : none;
  };
  EXPECT_EQ(tagmetry::StatusCell(entry("HEAD")), "standard !");
  EXPECT_EQ(tagmetry::ConformanceTip(entry("HEAD"), c, "HEAD"),
            "1 line lacks SUBM below it, which GEDCOM 5.5.1 requires.");
  // REPO.NAME has a row: it is marked there, not on REPO.
  EXPECT_EQ(entry("REPO").LacksRequired, 0);
  EXPECT_EQ(entry("REPO.NAME,V").TooFew, 2);
  EXPECT_EQ(tagmetry::StatusCell(entry("REPO")), "standard");
}

}  // namespace
