// The results and links-and-targets workbooks, written in each format and
// read back with independent readers.
#include "ExportWorkbooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

#include "ByteText.h"
#include "ColumnText.h"
#include "ConformanceText.h"
#include "ReadBack.h"
#include "RecordViewer.h"
#include "TestSupport.h"

using namespace tagmetry;
using tagmetry::test::Analysed;
using tagmetry::test::Differences;
using tagmetry::test::Expected;
using tagmetry::test::ReadBack;
using tagmetry::test::ReadFile;
using tagmetry::test::TempDir;
using tagmetry::test::TReadBook;
using tagmetry::test::TReadCell;
using tagmetry::test::TReadSheet;
using tagmetry::test::WriteFile;
using Strings = std::vector<std::string>;

namespace {

const TSaveFormat AllFormats[] = {TSaveFormat::Xls, TSaveFormat::Xlsx, TSaveFormat::Ods};

TEST(SaveDialog, FormatsFilterAndProposedName) {
  EXPECT_EQ(SaveFormats(1), TSaveFormat::Xls);
  EXPECT_EQ(SaveFormats(2), TSaveFormat::Xlsx);
  EXPECT_EQ(SaveFormats(3), TSaveFormat::Ods);
  EXPECT_THROW(SaveFormats(0), EExportError);
  EXPECT_THROW(SaveFormats(4), EExportError);
  EXPECT_STREQ(SaveFilter,
               "Microsoft Excel 97/2000/XP files (*.xls)|*.xls|Microsoft Excel 2007 files (*.xlsx)|*.xlsx|"
               "OpenOffice files (*.ods)|*.ods|");
  EXPECT_STREQ(SaveResultsTitle, "Save results to Spreadsheet");
  EXPECT_STREQ(SaveLinksTitle, "Save Links and Targets to Spreadsheet");
  const std::pair<std::string, std::string> names[] = {
      {"/srv/me/trees/Family.ged", "Family.xls"},
      {"Family.GED", "Family.xls"},
      {"Family", "Family.xls"},
      {"dir.v2/Family", "Family.xls"},
      {"my.tree.ged", "my.tree.xls"},
  };
  for (const auto& [in, out] : names) EXPECT_EQ(ProposedFileName(in), out) << in;

  EXPECT_EQ(FormatFromName("xls"), TSaveFormat::Xls);
  EXPECT_EQ(FormatFromName(".XLSX"), TSaveFormat::Xlsx);
  EXPECT_EQ(FormatFromName("Ods"), TSaveFormat::Ods);
  EXPECT_EQ(FormatFromName("csv"), std::nullopt);
  EXPECT_EQ(FormatFromName(""), std::nullopt);
  EXPECT_EQ(FormatOfFileName("out/tree.ods"), TSaveFormat::Ods);
  EXPECT_EQ(FormatOfFileName("tree.xls.bak"), std::nullopt);
  EXPECT_EQ(FormatOfFileName("tree"), std::nullopt);
}

// HEAD, INDI, FAM, SOUR, SOURCE and TRLR records: values up to and past the
// size limit, a total above 9,999, a deep tag, repeats, an empty total.
std::string ResultsFixture() {
  std::string s = "0 HEAD\n1 SOUR prog\n2 VERS 1\n1 CHAR UTF-8\n";
  for (int i = 1; i <= 30; ++i) {
    s += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Person " + std::string(400, 'n') + "/" +
         std::to_string(i) + "/\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Town\n3 MAP\n4 LATI N1\n";
    if (i % 2) s += "1 FAMS @F1@\n1 NOTE a\n1 NOTE b\n";
  }
  s += "1 NOTE " + std::string(5000, 'x') + "\n";
  s += "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 MARR\n";
  s += "0 @S1@ SOUR\n1 TITL Parish book\n0 @S2@ SOURCE\n1 TITL Other\n";
  s += "0 TRLR\n";
  return s;
}

TEST(ResultsWorkbook, LayoutInEveryFormat) {
  Analysed run(ResultsFixture());
  const auto& sorted = run.Analysis.SortedStats();
  TempDir dir;
  TReadBook first;
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const auto path = dir / (std::string("results.") + FormatExtension(f));
    WriteResultsWorkbook(path, f, sorted, TTextDecoder());
    const TReadBook got = ReadBack(path, f);
    Strings names;
    for (const auto& s : got) names.push_back(s.Name);
    EXPECT_EQ(names, (Strings{"FAM", "HEAD", "INDI", "SOUR", "SOURCE"}));  // no TRLR
    ASSERT_EQ(got.size(), 5u);

    const char* headings[] = {"Tags", "Flag", "Occur", "Count", "Size", "Total"};
    const char* aligns[] = {"left", "center", "center", "right", "center", "right"};
    const double widths[] = {15, 5, 7, 7, 10, 10};
    for (const TReadSheet& s : got) {
      SCOPED_TRACE(s.Name);
      std::uint32_t last = 0;
      for (const auto& [pos, cell] : s.Cells) last = std::max(last, pos.first);
      for (std::uint32_t c = 0; c < 6; ++c) {
        const TReadCell* h = s.At(0, c);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->Type, 's');
        EXPECT_EQ(h->Text, headings[c]);
        EXPECT_TRUE(h->Bold);
        EXPECT_NEAR(s.Widths.at(static_cast<int>(c)), widths[c], 0.1);
        // Every row up to the last carries the column's alignment, the empty
        // row 1 as blank cells.
        for (std::uint32_t r = 0; r <= last; ++r) {
          const TReadCell* cell = s.At(r, c);
          ASSERT_NE(cell, nullptr) << r << "," << c;
          EXPECT_EQ(cell->Align, aligns[c]) << r << "," << c;
          if (r > 0) {
            EXPECT_FALSE(cell->Bold);
          }
        }
        EXPECT_EQ(s.At(1, c)->Type, 'b');
      }
      // Row 2 is the record type's own entry: no occurrence range.
      EXPECT_EQ(s.At(2, 0)->Text, s.Name);
      EXPECT_EQ(s.At(2, 2)->Type, 'b');
      for (std::uint32_t r = 2; r <= last; ++r) {
        EXPECT_EQ(s.At(r, 3)->Type, 'n');
        EXPECT_EQ(s.At(r, 3)->Format, "General");
        const TReadCell* total = s.At(r, 5);
        if (total->Type == 'n') {
          EXPECT_EQ(total->Format, "#,##0");
        }
      }
    }
    const TReadSheet& indi = got[2];
    const TStats* indiEntry = run.Entry("INDI");
    EXPECT_EQ(indi.At(2, 3)->Number, 30);
    EXPECT_EQ(indi.At(2, 4)->Text, ColumnText(*indiEntry, 6));  // no mark in row 2
    EXPECT_EQ(indi.At(2, 5)->Number, static_cast<double>(indiEntry->TotalSize));
    // A later row: indentation kept, " !" marks, a blank total.
    std::map<std::string, std::uint32_t> rowOf;
    for (const auto& [pos, cell] : indi.Cells)
      if (pos.second == 0 && cell.Type == 's') rowOf[cell.Text] = pos.first;
    ASSERT_TRUE(rowOf.count(std::string(16, ' ') + "LATI !"));
    ASSERT_TRUE(rowOf.count("    NOTE"));
    ASSERT_TRUE(rowOf.count("    BIRT"));
    const std::uint32_t note = rowOf["    NOTE"], birt = rowOf["    BIRT"];
    EXPECT_EQ(indi.At(note, 2)->Text, "0-2");
    EXPECT_EQ(indi.At(note, 4)->Text, "1-5000 !");
    EXPECT_EQ(indi.At(note, 5)->Number, 5030);
    EXPECT_EQ(indi.At(birt, 5)->Type, 'b');  // TotalSize 0: no number written
    EXPECT_EQ(indi.At(birt, 4)->Type, 'b');
    EXPECT_EQ(indi.At(birt, 3)->Number, 30);
    const auto name = rowOf["    NAME"];
    EXPECT_GT(indi.At(name, 5)->Number, 9999);
    // SOURCE entries stay off the SOUR sheet.
    EXPECT_EQ(got[3].At(3, 0)->Text, "    TITL");
    EXPECT_EQ(got[3].At(4, 0), nullptr);

    // The file holds what the workbook model holds, and the three formats agree.
    TWorkbook model;
    BuildResultsWorkbook(model, sorted);
    EXPECT_EQ(Differences(Expected(model), got), "");
    if (first.empty()) first = got;
    else EXPECT_EQ(Differences(first, got), "");
  }
}

TEST(ResultsWorkbook, OnlyTrailerGivesAWorkbookWithoutRecordSheets) {
  Analysed run("0 TRLR\n");
  TWorkbook model;
  BuildResultsWorkbook(model, run.Analysis.SortedStats());
  EXPECT_TRUE(model.Sheets().empty());
  TempDir dir;
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const auto path = dir / (std::string("trlr.") + FormatExtension(f));
    WriteResultsWorkbook(path, f, run.Analysis.SortedStats(), run.Analysis.Text());
    const auto got = ReadBack(path, f);
    ASSERT_EQ(got.size(), 1u);  // the formats need one sheet: an empty one
    EXPECT_EQ(got[0].Name, "Sheet1");
    EXPECT_TRUE(got[0].Cells.empty());
  }
}

// A file declared ANSEL: record types, tags and labels as its letters.
TEST(ResultsWorkbook, TextsInTheFilesCharacterSet) {
  Analysed run("0 HEAD\n1 CHAR ANSEL\n0 @I\xE2" "e@ _\xE2" "ETAT\n1 _N\xE8O v\n1 FAMS @F\xE8o@\n0 TRLR\n");
  TempDir dir;
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const auto path = dir / (std::string("r.") + FormatExtension(f));
    WriteResultsWorkbook(path, f, run.Analysis.SortedStats(), run.Analysis.Text());
    const auto got = ReadBack(path, f);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].Name, "_\xC3\x89TAT");
    ASSERT_NE(got[1].At(2, 0), nullptr);
    EXPECT_EQ(got[1].At(2, 0)->Text, "_\xC3\x89TAT");
    ASSERT_NE(got[1].At(4, 0), nullptr);
    EXPECT_EQ(got[1].At(4, 0)->Text, "    _N\xC3\x96");

    const auto links = dir / (std::string("l.") + FormatExtension(f));
    WriteLinksWorkbook(links, f, run.TargetsSeen, run.LinksSeen, run.Analysis.Text());
    const auto sheet = ReadBack(links, f).at(0);
    ASSERT_NE(sheet.At(1, 2), nullptr);
    EXPECT_EQ(sheet.At(1, 2)->Text, "F\xC3\xB6");
    ASSERT_NE(sheet.At(2, 0), nullptr);
    EXPECT_EQ(sheet.At(2, 0)->Text, "I\xC3\xA9");
  }
}

// A value of the torture-test file, written to a cell through the file's decoder.
TEST(Workbook, AnselValueInACell) {
  const std::string file = test::RealGedcomFile("tgc55c.ged").string();
  if (file.empty()) GTEST_SKIP() << test::MissingRealFile("tgc55c.ged");
  std::string copr;
  TRecordViewer(file, "HEAD.COPR,V").ShowAllData([&](std::int64_t, std::string_view v) { copr = v; });
  TWorkbook book(TTextDecoder(ReadFileCharset(file).Charset));
  book.AddSheet("Values").WriteText(0, 0, copr);
  TempDir dir;
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const auto path = dir / (std::string("v.") + FormatExtension(f));
    book.SaveToFile(path, f);
    const auto got = ReadBack(path, f);
    ASSERT_NE(got.at(0).At(0, 0), nullptr);
    EXPECT_EQ(got[0].At(0, 0)->Text, "\xC2\xA9 1997 by H. Eichmann, parts \xC2\xA9 1999-2000 by J. A. Nairn.");
  }
}

// Tags from a hostile file: invalid UTF-8, control characters, XML markup and
// record types a format refuses as sheet names.
TEST(ResultsWorkbook, HostileTags) {
  Analysed run("0 HEAD\n1 <a&b>\n1 X\x01Y\n1 CAF\xC9\n0 @I1@ INDI\n1 _\xE9T\xC3\xA9 v\n");
  TempDir dir;
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const auto path = dir / (std::string("h.") + FormatExtension(f));
    WriteResultsWorkbook(path, f, run.Analysis.SortedStats(), run.Analysis.Text());
    const auto got = ReadBack(path, f);
    ASSERT_EQ(got.size(), 2u);
    Strings tags;
    for (const auto& [pos, cell] : got[0].Cells)
      if (pos.second == 0 && pos.first >= 3) tags.push_back(cell.Text);
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (Strings{"    <a&b>", "    CAF\xC3\x89", "    X\xEF\xBF\xBDY"}));
    EXPECT_EQ(got[1].At(3, 0)->Text, "    _\xC3\xA9T\xC3\x83\xC2\xA9");  // not UTF-8 as a whole
  }
}

// Record types a sheet name cannot hold as written: each gets a sheet of its
// own with the characters replaced, named uniquely, in every format; its rows
// show the type as written.
TEST(ResultsWorkbook, RecordTypesNoSheetNameHolds) {
  const std::vector<std::string> types = {"[A]", "B:C", "B/C", "F?G", "H/I", "'Q'", "X\x01Y", "S*", "HISTORY"};
  std::string content = "0 HEAD\n";
  for (std::size_t i = 0; i < types.size(); ++i)
    content += "0 @R" + std::to_string(i) + "@ " + types[i] + "\n1 NAME n\n";
  Analysed run(content + "0 TRLR\n");
  const Strings want = {"_A_", "B_C", "B_C (2)", "F_G", "H_I", "_Q_", "X_Y", "S_", "HISTORY (2)"};
  TempDir dir;
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const auto path = dir / (std::string("types.") + FormatExtension(f));
    WriteResultsWorkbook(path, f, run.Analysis.SortedStats(), run.Analysis.Text());
    std::map<std::string, std::string> typeOfSheet;
    for (const auto& sheet : ReadBack(path, f))
      if (const TReadCell* cell = sheet.At(2, 0)) typeOfSheet[sheet.Name] = cell->Text;
    std::string seen;
    for (const auto& [name, type] : typeOfSheet) seen += name + "=" + type + "\n";
    ASSERT_EQ(typeOfSheet.size(), types.size() + 1) << "HEAD and one sheet per type:\n" << seen;
    for (std::size_t i = 0; i < types.size(); ++i) {
      const std::string shown = types[i] == "X\x01Y" ? "X\xEF\xBF\xBDY" : types[i];
      // Sheets come in the fixed path order, not in file order: look each up.
      const auto it = std::find_if(want.begin(), want.end(), [&](const std::string& n) {
        return typeOfSheet.count(n) && typeOfSheet[n] == shown;
      });
      EXPECT_NE(it, want.end()) << shown;
    }
    for (const std::string& n : want) EXPECT_EQ(typeOfSheet.count(n), 1u) << n;
  }
}

// Record types alike once decoded ("\xC3X" as Windows-1252 reads like the
// UTF-8 "\xC3\x83X") or alike without regard to case for letters outside
// ASCII each keep a sheet of their own and their rows.
TEST(ResultsWorkbook, RecordTypesAlikeGetTheirOwnSheets) {
  Analysed run("0 HEAD\n0 @A@ \xC3X\n1 NAME one\n0 @B@ \xC3\x83X\n1 NAME two\n1 NOTE n\n"
               "0 @C@ \xC3\x89TAT\n0 @D@ \xC3\xA9tat\n1 X y\n0 TRLR\n");
  TempDir dir;
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const auto path = dir / (std::string("alike.") + FormatExtension(f));
    WriteResultsWorkbook(path, f, run.Analysis.SortedStats(), run.Analysis.Text());
    Strings names, rows;
    for (const auto& sheet : ReadBack(path, f)) {
      names.push_back(sheet.Name);
      rows.push_back(std::to_string(sheet.Cells.size()));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Strings{"HEAD", "\xC3\x83X", "\xC3\x83X (2)", "\xC3\x89TAT", "\xC3\xA9tat (2)"}));
  }
}

// Rows below the heading as {Targets, Links, No Target}; "" is no cell.
using Rows = std::vector<std::array<std::string, 3>>;

Rows LinkRows(const TReadSheet& s) {
  std::uint32_t last = 0;
  for (const auto& [pos, cell] : s.Cells) last = std::max(last, pos.first);
  Rows rows;
  for (std::uint32_t r = 1; r <= last; ++r) {
    std::array<std::string, 3> row;
    for (std::uint32_t c = 0; c < 3; ++c)
      if (const TReadCell* cell = s.At(r, c)) {
        EXPECT_EQ(cell->Type, 's') << r << "," << c;  // every cell is text
        row[c] = cell->Text;
      }
    rows.push_back(row);
  }
  return rows;
}

TEST(LinksWorkbook, MergeInEveryFormat) {
  struct Case {
    Strings Targets, Links;
    Rows Want;
  } cases[] = {
      {{"F1", "I1", "I2"}, {"I1", "I2", "I9"}, {{"F1", "", ""}, {"I1", "I1", ""}, {"I2", "I2", ""}, {"", "", "I9"}}},
      {{"A1", "B2", "C3"}, {"Z9"}, {{"A1", "", ""}, {"B2", "", ""}, {"C3", "", ""}, {"", "", "Z9"}}},
      {{}, {"I1", "I2"}, {{"", "", "I1"}, {"", "", "I2"}}},
      {{"I1", "I2"}, {}, {{"I1", "", ""}, {"I2", "", ""}}},
      // Letter case aside, as the link check finds targets.
      {{"I5"}, {"i5"}, {{"I5", "i5", ""}}},
      {{"i5"}, {"I5", "J1"}, {{"i5", "I5", ""}, {"", "", "J1"}}},
      // Same letters, different case: the byte-equal one still pairs.
      {{"I5", "i5"}, {"i5"}, {{"I5", "", ""}, {"i5", "i5", ""}}},
      {{"I5", "i5"}, {"I5", "i5"}, {{"I5", "I5", ""}, {"i5", "i5", ""}}},
      // More spellings linked than targets: each link still has its target.
      {{"I5"}, {"I5", "i5"}, {{"I5", "I5", ""}, {"", "i5", ""}}},
      {{"I5"}, {"i5", "i5x"}, {{"I5", "i5", ""}, {"", "", "i5x"}}},
      {{"007", "12"}, {"007"}, {{"007", "007", ""}, {"12", "", ""}}},  // digits stay text
      {{}, {}, {}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    Strings targets = c.Targets, links = c.Links;
    std::sort(targets.begin(), targets.end(), PathLess());
    std::sort(links.begin(), links.end(), PathLess());
    for (TSaveFormat f : AllFormats) {
      SCOPED_TRACE(FormatExtension(f));
      const auto path = dir / (std::string("links.") + FormatExtension(f));
      WriteLinksWorkbook(path, f, targets, links, TTextDecoder());
      const auto got = ReadBack(path, f);
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].Name, "Links");
      const char* headings[] = {"Targets", "Links", "No Target"};
      for (std::uint32_t col = 0; col < 3; ++col) {
        ASSERT_NE(got[0].At(0, col), nullptr);
        EXPECT_EQ(got[0].At(0, col)->Text, headings[col]);
        EXPECT_TRUE(got[0].At(0, col)->Bold);
        EXPECT_EQ(got[0].At(0, col)->Align, "general");
        EXPECT_NEAR(got[0].Widths.at(static_cast<int>(col)), 15, 0.1);
      }
      EXPECT_EQ(LinkRows(got[0]), c.Want);
    }
  }
}

TEST(LinksWorkbook, ListsOfARunAndTooManyRowsForXls) {
  Analysed run("0 @I1@ INDI\n1 FAMS @F1@\n1 NOTE @N9@\n0 @F1@ FAM\n1 HUSB @I1@\n0 @i5@ NOTE\n1 NOTE @I5@\n0 TRLR\n");
  {
    TempDir dir;
    WriteLinksWorkbook(dir / "run.ods", TSaveFormat::Ods, run.TargetsSeen, run.LinksSeen, run.Analysis.Text());
    const auto got = ReadBack(dir / "run.ods", TSaveFormat::Ods);
    ASSERT_EQ(got.size(), 1u);
    // @I5@ names the record @i5@ for the link check, and so here: only N9 has no target.
    EXPECT_EQ(run.Analysis.MissingTargets(), 1);
    EXPECT_EQ(LinkRows(got[0]), (Rows{{"F1", "F1", ""}, {"I1", "I1", ""}, {"i5", "I5", ""}, {"", "", "N9"}}));
  }

  TempDir dir;
  // 65,535 targets fill an .xls sheet exactly; one more does not fit.
  Strings many;
  for (int i = 0; i < 65536; ++i) many.push_back(tagmetry::test::Id(i));
  std::sort(many.begin(), many.end(), PathLess());
  const auto path = dir / "links.xls";
  WriteFile(path, "previous");
  try {
    WriteLinksWorkbook(path, TSaveFormat::Xls, many, {}, TTextDecoder());
    ADD_FAILURE() << "no error";
  } catch (const EExportError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("65,536"), std::string::npos) << m;
    EXPECT_NE(m.find(".xlsx or .ods"), std::string::npos) << m;
  }
  EXPECT_TRUE(ReadFile(path) == "previous");
  many.pop_back();
  WriteLinksWorkbook(path, TSaveFormat::Xls, many, {}, TTextDecoder());
  EXPECT_EQ(dir.Files(), Strings{"links.xls"});
  many.push_back("J1");
  WriteLinksWorkbook(dir / "links.xlsx", TSaveFormat::Xlsx, many, {}, TTextDecoder());
}

// A real sample file: each format holds exactly what the model holds.
TEST(ResultsWorkbook, SampleFile) {
  const auto sample = tagmetry::test::RealGedcomFile("allged.ged");
  if (sample.empty()) GTEST_SKIP() << tagmetry::test::MissingRealFile("allged.ged");
  Analysed run(ReadFile(sample), std::vector<TButton>(100, TButton::OK));
  TWorkbook model;
  BuildResultsWorkbook(model, run.Analysis.SortedStats());
  ASSERT_FALSE(model.Sheets().empty());
  TempDir dir;
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const auto path = dir / (std::string("allged.") + FormatExtension(f));
    model.SaveToFile(path, f);
    EXPECT_EQ(Differences(Expected(model), ReadBack(path, f)), "");
  }
}

// An .ods holds widths as lengths; Calc turns them back into characters by the
// metrics of whatever font it finds for its default, which varies with the fonts
// installed. The widths must keep their proportions; they are then set aside.
void ExpectSameProportions(TReadBook& want, TReadBook& got) {
  constexpr double Pad = 0.7109375;  // what Calc adds to a width in characters
  for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
    double scale = 0;
    for (const auto& [c, w] : want[i].Widths) {
      const auto it = got[i].Widths.find(c);
      if (it == got[i].Widths.end()) continue;
      const double s = (it->second + Pad) / (w + Pad);
      if (scale == 0) scale = s;
      EXPECT_NEAR(s, scale, 0.02 * scale) << want[i].Name << " width " << c;
    }
    want[i].Widths.clear();
    got[i].Widths.clear();
  }
}

// Opens each format in LibreOffice Calc: the links sheet converted to CSV,
// and the results workbook converted to .xlsx, whose cells, bold headings,
// alignments, number formats and widths must be those written.
TEST(LibreOffice, OpensEveryFormat) {
  if (!tagmetry::test::HaveLibreOffice())
    GTEST_SKIP() << "libreoffice is not installed; the round trip through Calc is not checked";
  TempDir dir;
  auto convert = [&](const std::string& name, const char* to) {
    return tagmetry::test::ConvertWithLibreOffice(dir.Path(), name, to);
  };
  Analysed run(ResultsFixture());
  TWorkbook model;
  BuildResultsWorkbook(model, run.Analysis.SortedStats());
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const std::string ext = FormatExtension(f);
    WriteLinksWorkbook(dir / ("links." + ext), f, {"F1", "I1", "I2"}, {"I1", "I2", "I9"}, TTextDecoder());
    ASSERT_TRUE(convert("links." + ext, "csv"));
    EXPECT_EQ(ReadFile(dir / "out" / "links.csv"), "Targets,Links,No Target\nF1,,\nI1,I1,\nI2,I2,\n,,I9\n");

    model.SaveToFile(dir / ("results." + ext), f);
    const std::string copy = "results-" + ext + ".xlsx";
    std::filesystem::rename(dir / ("results." + ext), dir / ("results-" + ext + "." + ext));
    ASSERT_TRUE(convert("results-" + ext + "." + ext, "xlsx"));
    auto want = Expected(model);
    auto got = ReadBack(dir / "out" / copy, TSaveFormat::Xlsx);
    if (f == TSaveFormat::Ods) ExpectSameProportions(want, got);
    EXPECT_EQ(Differences(want, got), "");
  }
}

}  // namespace

namespace {

// A 5.5.1 file with a program's own tag, a misplaced date, a birth with two
// dates, a sex of the wrong form, and no submitter in the header.
const char* const kJudgedFixture =
    "0 HEAD\n1 SOUR X\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME A /B/\n1 SEX X\n1 _UID 1\n1 DATE 1900\n1 BIRT\n2 DATE 1900\n2 DATE 1901\n"
    "0 TRLR\n";

}  // namespace

TEST(ResultsWorkbook, JudgedFileHasAllowedStatusAndAConformanceSheet) {
  Analysed run(kJudgedFixture);
  const auto& sorted = run.Analysis.SortedStats();
  const TConformance& judged = run.Analysis.Conformance();
  ASSERT_TRUE(judged.Judged());
  TempDir dir;
  TWorkbook model;
  BuildResultsWorkbook(model, sorted, &judged);
  TReadBook first;
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const auto path = dir / (std::string("judged.") + FormatExtension(f));
    WriteResultsWorkbook(path, f, sorted, run.Analysis.Text(), &judged);
    const TReadBook got = ReadBack(path, f);
    Strings names;
    for (const auto& s : got) names.push_back(s.Name);
    EXPECT_EQ(names, (Strings{"HEAD", "INDI", "Conformance"}));
    ASSERT_EQ(got.size(), 3u);

    const TReadSheet& indi = got[1];
    const char* headings[] = {"Tags", "Flag", "Occur", "Allowed", "Status", "Count", "Size", "Total"};
    for (std::uint32_t c = 0; c < 8; ++c) {
      ASSERT_NE(indi.At(0, c), nullptr) << c;
      EXPECT_EQ(indi.At(0, c)->Text, headings[c]);
    }
    std::map<std::string, std::uint32_t> rowOf;
    for (const auto& [pos, cell] : indi.Cells)
      if (pos.second == 0 && cell.Type == 's') rowOf[cell.Text] = pos.first;
    struct Row {
      const char* Tags;
      const char* Allowed;  // "" for a blank cell
      const char* Status;
    };
    const Row rows[] = {
        {"    BIRT", "{0:M}", "standard"},
        {"        DATE", "{0:1} !", "standard"},  // a birth with two
        {"    DATE", "", "misplaced !"},
        {"    SEX", "{0:1}", "standard !"},  // its value is of the wrong form
        {"    _UID", "", "extension"},
    };
    for (const Row& r : rows) {
      SCOPED_TRACE(r.Tags);
      ASSERT_TRUE(rowOf.count(r.Tags));
      const std::uint32_t at = rowOf[r.Tags];
      if (*r.Allowed) {
        ASSERT_NE(indi.At(at, 3), nullptr);
        EXPECT_EQ(indi.At(at, 3)->Text, r.Allowed);
      } else {
        EXPECT_EQ(indi.At(at, 3)->Type, 'b');
      }
      EXPECT_EQ(indi.At(at, 4)->Text, r.Status);
      EXPECT_EQ(indi.At(at, 5)->Type, 'n');  // Count moved right, still a number
    }

    const TReadSheet& sheet = got[2];
    ASSERT_NE(sheet.At(0, 0), nullptr);
    EXPECT_EQ(sheet.At(0, 0)->Text, ConformanceSummary(judged, SumConformance(judged, sorted)));
    EXPECT_EQ(sheet.At(2, 0)->Text, "Path");
    // One row per path that stands out, then the required paths missing.
    Strings paths;
    for (std::uint32_t r = 3; sheet.At(r, 0); ++r) paths.push_back(sheet.At(r, 0)->Text + " " + sheet.At(r, 2)->Text);
    EXPECT_EQ(paths, (Strings{"INDI.BIRT.DATE standard", "INDI.DATE misplaced", "INDI.SEX standard",
                              "INDI._UID extension", "HEAD.SUBM missing"}));
    EXPECT_EQ(Differences(Expected(model), got), "");
    if (first.empty()) first = got;
    else EXPECT_EQ(Differences(first, got), "");
  }
}
