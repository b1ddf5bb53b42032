// The values a comparison keeps of a file: the forms of ASCII values made
// without ICU as ICU makes them, and the values and records gathered in the
// analysis' scan, in parts on several threads, as one pass of their own over
// the file reads them.
#include <gtest/gtest.h>

#include <sstream>

#include "Analysis.h"
#include "FileValues.h"
#include "PathKey.h"
#include "TestSupport.h"
#include "ValueForms.h"

using namespace tagmetry;

namespace {

// Runs each text through MakeValueForms and MakeUnicodeForms and compares the three forms, then
// checks HashForms against hashes of the Unicode forms. A change to white space or case handling
// on one path alone shows up here as a mismatch.
TEST(ValueForms, AsciiFormsAsThroughUnicode) {
  // Several texts put a space or the end of the text near byte 8 or 16: "exactly8 " has its space
  // as the ninth byte, "abcdefg h" as the eighth. "AZaz@[`{" holds the ends of both letter ranges
  // and the characters just outside them, which folding must leave alone. "a\x1f" "b" is split
  // because the b would otherwise be read as part of the hex escape.
  const char* const cases[] = {"",          " ",         "  ",          "a",         "A",
                               "Smith",     "SMITH",     " smith",      "smith ",    "  Ann   Lee  ",
                               "a\tb",      "a\rb",      "a\r\rb",      "\r",        "a \r b",
                               "x\vy\fz",   "\t\t",      "@#DJULIAN@ 12 MAR 1638",   "1637/38",
                               "[]{}^_`~",  "AZaz@[`{",  "a\x1f" "b",   "a\x7f" "b", "0123456789ABCDEFGHIJ klmno",
                               "exactly8",  "exactly8 ", "sixteen bytes!!!",         "\x01\x02 \x03",
                               "a b c d e f g h i j",      "        x", "x        ",  "abcdefg h",
                               "Charles //", " seven  spaces and more words  "};
  // Declared outside the loop, so a long text's forms are followed by those of a shorter one, and
  // anything left over from the earlier case would break the comparison. HashForms gets its own
  // scratch so that the forms under test stay untouched.
  TValueForms ascii, unicode, scratch;
  for (const char* text : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(text)));
    MakeValueForms(text, ascii);
    MakeUnicodeForms(text, unicode);
    EXPECT_EQ(ascii.Exact, unicode.Exact);
    EXPECT_EQ(ascii.Spaced, unicode.Spaced);
    EXPECT_EQ(ascii.Folded, unicode.Folded);
    const TFormHashes h = HashForms(text, scratch);
    // The folded form is hashed to 64 bits, the exact and spaced forms to 32 each, so each hash
    // needs its matching function.
    EXPECT_EQ(h.Folded, FormHash64(unicode.Folded));
    EXPECT_EQ(h.Exact, FormHash32(unicode.Exact));
    EXPECT_EQ(h.Spaced, FormHash32(unicode.Spaced));
  }
}

// Three levels of likeness: Folded ignores case and spacing, Spaced ignores spacing but keeps
// case, Exact keeps both. Each is checked for what it must join and what it must tell apart.
TEST(ValueForms, HashesTellFormsApart) {
  TValueForms scratch;
  // The hashes are returned by value, so one scratch can serve all four calls.
  const TFormHashes a = HashForms("Ann  Lee", scratch), b = HashForms("ann lee", scratch),
                    c = HashForms("Ann Lee", scratch), d = HashForms("Ann Lea", scratch);
  EXPECT_EQ(a.Folded, b.Folded);
  EXPECT_EQ(a.Spaced, c.Spaced);
  EXPECT_NE(a.Exact, c.Exact);
  EXPECT_NE(b.Spaced, c.Spaced);
  EXPECT_NE(c.Folded, d.Folded);
  // Any white space anywhere is spacing, also where the text had none.
  EXPECT_EQ(HashForms("AnnLee", scratch).Spaced, c.Spaced);
  EXPECT_EQ(HashForms("Albert Augustus Charles//", scratch).Spaced,
            HashForms("Albert Augustus Charles //", scratch).Spaced);
  // Decomposed and composed letters are one text.
  EXPECT_EQ(HashForms("Caf\xC3\xA9", scratch).Exact, HashForms("Cafe\xCC\x81", scratch).Exact);
  // Case folding must reach beyond ASCII too: the bytes C3 89 and C3 A9 are the capital and small
  // e with acute.
  EXPECT_EQ(HashForms("\xC3\x89MILE", scratch).Folded, HashForms("\xC3\xA9mile", scratch).Folded);
}

// Everything the comparison reads of the values, one line per value and record.
std::vector<std::string> Dump(const TFileValues& values, const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  out.push_back("lines " + std::to_string(values.PhysicalLines()));
  const TRecordContent& content = values.Content();
  // The record's index leads its line, so a record lost or inserted by a merge shifts the lines
  // after it and shows in the comparison.
  for (std::uint32_t r = 0; r < values.RecordCount(); ++r) {
    std::ostringstream s;
    s << r << '|' << values.RecordLabel(r) << '|' << values.RecordType(r) << '|' << content.Key(r) << '|'
      << content.Name(r) << '|';
    for (const std::string& l : content.Links(r)) s << l << ',';
    out.push_back(s.str());
  }
  for (const std::string& key : keys) {
    const TFileValues::TValues* list = values.Find(key);
    // A key without values gets a line of its own, so a list found by one reader and not by the
    // other makes the dumps differ.
    if (!list) {
      out.push_back(key + " none");
      continue;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
      const TFileValues::TValue v = (*list)[i];
      std::ostringstream s;
      // Holds the hashes, the owning record and the ordinal, but not the place that At gives.
      // Places are checked separately, by reading texts back through them.
      s << key << '|' << v.Exact << '|' << v.Spaced << '|' << v.Folded << '|' << v.Record << '|' << list->Ordinal(i);
      out.push_back(s.str());
    }
  }
  return out;
}

// Builds the same text for the same n. Extra record types come at periods 3, 5, 7 and 11, so their
// mix keeps changing along the file: Records(60) has 60 people, 20 families, 12 sources, 8 notes
// and 5 custom records. The callers' substr(19) counts on the length of the two header lines, so a
// change to the header must change that number too.
std::string Records(int n) {
  std::string s = "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    // Double spaces, a lower-case "m" and a non-ASCII letter make the forms of a value differ from
    // one another, and CONT and CONC spread one note over three physical lines.
    s += "0 @I" + k + "@ INDI\n1 NAME Ann" + k + " /Lee/\n1 SEX " + (i % 2 ? "F" : "m") + "\n1 BIRT\n2 DATE " +
         k + " MAR 1637/38\n1 NOTE Caf\xC3\xA9  " + k + "\n2 CONT line  two\n2 CONC  more\n";
    // The wife link is written in lower case although the record is labelled I1, so links have to
    // be matched by label key, not by spelling.
    if (i % 3 == 0) s += "0 @F" + k + "@ FAM\n1 HUSB @I" + k + "@\n1 WIFE @i1@\n1 MARR\n2 DATE ABT 1700\n";
    if (i % 5 == 0) s += "0 @S" + k + "@ SOUR\n1 TITL Book /" + k + "/\n1 AUTH X\n";
    // The record's own line carries text here, continued on a CONT line at level 1.
    if (i % 7 == 0) s += "0 @N" + k + "@ NOTE Text of  note " + k + "\n1 CONT and more\n";
    if (i % 11 == 0) s += "0 @X" + k + "@ _CUSTOM value\n1 _A one\n2 _B Two\n";
  }
  return s + "0 TRLR\n";
}

// Gathers `values` of the file at `path` in an analysis' scan.
bool ScanValues(const std::string& path, TFileValues& values) {
  TRunProgress progress;
  TAnalysis analysis(progress);
  // Must be set before Scan, which gathers into it while reading. FinishScan then completes the
  // values from the same path and the same analysis.
  analysis.ScanWork = &values;
  analysis.Scan(path);
  const std::atomic<bool> cancel{false};
  return values.FinishScan(path, analysis, cancel);
}

TEST(FileValues, GatheredInScanPartsAsReadAlone) {
  struct Case {
    const char* Name;
    std::string Text;
  };
  const Case cases[] = {
      {"records of every kind", Records(200)},
      {"level gaps", Records(60) + "0 @I999@ INDI\n1 NAME Gap\n3 DEEP lost\n1 SEX M\n0 TRLR\n"},
      {"lines before the first record", "1 LOOSE x\n2 DEEPER y\n" + Records(60)},
      {"ANSEL", "0 HEAD\n1 CHAR ANSEL\n" + Records(60).substr(19) + "0 @I1000@ INDI\n1 NAME \xE2" "Emile /\xE2" "e/\n"},
      {"a record tag holding a dot", Records(60) + "0 INDI.NAME,V x\n1 X y\n" + Records(60).substr(19)},
      {"a byte-order mark and blank lines between records",
       "\xEF\xBB\xBF" "0 HEAD\n1 NOTE first\n\n\r\n" + Records(40).substr(19) + "\n\n0 @I900@ INDI\n1 NAME Last /One/\n"},
      {"lines that are not GEDCOM among the values",
       Records(20) + "0 @I500@ INDI\n1 NAME A /B/\njunk without a level\n1 NOTE one\n  2 CONT indented\n1\n"
       "x NOTE lettered level\n1 NOTE two\n\t1 NOTE three\n99 DEEP far\n1 NOTE four\n" + Records(20).substr(19)},
      {"a value longer than the scan keeps",
       Records(30) + "0 @I2000@ INDI\n1 NOTE " + std::string(kScanValueBytes + 10, 'x') + "\n" + Records(30).substr(19)},
  };
  // One thread; parts of a record or two read in small blocks; a few parts.
  const TScanOptions options[] = {{1, 1, 1, 1 << 16}, {2, 1, 40, 64}, {3, 1, 40, 1000}, {2, 1, 1, 1 << 16}};
  // Constant and false, so no run here can be cancelled and a false result means the reading
  // itself failed.
  const std::atomic<bool> cancel{false};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TempFile file(c.Text);
    std::vector<std::vector<std::string>> dumps;
    std::vector<std::string> keys;
    for (const TScanOptions& o : options) {
      SCOPED_TRACE("threads " + std::to_string(o.Threads) + ", block " + std::to_string(o.PartBlockBytes));
      TRunProgress progress;
      TAnalysis analysis(progress);
      TFileValues values;
      analysis.ScanWork = &values;
      analysis.SetScanOptions(o);
      analysis.Scan(file.Path());
      ASSERT_TRUE(values.FinishScan(file.Path(), analysis, cancel));
      if (keys.empty()) {
        // The keys are taken from the first run only and copied as strings, because that run's
        // analysis is gone by the next one. Level 0 is left out, so values on record lines are not
        // among the keys.
        for (const TStats* e : analysis.SortedStats())
          if (e->Flag == 'V' && e->Level > 0) keys.emplace_back(e->Path());
      }
      // The reference: a second object reads the file in a pass of its own, using the text
      // settings the analysis found.
      TFileValues alone;
      ASSERT_TRUE(alone.Read(file.Path(), analysis.Text(), cancel));
      const std::vector<std::string> scanned = Dump(values, keys);
      // Each value's text, read again from its record, is the value kept.
      TValueForms scratch;
      for (const std::string& key : keys) {
        const TFileValues::TValues* list = values.Find(key);
        // Skipping is enough here, since the dump already holds "none" for this key and is
        // compared below.
        if (!list) continue;
        std::vector<std::int64_t> places;
        for (std::size_t i = 0; i < list->size(); ++i) places.push_back(list->At(i));
        const auto texts = values.Texts(places);
        for (std::size_t i = 0; i < list->size(); ++i) {
          const auto it = texts.find(list->At(i));
          ASSERT_NE(it, texts.end()) << key << " value " << i;
          // Only the folded hash is compared, which is enough to show that the place leads to the
          // right text.
          EXPECT_EQ(HashForms(it->second, scratch).Folded, list->Folded(i)) << key << ": " << it->second;
        }
      }
      EXPECT_EQ(scanned, Dump(alone, keys));
      // The first run, on one thread, is the measure for the later ones, so the split into parts
      // and the block size must not show in the result.
      if (!dumps.empty()) {
        EXPECT_EQ(scanned, dumps.front());
      }
      dumps.push_back(scanned);
      // Once the hashes are let go, each value is still read where it stands.
      std::vector<std::int64_t> places;
      for (const std::string& key : keys)
        if (const TFileValues::TValues* list = values.Find(key))
          for (std::size_t i = 0; i < list->size(); ++i) places.push_back(list->At(i));
      const auto texts = values.Texts(places);
      // Has to come last: the dump and the folded check above still need the hashes.
      values.ReleaseHashes();
      EXPECT_EQ(values.Texts(places), texts);
    }
    // Guards against a case that yields hardly any keys, where the loops above would pass without
    // checking much.
    EXPECT_GT(keys.size(), 3u);
  }
}

TEST(FileValues, BlocksLetGoWhileCopiedOutKeepTheRest) {
  // Parts of a scan are merged this way: each part's values read once, in
  // order, its blocks freed behind the reader.
  constexpr std::size_t kBlock = TBlockArray<std::uint64_t>::kBlock;
  TBlockArray<std::uint64_t> values;
  // Three full blocks and a half, so that the end falls inside a block.
  const std::size_t n = 3 * kBlock + kBlock / 2;
  // Multiplied by 7 so that an element differs from its index, apart from the first.
  for (std::size_t i = 0; i < n; ++i) values.push_back(i * 7);
  std::vector<std::uint64_t> copied;
  for (std::size_t i = 0; i < n; ++i) {
    // Called on entering a block, before its first element is read. The loop does not go back
    // below i, so the blocks behind it are no longer needed.
    if (i % kBlock == 0) values.ReleaseBefore(i);
    copied.push_back(values[i]);
  }
  ASSERT_EQ(copied.size(), n);
  for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(copied[i], i * 7) << i;
  values.ReleaseBefore(n);  // the last, partly filled block stays
  // Element n - 1 lies in the fourth block, which is only half filled and so must outlive a
  // release up to n.
  EXPECT_EQ(values[n - 1], (n - 1) * 7);
}

// The text mixes CR LF, LF and a lone CR. The two readers are held to the same line count, not to
// a fixed number.
TEST(FileValues, BlankLinesOfAFileWithoutRecords) {
  test::TempFile file("\r\n\n\r");
  TRunProgress progress;
  TAnalysis analysis(progress);
  TFileValues values, alone;
  analysis.ScanWork = &values;
  analysis.Scan(file.Path());
  const std::atomic<bool> cancel{false};
  ASSERT_TRUE(values.FinishScan(file.Path(), analysis, cancel));
  ASSERT_TRUE(alone.Read(file.Path(), analysis.Text(), cancel));
  EXPECT_EQ(values.PhysicalLines(), alone.PhysicalLines());
  EXPECT_EQ(values.RecordCount(), 0u);
}

// The name that examples and record lists show beside a label.
TEST(RecordContent, ShownNamesHaveSingleSpaces) {
  // Slashes separate words even where no space stands beside them, tabs count as white space, and
  // a name of slashes alone comes out empty.
  const struct {
    const char* Line;
    const char* Shown;
  } cases[] = {
      {"1 NAME Victoria  /Hanover/", "Victoria Hanover"},
      {"1 NAME Thomas of_Woodstock //", "Thomas of_Woodstock"},
      {"1 NAME /Smith/ John", "Smith John"},
      {"1 NAME Edward Anthony Richard/Windsor/", "Edward Anthony Richard Windsor"},
      {"1 NAME  Ann\t/Lee/ ", "Ann Lee"},
      {"1 NAME //", ""},
  };
  std::string text = "0 HEAD\n";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    text += "0 @I" + std::to_string(i) + "@ INDI\n" + cases[i].Line + "\n";
  test::TempFile file(text + "0 TRLR\n");
  TFileValues values;
  ASSERT_TRUE(ScanValues(file.Path(), values));
  // HEAD is record 0, so case i is found in record i + 1.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(values.Content().Name(static_cast<std::uint32_t>(i + 1)), cases[i].Shown) << cases[i].Line;
}

TEST(FileValues, TextsOfRecordsNearAndFarInFileOrder) {
  // Records read in one pass with the records between them passed over, and
  // in a pass of their own when far apart; each text handed to the place
  // that asked for it, a place asked twice twice, a place of nothing never.
  std::string text = "0 HEAD\n1 CHAR UTF-8\n";
  for (int r = 1; r <= 400; ++r) {
    text += "0 @I" + std::to_string(r) + "@ INDI\n1 NAME Person " + std::to_string(r) + " /Lee/\n";
    for (int n = 1; n <= 2; ++n) text += "1 NOTE Note " + std::to_string(n) + " of " + std::to_string(r) + "\n";
  }
  text += "0 TRLR\n";
  test::TempFile file(text);
  TFileValues values;
  ASSERT_TRUE(ScanValues(file.Path(), values));
  const TFileValues::TValues* names = values.Find("INDI.NAME,V");
  const TFileValues::TValues* notes = values.Find("INDI.NOTE,V");
  ASSERT_TRUE(names && notes);
  // Value k of a list stands in person k + 1 (notes: two each).
  const auto note = [&](int person, int n) { return notes->At(static_cast<std::size_t>(2 * (person - 1) + n - 1)); };
  // With the lambda above, name(3) is index 2 and note(12, 2) is index 2 * 11 + 2 - 1 = 23. Both
  // rely on the lists being in file order.
  const auto name = [&](int person) { return names->At(static_cast<std::size_t>(person - 1)); };
  // Out of file order on purpose: people 10, 12 and 13 lie close together, 399 and 400 far off,
  // person 3 is asked for two values, and note(12, 2) comes twice.
  const std::vector<std::int64_t> places = {note(12, 2), name(3),   note(3, 1),  0,           note(399, 2),
                                            name(13),    note(12, 2), note(10, 1), name(400), note(1, 2)};
  const std::vector<std::string> want = {"Note 2 of 12", "Person 3 /Lee/", "Note 1 of 3", "",
                                         "Note 2 of 399", "Person 13 /Lee/", "Note 2 of 12", "Note 1 of 10",
                                         "Person 400 /Lee/", "Note 2 of 1"};
  std::vector<std::string> got(places.size());
  // Counted apart from the texts, because an empty string in got could mean either no call or a
  // call with empty text.
  std::vector<int> calls(places.size(), 0);
  // k is the position in places, not the place itself, which is how a place asked for twice fills
  // two slots.
  values.EachText(places, false, [&](std::size_t k, const std::string& t) {
    got[k] = t;
    ++calls[k];
  });
  EXPECT_EQ(got, want);
  EXPECT_EQ(calls, std::vector<int>({1, 1, 1, 0, 1, 1, 1, 1, 1, 1}));
  const auto texts = values.Texts(places);
  // Ten places, less the 0 and the repeated note(12, 2), leave eight keys.
  EXPECT_EQ(texts.size(), 8u);  // each place once
  EXPECT_EQ(texts.at(note(399, 2)), "Note 2 of 399");
}

}  // namespace
