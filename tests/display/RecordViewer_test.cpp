/*
 * Checks the viewer that reads a GEDCOM file again and lists the values found under one statistics
 * path. A test writes a temporary file, opens a TRecordViewer on it and calls ShowMoreData, which
 * continues where the last batch stopped, until Ended() is true; ShowAllData hands over whatever
 * is left through a callback. The position, the tags above the current line and the record number
 * therefore have to survive from one batch to the next. Further tests cover the path and text
 * helpers, agreement with the counts of TAnalysis, and the refusal to go on with a changed file.
 */
#include "RecordViewer.h"
#include "Stats.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ByteText.h"
#include "FileErrors.h"
#include "ReadGed.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

using test::TempFile;

std::vector<std::int64_t> RecordNos(const std::vector<TViewRow>& rows) {
  std::vector<std::int64_t> nos;
  for (const auto& r : rows) nos.push_back(r.RecordNo);
  return nos;
}

std::vector<std::string> Values(const std::vector<TViewRow>& rows) {
  std::vector<std::string> values;
  for (const auto& r : rows) values.push_back(r.Value);
  return values;
}

// `records` individual records, each with one birth date "d<n>".
std::string Births(int records) {
  // One match per record makes record number, match number and the number in the value the same,
  // so the 51st match is record 51 with value "d51".
  std::string ged = "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; i <= records; ++i)
    ged += "0 @I" + std::to_string(i) + "@ INDI\n1 BIRT\n2 DATE d" + std::to_string(i) + "\n";
  return ged + "0 TRLR\n";
}

TEST(RecordViewer, BatchesAtTheEndOfTheFile) {
  // Exactly one batch of matches leaves the viewer open for one more, empty
  // batch; one match more ends it with the second batch.
  struct {
    int Matches;
    // Size expected of the second batch; not read for the row with 3 matches, whose first batch
    // already ends the view.
    std::size_t Second;
  } table[] = {{50, 0}, {51, 1}, {3, 0}};
  for (const auto& t : table) {
    SCOPED_TRACE(t.Matches);
    TempFile file(Births(t.Matches));
    TRecordViewer viewer(file.Path(), "INDI.BIRT.DATE,V");
    auto first = viewer.ShowMoreData();
    ASSERT_EQ(first.size(), std::min<std::size_t>(static_cast<std::size_t>(t.Matches), 50));
    EXPECT_EQ(first.front().RecordNo, 1);
    EXPECT_EQ(first.front().Value, "d1");
    EXPECT_EQ(first.back().RecordNo, static_cast<std::int64_t>(first.size()));
    // A batch that comes back short has met the end of the file, so the viewer can report the end
    // without another call. A full batch cannot know whether more follows.
    if (t.Matches < 50) {
      EXPECT_TRUE(viewer.Ended());
      continue;
    }
    EXPECT_FALSE(viewer.Ended());
    auto second = viewer.ShowMoreData();
    EXPECT_EQ(second.size(), t.Second);
    EXPECT_TRUE(viewer.Ended());
    if (t.Second) {
      EXPECT_EQ(second[0].RecordNo, 51);
      EXPECT_EQ(second[0].Value, "d51");
    }
    // Once ended it stays ended and lists nothing more.
    EXPECT_TRUE(viewer.ShowMoreData().empty());
    EXPECT_TRUE(viewer.Ended());
  }
}

TEST(RecordViewer, BatchStartingInsideARecordKeepsTheTagsAbove) {
  // One record with 60 dates under one event, then a second record: the second
  // batch starts at the 51st date and still knows INDI and EVEN above it.
  std::string ged = "0 HEAD\n0 @I1@ INDI\n1 NAME A\n1 EVEN\n";
  for (int i = 1; i <= 60; ++i) ged += "2 DATE x" + std::to_string(i) + "\n";
  // The family has an EVEN.DATE too, so only the level 0 tag tells its line apart from a match.
  ged += "0 @F1@ FAM\n1 EVEN\n2 DATE fam\n0 @I2@ INDI\n1 EVEN\n2 DATE y\n0 TRLR\n";
  TempFile file(ged);
  TRecordViewer viewer(file.Path(), "INDI.EVEN.DATE,V");
  auto first = viewer.ShowMoreData();
  ASSERT_EQ(first.size(), 50u);
  EXPECT_EQ(first.back().Value, "x50");
  EXPECT_EQ(viewer.LevelTags()[0], "INDI");
  EXPECT_EQ(viewer.LevelTags()[1], "EVEN");
  auto second = viewer.ShowMoreData();
  // 60 - 50 = 10 dates left in the first record, plus the one in @I2@.
  ASSERT_EQ(second.size(), 11u);
  EXPECT_EQ(second.front().Value, "x51");
  EXPECT_EQ(second.front().RecordNo, 1);
  EXPECT_EQ(second[9].Value, "x60");
  // The family record in between is neither listed nor counted.
  EXPECT_EQ(second.back().Value, "y");
  // @I2@ is the third record after HEAD but the second INDI, and the number counts records of the
  // viewed type.
  EXPECT_EQ(second.back().RecordNo, 2);
  EXPECT_TRUE(viewer.Ended());
  EXPECT_EQ(viewer.RecordNo(), 2);
}

TEST(RecordViewer, RecordNumbersCountEveryRecordOfTheType) {
  // Records without the path still count; other record types do not; the
  // numbers go on across batches.
  std::string ged = "0 HEAD\n";
  for (int i = 1; i <= 8; ++i) {
    ged += "0 @I" + std::to_string(i) + "@ INDI\n";
    if (i % 2 == 0) ged += "1 NAME n" + std::to_string(i) + "\n";
    ged += "0 @F" + std::to_string(i) + "@ FAM\n1 NAME f\n";
  }
  TempFile file(ged);
  TRecordViewer viewer(file.Path(), "INDI.NAME,V");
  EXPECT_EQ(viewer.ViewTag(), "INDI");
  EXPECT_EQ(viewer.ViewPath(), "INDI.NAME,V");
  auto a = viewer.ShowMoreData(3);
  // Only the even INDI records have a NAME, but the odd ones still use up a number: 2, 4, 6, then
  // 8 in the next batch.
  EXPECT_EQ(RecordNos(a), (std::vector<std::int64_t>{2, 4, 6}));
  EXPECT_FALSE(viewer.Ended());
  auto b = viewer.ShowMoreData(3);
  EXPECT_EQ(RecordNos(b), (std::vector<std::int64_t>{8}));
  EXPECT_EQ(Values(b), (std::vector<std::string>{"n8"}));
  // One row for a batch of three means the end was met; the file has no TRLR, so the end of the
  // data alone closes the view.
  EXPECT_TRUE(viewer.Ended());
}

TEST(RecordViewer, ShowAllDataListsTheRestAtOnce) {
  TempFile file(Births(120));
  TRecordViewer viewer(file.Path(), "INDI.BIRT.DATE,V");
  ASSERT_EQ(viewer.ShowMoreData().size(), 50u);
  std::vector<TViewRow> rest;
  // ShowAllData goes on after the 50 rows already listed, so it reports 120 - 50 = 70 rows,
  // starting with record 51. The row takes its own copy of the value, which arrives as a
  // string_view.
  const auto n = viewer.ShowAllData([&](std::int64_t recordNo, std::string_view value) {
    rest.push_back(TViewRow{recordNo, std::string(value)});
  });
  EXPECT_EQ(n, 70);
  ASSERT_EQ(rest.size(), 70u);
  EXPECT_EQ(rest.front().RecordNo, 51);
  EXPECT_EQ(rest.back().Value, "d120");
  EXPECT_TRUE(viewer.Ended());
  // The callback must not run once the view has ended. FAIL() returns from the function it stands
  // in, which works here because the lambda returns void.
  EXPECT_EQ(viewer.ShowAllData([](std::int64_t, std::string_view) { FAIL(); }), 0);
}

TEST(RecordViewer, MatchesWithoutRegardToCase) {
  // The statistics count these lines into one entry; the viewer lists them all.
  TempFile file(
      "0 @I1@ INDI\n1 BIRT\n2 DATE a\n"
      "0 @I2@ indi\n1 Birt\n2 date b\n"
      "0 @I3@ Indi\n1 BIRT\n2 Date c\n"
      "0 @I4@ INDIX\n1 BIRT\n2 DATE not-this\n");
  for (const char* path : {"INDI.BIRT.DATE,V", "indi.birt.date,v"}) {
    SCOPED_TRACE(path);
    TRecordViewer viewer(file.Path(), path);
    auto rows = viewer.ShowMoreData();
    EXPECT_EQ(Values(rows), (std::vector<std::string>{"a", "b", "c"}));
    // INDIX neither matches nor takes a number: tags are compared whole, with only letter case
    // ignored.
    EXPECT_EQ(RecordNos(rows), (std::vector<std::int64_t>{1, 2, 3}));
  }
}

TEST(RecordViewer, LevelZeroEntryListsRecordsWithValues) {
  TempFile file(
      "0 HEAD\n0 @N1@ NOTE first\n1 CONT second line\n1 CONC !\n"
      "0 @N2@ NOTE\n1 CONT below\n0 @N3@ NOTE third\n1 SOUR @S1@\n0 TRLR\n");
  // A level 0 path has no flag suffix, and each matching record gives one row: its own text, with
  // CONT lines joined by a CR and CONC lines joined directly. The SOUR line below the third note
  // is no part of that text.
  TRecordViewer viewer(file.Path(), "NOTE");
  EXPECT_EQ(viewer.ViewTag(), "NOTE");
  auto rows = viewer.ShowMoreData();
  // N2's own line has no value before its continuation: "" + CR + "below".
  EXPECT_EQ(Values(rows),
            (std::vector<std::string>{"first\rsecond line!", "\rbelow", "third"}));
  EXPECT_EQ(RecordNos(rows), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_TRUE(viewer.Ended());
}

TEST(RecordViewer, EmptyValuesAndOtherFlagsAreSkipped) {
  TempFile file(
      "0 @I1@ INDI\n1 FAMS @F1@\n1 FAMS\n1 FAMS text\n1 FAMS @@\n1 FAMS @@@\n"
      "1 FAMS @a\n2 CONT b@\n");
  // The flag is judged on the joined value. L needs an @ at both ends with something between them,
  // so "@@@" is a link and "@@" is plain text; "@a" becomes a link only once its CONT line adds
  // the closing @.
  struct {
    const char* Path;
    std::vector<std::string> Values;
  } table[] = {
      {"INDI.FAMS,L", {"@F1@", "@@@", "@a\rb@"}},
      {"INDI.FAMS,V", {"text", "@@"}},
      {"INDI.FAMS,N", {}},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.Path);
    TRecordViewer viewer(file.Path(), t.Path);
    // The ,N view stays empty although one FAMS line has no value: lines without a value are not
    // listed.
    EXPECT_EQ(Values(viewer.ShowMoreData()), t.Values);
  }
}

TEST(RecordViewer, PathsWithNoValuesAreNotViewable) {
  // The window does not start a view for such a row; CanView tells it.
  struct {
    const char* Path;
    bool Viewable;
  } table[] = {{"INDI.BIRT,N", false}, {"INDI.BIRT.DATE,V", true}, {"INDI.FAMS,L", true},
               {"INDI", true},         {"INDI.X,NAME,V", false}};
  // INDI.X,NAME,V shows that ending in ",V" is not enough: a comma inside the tag makes the path
  // not viewable.
  for (const auto& t : table) EXPECT_EQ(CanView(t.Path), t.Viewable) << t.Path;
  // An entry by its flag too: a record type whose lines hold no value has
  // nothing to list; one whose lines do (a note's text) has.
  struct {
    const char* Path;
    int Level;
    char Flag;
    bool Viewable;
  } entries[] = {{"INDI", 0, 'N', false}, {"NOTE", 0, 'V', true}, {"INDI.BIRT,N", 1, 'N', false},
                 {"INDI.NAME,V", 1, 'V', true}, {"INDI.FAMS,L", 1, 'L', true}};
  for (const auto& e : entries) {
    const std::string_view path = e.Path;
    // TStats takes the last tag as an offset and a length within the path. For "INDI.BIRT,N" the
    // tag starts at 5 and is 4 long, up to the comma; "NOTE" has neither dot nor comma, so it
    // starts at 0 and runs to the end.
    const std::size_t tagAt = path.rfind('.') == std::string_view::npos ? 0 : path.rfind('.') + 1;
    const TStats entry(path, e.Level, tagAt, path.substr(tagAt).find(',') == std::string_view::npos
                                                    ? path.size() - tagAt
                                                    : path.substr(tagAt).find(','),
                       e.Flag, 0);
    // For INDI the two forms of CanView differ: the bare path carries no flag and is accepted,
    // while the entry's flag N rejects it.
    EXPECT_EQ(CanView(entry), e.Viewable) << e.Path;
  }
}

TEST(RecordViewer, UnreadableFilesThrowLikeTheReader) {
  EXPECT_THROW(TRecordViewer("no-such-dir/none.ged", "INDI"), EFileIOError);
  // The length is given because the text ends in a zero byte, which a plain C string would lose.
  // FF FE is the UTF-16 little-endian byte order mark, and the constructor itself throws.
  TempFile utf16(std::string("\xFF\xFE\x30\x00", 4));
  EXPECT_THROW(TRecordViewer(utf16.Path(), "INDI"), EFileError);
}

TEST(RecordViewer, LinePath) {
  std::string tags[kViewLevels] = {"INDI", "BIRT", "DATE", "", "", "", ""};
  EXPECT_EQ(LinePath(tags, 0, ""), "INDI");
  // Level 0 gets no flag, with or without a value; deeper levels end in N for an empty value, L
  // for a link and V for other text.
  EXPECT_EQ(LinePath(tags, 0, "x"), "INDI");
  EXPECT_EQ(LinePath(tags, 1, ""), "INDI.BIRT,N");
  EXPECT_EQ(LinePath(tags, 2, "1900"), "INDI.BIRT.DATE,V");
  EXPECT_EQ(LinePath(tags, 1, "@F1@"), "INDI.BIRT,L");
  EXPECT_EQ(LinePath(tags, 1, "@@"), "INDI.BIRT,V");
  EXPECT_EQ(LinePath(tags, 1, "@\r@"), "INDI.BIRT,L");
  EXPECT_EQ(LinePath(tags, 1, "@F1@ more"), "INDI.BIRT,V");
  // A skipped level takes what the tags hold for it: empty here.
  EXPECT_EQ(LinePath(tags, 4, "v"), "INDI.BIRT.DATE..,V");
  // Tags longer than 30 bytes are cut to 30 in the path.
  tags[1] = std::string(40, 'T');
  EXPECT_EQ(LinePath(tags, 1, "v"), "INDI." + std::string(30, 'T') + ",V");
}

TEST(RecordViewer, AHugeValueIsListedCutWithItsSize) {
  const std::size_t big = kViewValueBytes * 3 + 5;
  // The second record's note is an @, kViewValueBytes letters and, by CONC, a closing @. That last
  // byte lies beyond the cut, so the flag has to come from the whole value and not from the part
  // kept.
  TempFile f("0 @I1@ INDI\n1 NOTE " + std::string(big, 'n') + "\n1 NOTE short\n0 @I2@ INDI\n1 NOTE @" +
             std::string(kViewValueBytes, 'a') + "\n2 CONC @\n");
  TRecordViewer viewer(f.Path(), "INDI.NOTE,V");
  const auto rows = viewer.ShowMoreData();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].ValueSize, static_cast<std::int64_t>(big));
  // The notice follows a CR, which BigViewText turns into a line break, so it stands on a line of
  // its own. ValueSize still gives the full size, not that of the shown text.
  EXPECT_EQ(rows[0].Value, std::string(kViewValueBytes, 'n') + "\r[Value cut: the first " +
                               std::to_string(kViewValueBytes) + " of " + std::to_string(big) +
                               " bytes shown]");
  EXPECT_EQ(rows[1].Value, "short");
  EXPECT_EQ(rows[1].ValueSize, 5);
  // A cut value keeps its flag: the joined link is no V value.
  TRecordViewer links(f.Path(), "INDI.NOTE,L");
  const auto linkRows = links.ShowMoreData();
  ASSERT_EQ(linkRows.size(), 1u);
  EXPECT_EQ(linkRows[0].RecordNo, 2);
  // kViewValueBytes letters plus the two @ signs.
  EXPECT_EQ(linkRows[0].ValueSize, static_cast<std::int64_t>(kViewValueBytes) + 2);
}

TEST(RecordViewer, LongTagsAreCutAsInTheKeys) {
  const std::string longTag(35, 'R');
  TempFile file("0 @X1@ " + longTag + "\n1 NOTE a\n0 @X2@ " + longTag + "\n1 NOTE b\n");
  // The file holds 35-byte tags while the path has the 30 bytes a key keeps, so the viewer must
  // cut a line's tag before comparing it.
  TRecordViewer viewer(file.Path(), std::string(30, 'R') + ".NOTE,V");
  auto rows = viewer.ShowMoreData();
  EXPECT_EQ(Values(rows), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(RecordNos(rows), (std::vector<std::int64_t>{1, 2}));
}

TEST(RecordViewer, Texts) {
  // Numbers are padded on the left to four characters; longer ones are neither cut nor given
  // separators.
  EXPECT_EQ(RecordNoText(7), "   7");
  EXPECT_EQ(RecordNoText(1234), "1234");
  EXPECT_EQ(RecordNoText(123456), "123456");
  EXPECT_EQ(DataColumnTitle("INDI.NAME,V"), "Data for INDI.NAME,V");
  const std::string head = "Press [Esc] to quit this window\n\n";
  EXPECT_EQ(BigViewText("plain"), head + "plain");
  EXPECT_EQ(BigViewText("a\rb\r\rc"), head + "a\nb\n\nc");
  // A CR at the very end starts no further line.
  EXPECT_EQ(BigViewText("a\r"), head + "a");
  // Just the last CR is swallowed; the one before it still breaks the line.
  EXPECT_EQ(BigViewText("a\r\r"), head + "a\n");
  EXPECT_EQ(BigViewText(""), head);
}

TEST(RecordViewer, ContinuedValueFromTheFileInTheBigView) {
  // One space after CONC is the delimiter, so of the two written here the second belongs to the
  // value and keeps "two" and "and" apart. The bare CONT gives the blank line.
  TempFile file("0 @I1@ INDI\n1 NOTE line one\n2 CONT line two\n2 CONC  and more\n2 CONT\n2 CONT end\n");
  TRecordViewer viewer(file.Path(), "INDI.NOTE,V");
  auto rows = viewer.ShowMoreData();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(BigViewText(rows[0].Value),
            "Press [Esc] to quit this window\n\nline one\nline two and more\n\nend");
}

// A '+' the continuation rules dropped is marked in the row, where the value
// is kept (a cut one past its cut only counts), and the values counted.
TEST(RecordViewer, MarksWhereAPlusWasDropped) {
  const std::string m(1, kPlusDropByte);
  const std::string longer(kViewValueBytes, 'x');
  // Four cases: a + before a CONT line, where the lines also join without a CR; a + that is the
  // whole CONT line; a + with no continuation at all, which stays; and a + just past the cut,
  // which is dropped but has no place left for a mark.
  TempFile file("0 @I1@ INDI\n1 NOTE Blood group: A+\n2 CONT Eyes: blue\n0 @I2@ INDI\n1 NOTE a\n"
                "2 CONT +\n0 @I3@ INDI\n1 NOTE plain+\n0 @I4@ INDI\n1 NOTE " + longer + "+\n2 CONT y\n");
  TRecordViewer viewer(file.Path(), "INDI.NOTE,V");
  const auto rows = viewer.ShowMoreData();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Value, "Blood group: A" + m + "Eyes: blue");
  EXPECT_EQ(rows[1].Value, "a\r" + m);
  EXPECT_EQ(rows[2].Value, "plain+");
  EXPECT_EQ(rows[3].Value.find(kPlusDropByte), std::string::npos);
  // Rows 0, 1 and 3 count; row 3 counts although its shown value holds no mark.
  EXPECT_EQ(viewer.PlusDropValues(), 3);
  EXPECT_EQ(BigViewText(rows[0].Value), "Press [Esc] to quit this window\n\nBlood group: A\u00AB+\u00BBEyes: blue");
  EXPECT_EQ(BigViewText(rows[1].Value), "Press [Esc] to quit this window\n\na\n\u00AB+\u00BB");
  EXPECT_EQ(PlusDropNote(1), "\u00AB+\u00BB marks a \"+\" dropped before a continuation line: 1 value");

  // The first viewer has read to the end, so a fresh one is needed to see that ShowAllData marks
  // and counts in the same way.
  TRecordViewer all(file.Path(), "INDI.NOTE,V");
  std::vector<std::string> values;
  all.ShowAllData([&](std::int64_t, std::string_view value) { values.emplace_back(value); });
  EXPECT_EQ(values[0], rows[0].Value);
  EXPECT_EQ(all.PlusDropValues(), 3);
}

// On real files: for every key below level 0 (all of whose lines carry values)
// the viewer lists exactly as many lines as the statistics counted.
TEST(RecordViewer, ListsWhatTheStatisticsCounted) {
  int filesChecked = 0;
  for (const char* name : {"555sample.ged", "allged.ged", "gramps_sample.ged", "sopranos.ged",
                           "tgc55c.ged", "maximal70.ged", "royal92.ged", "issue87.ged",
                           "dupxref.ged", "sinotibetan.ged"}) {
    const std::string path = test::RealGedcomFile(name).string();
    if (path.empty()) continue;  // not carried, and no shared copy here
    SCOPED_TRACE(name);
    test::ScriptedQuestions questions;
    test::RecordingProgress progress;
    TAnalysis analysis(questions, progress);
    analysis.RunAnalysis(path);
    // A file with level gaps has lines the scan left out but the viewer reads.
    bool gaps = false;
    // Gaps are recognised by the wording of the question the analysis asks, so a change to that
    // message makes this test compare files it should skip.
    for (const auto& q : questions.Asked) gaps |= q.Message.find(" gap ") != std::string::npos;
    if (gaps) continue;
    ++filesChecked;
    std::map<std::string, std::int64_t> counted;
    // The viewer ignores letter case, so entries that differ only in case are added up under one
    // upper-case key before the comparison.
    for (const TStats* e : analysis.SortedStats())
      if (e->Level > 0 && CanView(e->Path())) counted[UpperAscii(e->Path())] += e->Count;
    for (const auto& [key, count] : counted) {
      TRecordViewer viewer(path, key);
      std::int64_t listed = 0;
      while (!viewer.Ended()) listed += static_cast<std::int64_t>(viewer.ShowMoreData().size());
      EXPECT_EQ(listed, count) << key;
    }
  }
  // Absent samples are passed over above; this keeps the test from succeeding after comparing next
  // to nothing.
  EXPECT_GE(filesChecked, 5);
}


TEST(RecordViewer, AFileThatChangesBetweenBatchesEndsTheView) {
  namespace fs = std::filesystem;
  // 200 matches leave 150 unread after the first batch, so the second call still has to read from
  // the changed file.
  const std::string content = Births(200);
  struct Case {
    const char* Name;
    void (*Change)(const std::string& path, const std::string& content);
  } cases[] = {
      {"cut", [](const std::string& p, const std::string& c) { fs::resize_file(p, c.size() / 2); }},
      {"rewritten at the same length",
       [](const std::string& p, const std::string& c) {
         // Lower-case d occurs only in the date values, so the file keeps its length and structure
         // and a check of the size alone would not notice.
         std::string other = c;
         for (char& ch : other)
           if (ch == 'd') ch = 'e';
         std::ofstream(p, std::ios::binary | std::ios::trunc) << other;
       }},
      {"replaced",
       [](const std::string& p, const std::string& c) {
         // The temporary stream is closed at the end of this statement, so the copy is complete
         // before the rename puts it in place. Content and length stay the same; what changes is
         // the file behind the path.
         std::ofstream(p + ".new", std::ios::binary) << c;
         fs::rename(p + ".new", p);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TempFile f(content);
    // Moving the time a day back, before the viewer opens the file, makes sure a later write gets
    // a different time even where file times are coarse.
    fs::last_write_time(f.Path(), fs::last_write_time(f.Path()) - std::chrono::hours(24));
    TRecordViewer v(f.Path(), "INDI.BIRT.DATE,V");
    ASSERT_EQ(v.ShowMoreData().size(), 50u);
    c.Change(f.Path(), content);
    EXPECT_THROW(v.ShowMoreData(), EFileChanged);
  }
}

TEST(RecordViewer, AViewOfAnotherFileThanTheAnalysedOneIsRefused) {
  namespace fs = std::filesystem;
  const std::string content = Births(3);
  test::Analysed run(content);  // the identity of a file now gone
  TempFile f(content);
  TGedFile analysed(f.Path());
  const TFileIdentity identity = analysed.Identity();
  // With the identity of this very file the view opens and lists as usual.
  EXPECT_EQ(TRecordViewer(f.Path(), "INDI.BIRT.DATE,V", &identity).ShowMoreData().size(), 3u);
  // Only the modification time changes here, and that alone is enough for the constructor to
  // refuse the file.
  fs::last_write_time(f.Path(), fs::last_write_time(f.Path()) - std::chrono::hours(24));
  EXPECT_THROW(TRecordViewer(f.Path(), "INDI", &identity), EFileChanged);
  // The analysed text was the same byte for byte, but it came from another file, so equal content
  // does not make the identities match.
  EXPECT_THROW(TRecordViewer(f.Path(), "INDI", &run.Analysis.FileIdentity()), EFileChanged);
}

}  // namespace
}  // namespace tagmetry
