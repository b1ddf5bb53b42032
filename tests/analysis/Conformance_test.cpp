// Each line judged against its GEDCOM version inside the scan: statuses,
// allowed numbers under one parent, values of a defined form, and the sums
// per entry the same however the scan shares out its work.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace {

using tagmetry::TAnalysis;
using tagmetry::TEntryConformance;
using tagmetry::TLineStatus;

// Runs one analysis over a text while it is being constructed, so that a test only has to read
// results. The order of the members matters: Analysis is built on Questions and Progress, so both
// must be declared before it, and they are destroyed after it.
struct Judged {
  tagmetry::test::TempFile File;
  tagmetry::test::ScriptedQuestions Questions;
  tagmetry::test::RecordingProgress Progress;
  TAnalysis Analysis{Questions, Progress};

  explicit Judged(const std::string& content, const std::string& standard = "", bool keepBreaks = false,
                  unsigned threads = 1, bool listLinks = false)
      : File(content) {
    Analysis.Standard = standard;
    // Those who take the link lists have them sorted before the link check.
    if (listLinks) Analysis.OnLinkListsReady = [](const TAnalysis&) {};
    Analysis.KeepConformanceBreaks(keepBreaks);
    tagmetry::TScanOptions options;
    options.Threads = threads;
    // So low a minimum lets short texts be shared out too: the 300 records of PartsSumAsOnePass,
    // at more than 50 bytes each, leave plenty to split among four threads.
    options.MinPartBytes = 64;
    Analysis.SetScanOptions(options);
    // Lines are judged during the scan itself, so the version, the keeping of breaks and the scan
    // options must all be set before this call.
    Analysis.RunAnalysis(File.Path());
  }
  // Finds an entry by its path: the tags from the record down, joined by dots, then ",V" for a
  // line with a value or ",L" for one with a link. Only the last tag carries the suffix, so the
  // RELA under "INDI.ASSO,L" is "INDI.ASSO.RELA,V".
  const TEntryConformance& Of(const std::string& path) const {
    const tagmetry::TStats* e = Analysis.FindEntry(path);
    EXPECT_NE(e, nullptr) << path;
    // A path without an entry fails the expectation above, then yields these zero counts, so that
    // the remaining checks of the test still run. It is static because the function returns a
    // reference.
    static const TEntryConformance none;
    return e ? Analysis.Conformance().Entry(e->Index) : none;
  }
  // The lines of one entry that got status `s`. One entry can hold several statuses, since
  // continuation lines are counted on the entry they continue.
  std::int64_t Lines(const std::string& path, TLineStatus s) const {
    return Of(path).Lines[static_cast<std::size_t>(s)];
  }
};

const char* const kHead551 =
    "0 HEAD\n1 SOUR X\n1 SUBM @U1@\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
    "0 @U1@ SUBM\n1 NAME Me\n";

// The status depends on the tag and on what stands above it. DATE is a standard tag but has no
// place directly under INDI, so it is Misplaced; AKA is no tag of 5.5.1, so it is Undefined. A
// standard tag below either of them cannot be judged and is Unresolved, while below an extension
// it is ExtensionDefined, even two levels further down as with PLAC. A tag with a leading
// underscore is an Extension wherever it stands.
TEST(Conformance, EachLineGetsOneStatus) {
  const Judged j(std::string(kHead551) +
                 "0 @I1@ INDI\n"
                 "1 NAME John /Smith/\n"
                 "2 _SECG x\n"
                 "1 DATE 1900\n"
                 "2 NOTE under a misplaced line\n"
                 "2 _X under a misplaced line\n"
                 "1 AKA Johnny\n"
                 "2 DATE 1900\n"
                 "1 _CUSTOM y\n"
                 "2 DATE 1900\n"
                 "3 _MORE z\n"
                 "4 PLAC deeper\n"
                 "0 @F1@ FAM\n"
                 "1 SEX M\n"
                 "0 TRLR\n");
  EXPECT_EQ(j.Analysis.Conformance().VersionName(), "5.5.1");
  EXPECT_TRUE(j.Analysis.Conformance().Declared());
  const struct {
    const char* Path;
    TLineStatus Status;
  } cases[] = {
      {"INDI", TLineStatus::Standard},
      {"INDI.NAME,V", TLineStatus::Standard},
      {"INDI.NAME._SECG,V", TLineStatus::Extension},
      {"INDI.DATE,V", TLineStatus::Misplaced},
      {"INDI.DATE.NOTE,V", TLineStatus::Unresolved},
      {"INDI.DATE._X,V", TLineStatus::Extension},
      {"INDI.AKA,V", TLineStatus::Undefined},
      {"INDI.AKA.DATE,V", TLineStatus::Unresolved},
      {"INDI._CUSTOM,V", TLineStatus::Extension},
      {"INDI._CUSTOM.DATE,V", TLineStatus::ExtensionDefined},
      {"INDI._CUSTOM.DATE._MORE,V", TLineStatus::Extension},
      {"INDI._CUSTOM.DATE._MORE.PLAC,V", TLineStatus::ExtensionDefined},
      {"FAM.SEX,V", TLineStatus::Misplaced},
      {"TRLR", TLineStatus::Standard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    const TEntryConformance& e = j.Of(c.Path);
    EXPECT_EQ(e.MainStatus(), c.Status);
    // Each of these entries has a single line here, so no second status can be mixed in.
    EXPECT_FALSE(e.Mixed());
  }
}

// The same tags judged by other rules: a NOTE record is out of place in 7.0, and PHRASE belongs
// under PEDI but not directly under FAMC. The declared 7.0.14 is reported as 7.0, without its last
// number.
TEST(Conformance, SevenHasItsOwnPlaces) {
  const Judged j(
      "0 HEAD\n1 GEDC\n2 VERS 7.0.14\n"
      "0 @N1@ NOTE a shared note in the place of 5.5.1\n"
      "0 @I1@ INDI\n"
      "1 SEX X\n"
      "1 FAMC @F1@\n"
      "2 PEDI BIRTH\n"
      "3 PHRASE by birth\n"
      "2 PHRASE misplaced\n"
      "0 @F1@ FAM\n"
      "0 TRLR\n");
  EXPECT_EQ(j.Analysis.Conformance().VersionName(), "7.0");
  EXPECT_EQ(j.Of("NOTE").MainStatus(), TLineStatus::Misplaced);
  EXPECT_EQ(j.Of("INDI.FAMC.PEDI.PHRASE,V").MainStatus(), TLineStatus::Standard);
  EXPECT_EQ(j.Of("INDI.FAMC.PHRASE,V").MainStatus(), TLineStatus::Misplaced);
  EXPECT_EQ(j.Of("INDI.SEX,V").BadValues, 0);
  // Shows that the zero above comes from a value that was checked and accepted, not from one that
  // was passed over.
  EXPECT_EQ(j.Of("INDI.SEX,V").ValuesChecked, 1);
}

// SEX X serves as the probe: 5.5.1 rejects it and 7.0 accepts it, so BadValues tells which rules
// were really applied, beyond the name that is reported.
TEST(Conformance, AVersionNotDeclaredOrChosen) {
  const std::string body = "0 HEAD\n0 @I1@ INDI\n1 SEX X\n0 TRLR\n";
  const Judged undeclared(body);
  EXPECT_EQ(undeclared.Analysis.Conformance().VersionName(), "5.5.1");
  EXPECT_FALSE(undeclared.Analysis.Conformance().Declared());
  EXPECT_EQ(undeclared.Of("INDI.SEX,V").BadValues, 1);

  const Judged chosen(body, "7.0");
  EXPECT_EQ(chosen.Analysis.Conformance().VersionName(), "7.0");
  EXPECT_TRUE(chosen.Analysis.Conformance().Chosen());
  EXPECT_EQ(chosen.Of("INDI.SEX,V").BadValues, 0);

  // A version without rules of its own is treated as undeclared and judged as 5.5.1, yet the text
  // of the header is kept, so that it can still be shown.
  const Judged unknown("0 HEAD\n1 GEDC\n2 VERS 4.0\n0 TRLR\n");
  EXPECT_EQ(unknown.Analysis.Conformance().VersionName(), "5.5.1");
  EXPECT_FALSE(unknown.Analysis.Conformance().Declared());
  EXPECT_EQ(unknown.Analysis.Conformance().DeclaredText(), "4.0");
}

// TooMany and TooFew count parent lines, not surplus or absent children. They are kept on the
// child's entry, so the two ASSO lines without RELA show under INDI.ASSO.RELA and not under
// INDI.ASSO.
TEST(Conformance, AllowedNumberUnderEachParentLine) {
  const Judged j(std::string(kHead551) +
                 "0 @I1@ INDI\n"
                 "1 BIRT\n2 DATE 1 JAN 1900\n2 DATE 2 JAN 1900\n2 DATE 3 JAN 1900\n"
                 "1 BIRT\n2 DATE 1900\n"
                 "1 SEX M\n1 SEX F\n"
                 "1 ASSO @I2@\n2 RELA godfather\n"
                 "1 ASSO @I2@\n"
                 "1 ASSO @I2@\n"
                 "0 @I2@ INDI\n1 SEX M\n"
                 "0 TRLR\n");
  // The second and third DATE under one BIRT: one parent line holds too many.
  EXPECT_EQ(j.Of("INDI.BIRT.DATE,V").TooMany, 1);
  EXPECT_TRUE(j.Of("INDI.BIRT.DATE,V").HasAllowed);
  EXPECT_EQ(j.Of("INDI.BIRT.DATE,V").Max, 1);
  EXPECT_EQ(j.Of("INDI.SEX,V").TooMany, 1);
  // RELA is required under ASSO: two of three ASSO lines lack it.
  EXPECT_EQ(j.Of("INDI.ASSO.RELA,V").TooFew, 2);
  EXPECT_EQ(j.Of("INDI.ASSO,L").TooFew, 0);
  // RELA occurs once, so it has an entry that can carry the count; this list is for required
  // children that have no line anywhere.
  EXPECT_TRUE(j.Analysis.Conformance().MissingRequired().empty());
}

// A required child that never occurs has no entry to count on, so it is listed apart with the
// number of parent lines that lack it: one HEAD without SUBM, two REPO without NAME. As there is
// no line to tell a value from a link, these paths have no suffix.
TEST(Conformance, RequiredChildThatNeverOccurs) {
  const Judged j(
      "0 HEAD\n1 SOUR X\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
      "0 @R1@ REPO\n"
      "0 @R2@ REPO\n"
      "0 TRLR\n");
  const auto& missing = j.Analysis.Conformance().MissingRequired();
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(missing[0].Path, "HEAD.SUBM");
  EXPECT_EQ(missing[0].Parents, 1);
  EXPECT_EQ(missing[1].Path, "REPO.NAME");
  EXPECT_EQ(missing[1].Parents, 2);
}

// Dates of both INDI records fall into one entry, so INDI.BIRT.DATE has two checked and two bad
// values, while the good date under DEAT is counted apart. NAME takes free text and is not checked
// at all. HUSB John is no pointer, so it is found under ",V" instead of ",L".
TEST(Conformance, ValuesOfTheirFormCheckedAndExamplesKept) {
  const Judged j(std::string(kHead551) +
                 "0 @I1@ INDI\n"
                 "1 SEX Q\n"
                 "1 BIRT\n2 DATE 06/24/1873\n"
                 "1 DEAT\n2 DATE 1 JAN 1900\n"
                 "1 NAME any text is free\n"
                 "1 FAMC @F1@\n2 PEDI natural\n"
                 "0 @I2@ INDI\n1 BIRT\n2 DATE 13/13/13\n"
                 "0 @F1@ FAM\n1 HUSB John\n"
                 "0 TRLR\n");
  EXPECT_EQ(j.Of("INDI.SEX,V").BadValues, 1);
  EXPECT_EQ(j.Of("INDI.BIRT.DATE,V").ValuesChecked, 2);
  EXPECT_EQ(j.Of("INDI.BIRT.DATE,V").BadValues, 2);
  EXPECT_EQ(j.Of("INDI.DEAT.DATE,V").BadValues, 0);
  EXPECT_EQ(j.Of("INDI.NAME,V").ValuesChecked, 0);
  EXPECT_EQ(j.Of("INDI.FAMC.PEDI,V").BadValues, 1);
  EXPECT_EQ(j.Of("FAM.HUSB,V").BadValues, 1);
  const tagmetry::TStats* date = j.Analysis.FindEntry("INDI.BIRT.DATE,V");
  ASSERT_NE(date, nullptr);
  const auto& first = j.Analysis.Conformance().BadFirst(date->Index);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].Value, "06/24/1873");
  EXPECT_EQ(first[0].Line, 13);
  EXPECT_EQ(first[1].Line, 21);
  const tagmetry::TStats* sex = j.Analysis.FindEntry("INDI.SEX,V");
  ASSERT_NE(sex, nullptr);
  EXPECT_EQ(j.Analysis.Conformance().BadFirst(sex->Index).at(0).Why, "not one of M, F, U");
}

// Breaks of different kinds come in one list ordered by line: the bad SEX value at 11, the
// misplaced DATE at 12, the second DATE under BIRT at 15 and the REPO without a NAME at 16. A
// missing child has no line of its own, so its break stands on the parent's line.
TEST(Conformance, BreaksListedInFileOrder) {
  const Judged j(std::string(kHead551) +
                 "0 @I1@ INDI\n"
                 "1 SEX Q\n"
                 "1 DATE 1900\n"
                 "1 BIRT\n2 DATE 1900\n2 DATE 1901\n"
                 "0 @R1@ REPO\n"
                 "0 TRLR\n",
                 "", true);
  const auto& breaks = j.Analysis.Conformance().Breaks();
  ASSERT_EQ(breaks.size(), 4u);
  EXPECT_EQ(breaks[0].Line, 11);
  EXPECT_EQ(breaks[1].Line, 12);
  EXPECT_EQ(breaks[2].Line, 15);
  EXPECT_EQ(breaks[3].Line, 16);
  EXPECT_NE(breaks[3].Why.find("NAME"), std::string::npos);
}

// Continuation lines count where the reader joins them, on the line they
// continue, by whether its type takes them.
TEST(Conformance, ContinuationLinesWhereTheyMayStand) {
  const Judged five(std::string(kHead551) +
                    "0 @I1@ INDI\n"
                    "1 NOTE a\n2 CONT b\n2 CONC c\n2 CONT d\n"
                    "1 NAME John\n2 CONC /Smith/\n"
                    "1 _X own\n2 CONT more\n"
                    "1 DATE 1900\n2 CONT more\n"
                    "text without a level\n"
                    "0 @U2@ SUBM\n1 NAME You\n1 ADDR here\n2 CONT there\n2 CONC where\n"
                    "0 TRLR\n",
                    "", true);
  const Judged seven(
      "0 HEAD\n1 GEDC\n2 VERS 7.0\n"
      "0 @I1@ INDI\n1 NOTE a\n2 CONT b\n2 CONC c\n2 CONC d\n"
      "0 TRLR\n",
      "", true);
  // A continuation line has no entry of its own, so one path may appear here twice. NOTE in the
  // 5.5.1 text holds four lines: itself as Standard and its CONT, CONC and CONT as Continuation.
  // ADDR takes CONT but not CONC, so one of its lines is Misplaced.
  const struct {
    const Judged* File;
    const char* Path;
    TLineStatus Status;
    std::int64_t Lines;
  } cases[] = {
      {&five, "INDI.NOTE,V", TLineStatus::Continuation, 3},
      {&five, "INDI.NOTE,V", TLineStatus::Standard, 1},
      {&five, "INDI.NAME,V", TLineStatus::Misplaced, 1},
      {&five, "INDI._X,V", TLineStatus::Continuation, 1},
      {&five, "INDI.DATE,V", TLineStatus::Misplaced, 2},  // with its CONT; text without a level is none
      {&five, "INDI.DATE,V", TLineStatus::Unresolved, 0},
      {&five, "SUBM.ADDR,V", TLineStatus::Continuation, 1},
      {&five, "SUBM.ADDR,V", TLineStatus::Misplaced, 1},
      {&seven, "INDI.NOTE,V", TLineStatus::Continuation, 1},
      {&seven, "INDI.NOTE,V", TLineStatus::Undefined, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(c.File->Lines(c.Path, c.Status), c.Lines);
  }
  const auto& breaks = seven.Analysis.Conformance().Breaks();
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_EQ(breaks[0].Line, 7);
  EXPECT_EQ(breaks[0].Why, "CONC not defined in GEDCOM 7.0 (2 lines from here)");
  bool nameBreak = false;
  for (const tagmetry::TBreak& b : five.Analysis.Conformance().Breaks())
    nameBreak = nameBreak || (b.Line == 16 && b.Why == "CONC not allowed under NAME");
  EXPECT_TRUE(nameBreak);
}

// In 7.0 the header's schema documents a file's own tags; 5.x has no schema.
TEST(Conformance, ExtensionsDocumentedByTheSchemaOrNot) {
  const Judged seven(
      "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 SCHMA\n2 TAG _SKYPE http://xmlns.com/foaf/0.1/skypeID\n"
      "0 @I1@ INDI\n1 _SKYPE me\n1 _OTHER x\n2 _SKYPE nested\n"
      "0 TRLR\n");
  EXPECT_EQ(seven.Lines("INDI._SKYPE,V", TLineStatus::Extension), 1);
  EXPECT_EQ(seven.Lines("INDI._OTHER,V", TLineStatus::UndocumentedExtension), 1);
  EXPECT_EQ(seven.Lines("INDI._OTHER,V", TLineStatus::Extension), 0);
  EXPECT_EQ(seven.Lines("INDI._OTHER._SKYPE,V", TLineStatus::Extension), 1);
  const Judged five(std::string(kHead551) + "0 @I1@ INDI\n1 _OTHER x\n0 TRLR\n");
  EXPECT_EQ(five.Lines("INDI._OTHER,V", TLineStatus::Extension), 1);
}

// A pointer must name a record of the type its line asks for; a label no
// record has is the link check's to tell, not a value of the wrong form.
TEST(Conformance, PointersNameRecordsOfTheirType) {
  const struct {
    const char* Line;  // under a record INDI, FAM or SOUR
    const char* Path;
    const char* Why;
  } wrong[] = {
      {"0 @I9@ INDI\n1 FAMC @I1@\n", "INDI.FAMC,L", "points to an INDI record, not FAM"},
      {"0 @I9@ INDI\n1 FAMS @S1@\n", "INDI.FAMS,L", "points to a SOUR record, not FAM"},
      {"0 @F9@ FAM\n1 HUSB @F1@\n", "FAM.HUSB,L", "points to a FAM record, not INDI"},
      {"0 @F9@ FAM\n1 WIFE @R1@\n", "FAM.WIFE,L", "points to a REPO record, not INDI"},
      {"0 @F9@ FAM\n1 CHIL @O1@\n", "FAM.CHIL,L", "points to an OBJE record, not INDI"},
      {"0 @I9@ INDI\n1 SOUR @N1@\n", "INDI.SOUR,L", "points to a NOTE record, not SOUR"},
      {"0 @I9@ INDI\n1 NOTE @I1@\n", "INDI.NOTE,L", "points to an INDI record, not NOTE"},
      {"0 @I9@ INDI\n1 OBJE @S1@\n", "INDI.OBJE,L", "points to a SOUR record, not OBJE"},
      {"0 @S9@ SOUR\n1 REPO @F1@\n", "SOUR.REPO,L", "points to a FAM record, not REPO"},
      {"0 @I9@ INDI\n1 SUBM @I1@\n", "INDI.SUBM,L", "points to an INDI record, not SUBM"},
      {"0 @I9@ INDI\n1 ASSO @f1@\n2 RELA x\n", "INDI.ASSO,L", "points to a FAM record, not INDI"},
      {"0 @I9@ INDI\n1 ALIA @_P1@\n", "INDI.ALIA,L", "points to a _PLAC record, not INDI"},
  };
  // Each path also holds a link of the right type, and FAMC one to no record.
  const std::string records = std::string(kHead551) +
                              "0 @I1@ INDI\n1 FAMC @F1@\n1 FAMC @F99@\n1 FAMS @F1@\n1 SOUR @S1@\n1 NOTE @N1@\n"
                              "1 OBJE @O1@\n1 SUBM @U1@\n1 ASSO @I1@\n2 RELA self\n1 ALIA @I1@\n"
                              "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I1@\n1 CHIL @I1@\n"
                              "0 @S1@ SOUR\n1 REPO @R1@\n0 @R1@ REPO\n1 NAME R\n0 @O1@ OBJE\n1 FILE x\n"
                              "0 @N1@ NOTE n\n0 @_P1@ _PLAC\n";
  // The links are checked with and without the lists having been sorted first; both ways must give
  // the same counts, reasons and line numbers.
  for (const bool listLinks : {false, true}) {
    for (const auto& c : wrong) {
      SCOPED_TRACE(std::string(c.Path) + (listLinks ? " (links listed)" : ""));
      const std::string file = records + c.Line + "0 TRLR\n";
      const Judged j(file, "", true, 1, listLinks);
      // Exactly one: the link of the right type in `records` must pass, and FAMC @F99@, which
      // names no record, must not be counted here. That one shows up as the single missing target
      // below.
      EXPECT_EQ(j.Of(c.Path).BadValues, 1);
      const tagmetry::TStats* e = j.Analysis.FindEntry(c.Path);
      ASSERT_NE(e, nullptr);
      const auto& first = j.Analysis.Conformance().BadFirst(e->Index);
      ASSERT_EQ(first.size(), 1u);
      EXPECT_EQ(first[0].Why, c.Why);
      // The line is the last but one, the wrong link itself.
      const auto lines = static_cast<std::int64_t>(std::count(file.begin(), file.end(), '\n'));
      const std::int64_t line = std::string(c.Path) == "INDI.ASSO,L" ? lines - 2 : lines - 1;
      EXPECT_EQ(first[0].Line, line);
      bool listed = false;
      for (const tagmetry::TBreak& b : j.Analysis.Conformance().Breaks())
        listed = listed || (b.Line == line && b.Why == "'" + first[0].Value + "' " + c.Why);
      EXPECT_TRUE(listed);
      EXPECT_EQ(j.Analysis.MissingTargets(), 1);
    }
  }
  // 7.0: a shared note is an SNOTE record, and the null pointer names none.
  const Judged seven(
      "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 SNOTE @I1@\n1 FAMC @VOID@\n0 @VOID@ INDI\n0 TRLR\n");
  EXPECT_EQ(seven.Of("INDI.SNOTE,L").BadValues, 1);
  EXPECT_EQ(seven.Of("INDI.FAMC,L").BadValues, 0);
}

// Many small parts scanned side by side add up as one pass does.
TEST(Conformance, PartsSumAsOnePass) {
  std::string body = kHead551;
  for (int i = 0; i < 300; ++i) {
    body += "0 @I" + std::to_string(i) + "@ INDI\n1 SEX " + (i % 7 ? "M" : "Q") + "\n";
    body += "1 BIRT\n2 DATE 1 JAN 1900\n";
    if (i % 5 == 0) body += "2 DATE 2 JAN 1900\n";
    if (i % 11 == 0) body += "1 ASSO @I1@\n1 AKA x\n2 DATE 1900\n";
    if (i % 13 == 0) body += "1 FAMC @I" + std::to_string(i + 1) + "@\n";
    body += "1 _UID " + std::to_string(i) + "\n";
  }
  body += "0 TRLR\n";
  const Judged one(body, "", true, 1);
  const Judged many(body, "", true, 4);
  // FAMC is written for the multiples of 13 from 0 to 299, which are 24 records, each linking to
  // the INDI that follows. The last, 299, links to I300, which does not exist; that is a missing
  // target, so 23 links to a record of the wrong type remain.
  EXPECT_EQ(many.Of("INDI.FAMC,L").BadValues, 23);
  for (const char* path : {"INDI.SEX,V", "INDI.BIRT.DATE,V", "INDI.ASSO.RELA,V", "INDI.AKA,V",
                           "INDI.AKA.DATE,V", "INDI._UID,V", "INDI.FAMC,L"}) {
    SCOPED_TRACE(path);
    // INDI.ASSO.RELA takes this way: no ASSO here has a RELA, so neither run may have an entry for
    // it.
    if (!one.Analysis.FindEntry(path)) {
      EXPECT_EQ(many.Analysis.FindEntry(path), nullptr);
      continue;
    }
    const TEntryConformance& a = one.Of(path);
    const TEntryConformance& b = many.Of(path);
    EXPECT_EQ(a.Lines, b.Lines);
    EXPECT_EQ(a.TooMany, b.TooMany);
    EXPECT_EQ(a.TooFew, b.TooFew);
    EXPECT_EQ(a.BadValues, b.BadValues);
  }
  const auto& ba = one.Analysis.Conformance().Breaks();
  const auto& bb = many.Analysis.Conformance().Breaks();
  // The loop indexes both lists by the same counter, so a different length has to end the test
  // here.
  ASSERT_EQ(ba.size(), bb.size());
  for (std::size_t i = 0; i < ba.size(); ++i) EXPECT_EQ(ba[i].Line, bb[i].Line);
  EXPECT_EQ(one.Analysis.Conformance().MissingRequired().size(),
            many.Analysis.Conformance().MissingRequired().size());
}


// The example that uses every 7.0 structure keeps to 7.0 throughout.
TEST(Conformance, EveryStructureOfSevenIsStandard) {
  // Stops with a message when the example file is not there, so that an absent file cannot pass
  // for a conforming one.
  const auto file = tagmetry::test::RealGedcomFile("maximal70.ged");
  ASSERT_FALSE(file.empty()) << tagmetry::test::MissingRealFile("maximal70.ged");
  tagmetry::test::ScriptedQuestions q;
  tagmetry::test::RecordingProgress p;
  TAnalysis a(q, p);
  a.KeepConformanceBreaks(true);
  a.RunAnalysis(file.string());
  const auto& c = a.Conformance();
  EXPECT_EQ(c.VersionName(), "7.0");
  // Reports every break with its line, path and reason instead of only failing on their number.
  for (const tagmetry::TBreak& b : c.Breaks())
    ADD_FAILURE() << "line " << b.Line << ": " << a.StatsList()[b.Entry]->Path() << ": " << b.Why;
  for (const tagmetry::TStats* e : a.SortedStats()) {
    const TEntryConformance& s = c.Entry(e->Index);
    // Extension, documented or not, and Continuation are left out of this list: they do not go
    // against 7.0.
    for (TLineStatus bad : {TLineStatus::Misplaced, TLineStatus::Undefined, TLineStatus::Unresolved,
                            TLineStatus::ExtensionDefined})
      EXPECT_EQ(s.Lines[static_cast<std::size_t>(bad)], 0) << e->Path();
  }
  EXPECT_TRUE(c.MissingRequired().empty());
}

}  // namespace
