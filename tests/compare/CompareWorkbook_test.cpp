/*
 * Runs comparisons of small GEDCOM files and checks the workbook made from them, cell by cell. The
 * files are written to temporary paths, TComparison reads them in Run, and BuildCompareWorkbook
 * then turns the result into sheets, so Run has to come before building. The first three sheets
 * are Summary, Files and Records, followed by one for each record type, and the tests reach them
 * by position. One test also saves the workbook in three formats and reads it back. Others cover
 * the kinds of record differences and a file that cannot be read.
 */
#include "CompareWorkbook.h"

#include <gtest/gtest.h>

#include "CompareFixtures.h"
#include "RecordDiffFixtures.h"
#include "ReadBack.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

using test::TempFile;

// The text of a model cell, or its number as text; "" when there is none.
std::string Cell(const TSheet& s, std::uint32_t row, std::uint16_t col) {
  const TCell* c = s.Find(row, col);
  // A missing cell and a blank one read the same, so an expected "" means no value, which differs
  // from a count of zero, "#0".
  if (!c || c->Kind == TCellKind::Blank) return "";
  if (c->Kind == TCellKind::Number) {
    // The "#" keeps a number apart from text with the same digits: a cell holding the text "2"
    // would not match "#2". The cast drops a fraction, which is enough for the whole counts
    // compared here.
    std::string text(1, '#');
    text += std::to_string(static_cast<long long>(c->Number));
    return text;
  }
  return s.Text(*c);
}

TEST(CompareWorkbook, FilesAndOneSheetPerRecordType) {
  TempFile old(test::kFamily, "old.ged");
  TempFile reexported(test::kFamilyReexported, "new.ged");
  TComparison cmp({old.Path(), reexported.Path()});
  test::RecordingProgress progress;
  cmp.Run(progress);
  TWorkbook book;
  BuildCompareWorkbook(book, cmp);

  std::vector<std::string> names;
  for (const auto& s : book.Sheets()) names.push_back(s->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Summary", "Files", "Records", "FAM", "HEAD", "INDI", "SOUR", "TRLR"}));

  const TSheet& summary = *book.Sheets()[0];
  EXPECT_EQ(Cell(summary, 0, 0), "new.ged against old.ged");
  EXPECT_EQ(Cell(summary, 1, 0), "Lost: 1 standard path");
  EXPECT_EQ(Cell(summary, 2, 0), "Lost entirely: PAGE under INDI.BIRT.SOUR: 2 lines in 2 records");

  const TSheet& files = *book.Sheets()[1];
  EXPECT_EQ(Cell(files, 0, 1), "old.ged");
  EXPECT_TRUE(book.Styles()[files.Find(0, 2)->Style].Bold);
  EXPECT_EQ(Cell(files, 1, 0), "Bytes");
  // The length of kFamily with its line ends: 20 for the header, 91 for each of two people, 35 for
  // the family, 31 for the source and 7 for the trailer.
  EXPECT_EQ(Cell(files, 1, 1), "#275");
  EXPECT_EQ(Cell(files, 4, 2), "UTF-8");
  EXPECT_EQ(Cell(files, 5, 0), "Conformance");
  EXPECT_EQ(Cell(files, 11, 0), "Records INDI");
  EXPECT_EQ(Cell(files, 11, 2), "#2");
  EXPECT_EQ(Cell(files, 15, 0), "Record labels of new.ged against old.ged");
  EXPECT_EQ(Cell(files, 18, 0), "INDI");
  EXPECT_EQ(Cell(files, 18, 2), "#2");
  EXPECT_EQ(Cell(files, 18, 4), "labels renumbered");

  // Records per type, then every record that differs, with the values; _UID,
  // written into every person, is no one's gain.
  const TSheet& records = *book.Sheets()[2];
  EXPECT_EQ(Cell(records, 0, 0), "Records of new.ged against old.ged");
  // Row 0 holds the heading, so entry r is compared with sheet row r + 1. People are matched
  // although I1 became P7, and each lost one PAGE. The empty entry takes up the row between the
  // two tables and compares nothing.
  const std::vector<std::vector<std::string>> wantRecords = {
      {"Record type", "Matched", "Relabelled", "Gone", "New", "Ambiguous", "Lost", "Gained", "Changed"},
      {"FAM", "#1", "#1", "#0", "#0", "#0", "#0", "#0", "#0"},
      {"INDI", "#2", "#2", "#0", "#0", "#0", "#2", "#0", "#0"},
      {"SOUR", "#1", "#1", "#0", "#0", "#0", "#0", "#0", "#0"},
      {},
      {"Record type", "Label", "Name", "Label in new.ged", "Lost", "Changed", "Gained", "Kind"},
      {"INDI", "I1", "Ann Lee", "P7", "INDI.BIRT.SOUR.PAGE \"p. 12\"", "", "", "lost"},
      {"INDI", "I2", "Bob Lee", "P8", "INDI.BIRT.SOUR.PAGE \"p. 14\"", "", "", "lost"},
  };
  // Stops the test when the row count is off, rather than reporting a mismatch for cell after
  // cell.
  ASSERT_EQ(records.RowCount(), wantRecords.size() + 1);
  for (std::uint32_t r = 0; r < wantRecords.size(); ++r)
    for (std::uint16_t c = 0; c < wantRecords[r].size(); ++c)
      EXPECT_EQ(Cell(records, r + 1, c), wantRecords[r][c]) << r << "," << c;

  const TSheet& indi = *book.Sheets()[5];
  // Both files hold two INDI records, yet each person lost a PAGE line of 13 bytes and gained a
  // _UID line of 12, hence "resized". FAMS stays "same" because the new labels are as long as the
  // old, and the lower-case date lines count as DATE. A tag absent from a file has an empty count,
  // not zero.
  const std::vector<std::vector<std::string>> want = {
      {"Tags", "Flag", "Count old.ged", "Count new.ged", "Status"},
      {"INDI", "N", "#2", "#2", "resized"},
      {"    BIRT", "N", "#2", "#2", "same"},
      {"        DATE", "V", "#2", "#2", "same"},
      {"        SOUR", "L", "#2", "#2", "same"},
      {"            PAGE !", "V", "#2", "", "gone"},
      {"    FAMS", "L", "#2", "#2", "same"},
      {"    NAME", "V", "#2", "#2", "same"},
      {"    _UID", "V", "", "#2", "new"},
  };
  ASSERT_EQ(indi.RowCount(), want.size());
  for (std::uint32_t r = 0; r < want.size(); ++r)
    for (std::uint16_t c = 0; c < 5; ++c) EXPECT_EQ(Cell(indi, r, c), want[r][c]) << r << "," << c;
  EXPECT_TRUE(book.Styles()[indi.Find(0, 4)->Style].Bold);

  // Every format holds what the model holds, as independent readers see it.
  test::TempDir dir;
  for (TSaveFormat f : {TSaveFormat::Xls, TSaveFormat::Xlsx, TSaveFormat::Ods}) {
    std::string name = "c.";
    name += FormatExtension(f);
    const auto path = dir / name;
    // This takes the comparison, not the book built above, so agreement also shows that both ways
    // lead to the same content.
    WriteCompareWorkbook(path.string(), f, cmp);
    EXPECT_EQ(test::Differences(test::Expected(book), test::ReadBack(path, f)), "") << FormatExtension(f);
  }
}

TEST(CompareWorkbook, EveryRecordThatDiffersWithItsKind) {
  TempFile before(test::kPeople, "before.ged");
  TempFile after(test::kPeopleLater, "after.ged");
  TComparison cmp({before.Path(), after.Path()});
  test::RecordingProgress progress;
  cmp.Run(progress);
  TWorkbook book;
  BuildCompareWorkbook(book, cmp);
  const TSheet& records = *book.Sheets()[2];
  // A record that is gone has no label in the later file, and a new one has none in the earlier
  // file, so that cell stays empty. The columns for single values are empty for both.
  const std::vector<std::vector<std::string>> want = {
      {"Record type", "Label", "Name", "Label in after.ged", "Lost", "Changed", "Gained", "Kind"},
      {"INDI", "I1", "Ann Lee", "I1", "", "INDI.BIRT.DATE \"1 JAN 1900\" -> \"1 JAN 1901\"", "", "changed"},
      {"INDI", "I2", "Bob Lee", "I2", "", "", "INDI._UID \"0A1B\"", "gained"},
      {"INDI", "I3", "Cy Lee", "I3", "INDI.NOTE \"kept once\"", "", "", "lost"},
      {"INDI", "I4", "Ed Ray", "", "", "", "", "gone"},
      {"INDI", "", "Flo Fox", "I5", "", "", "", "new"},
  };
  // After the heading, the counts' heading and one type.
  ASSERT_EQ(records.RowCount(), 4 + want.size());
  // The table starts at row 4: the heading, the counts' heading, the INDI counts and a separating
  // row take rows 0 to 3.
  for (std::uint32_t r = 0; r < want.size(); ++r)
    for (std::uint16_t c = 0; c < want[r].size(); ++c) EXPECT_EQ(Cell(records, 4 + r, c), want[r][c]) << r << "," << c;
}

TEST(CompareWorkbook, UnreadableFileAndARecordTypeNamedFiles) {
  // Spreadsheet programs treat sheet names that differ only in case as equal, so a record type
  // called "files" collides with the fixed sheet "Files" and gets a number added.
  TempFile odd("0 HEAD\n0 @X1@ files\n1 NAME x\n0 TRLR\n", "odd.ged");
  TComparison cmp({odd.Path(), odd.Path() + ".missing"});
  test::RecordingProgress progress;
  cmp.Run(progress);
  TWorkbook book;
  BuildCompareWorkbook(book, cmp);
  // Three fixed sheets plus one each for files, HEAD and TRLR. The unreadable file adds none, and
  // the check guards the positions used below.
  ASSERT_EQ(book.Sheets().size(), 6u);
  EXPECT_EQ(book.Sheets()[3]->Name(), "files (2)");
  const TSheet& files = *book.Sheets()[1];
  // Why comes first, and the file's labels say it was not read.
  EXPECT_EQ(Cell(files, 1, 0), "Could not be read");
  // The reason stands only in the column of the file it concerns; the readable file's cell is
  // empty.
  EXPECT_EQ(Cell(files, 1, 1), "");
  EXPECT_NE(Cell(files, 1, 2).find("odd.ged.missing"), std::string::npos);
  EXPECT_EQ(Cell(files, 2, 0), "Bytes");
  EXPECT_EQ(Cell(files, 2, 2), "");  // no bytes for a file not read
  // The label comparison comes at the bottom of the sheet, so its row is found from the end.
  const std::uint32_t last = files.RowCount() - 1;
  EXPECT_EQ(Cell(files, last, 0).substr(0, 10), "not read: ");
  // No row is called the same against it.
  EXPECT_EQ(Cell(*book.Sheets()[2], 1, 0).substr(0, 10), "not read: ");
  const TSheet& type = *book.Sheets()[3];
  EXPECT_EQ(Cell(*book.Sheets()[0], 1, 0).substr(0, 19), "Could not be read: ");
  // Starts below the heading row; column 4 is the status.
  for (std::uint32_t r = 1; r < type.RowCount(); ++r) EXPECT_EQ(Cell(type, r, 4), "not read") << r;
}

}  // namespace
}  // namespace tagmetry
