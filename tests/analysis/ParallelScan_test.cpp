// The scan on several threads against the scan on one, which stays the
// reference: every entry, list, question and label must come out the same, in
// the same order, on every shared sample, fixture and fuzz corpus input,
// under several ways of answering the questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GedFile.h"
#include "QuestionTexts.h"
#include "RecordSplit.h"
#include "TestSupport.h"

using tagmetry::TAnalysis;
using tagmetry::TButton;
using tagmetry::TQuestion;
using tagmetry::TScanOptions;
using tagmetry::TStats;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// Answers drawn from a seed (0: always the first button), each one recorded.
class TSeededAnswers : public tagmetry::TQuestions {
 public:
  explicit TSeededAnswers(unsigned seed) : FSeed(seed), FFirst(seed == 0) {}
  Strings Asked;
  TButton Ask(const TQuestion& q) override {
    TButton b = TButton::None;
    if (!q.Buttons.empty()) {
      FSeed = FSeed * 1103515245u + 12345u;
      b = FFirst ? q.Buttons.front() : q.Buttons[(FSeed >> 16) % q.Buttons.size()];
    }
    std::ostringstream s;
    s << static_cast<int>(q.Kind) << '|' << q.Text() << '|' << q.LineNo << '|' << q.Record << '|'
      << static_cast<int>(b);
    Asked.push_back(s.str());
    return b;
  }

 private:
  unsigned FSeed;
  bool FFirst;
};

struct TRunResult {
  Strings Entries, Sorted, Asked, Labels, Targets, Links, SavedTargets, SavedLinks, Stages;
  std::int64_t LinesRead = 0;
  Strings ReaderLines;
  std::string FileError, Thrown, Charset;
  bool Empty = false, Declined = false;
};

TRunResult Run(const std::string& path, unsigned seed, const TScanOptions& options) {
  TSeededAnswers answers(seed);
  tagmetry::test::RecordingProgress progress;
  TAnalysis a(answers, progress);
  a.SetScanOptions(options);
  TRunResult r;
  a.OnRecordLabel = [&](std::string_view label, std::string_view tag) {
    r.Labels.push_back(std::string(label) + '|' + std::string(tag));
  };
  // Odd seeds leave the lists untaken: the check then sorts only what is missing.
  if (seed % 2 == 0)
    a.OnLinkListsReady = [&](const TAnalysis& an) {
      r.Targets = an.TargetList();
      r.Links = an.LinkList();
    };
  a.OnSaveLinks = [&](const TAnalysis& an) {
    r.SavedTargets = an.TargetList();
    r.SavedLinks = an.LinkList();
  };
  try {
    a.RunAnalysis(path);
  } catch (const std::exception& e) {
    r.Thrown = e.what();
  }
  for (const TStats* e : a.StatsList()) {
    std::ostringstream s;
    s << e->Path() << '|' << e->Tag() << '|' << e->Level << '|' << e->Flag << '|' << e->Count << '|'
      << e->MinSize << '|' << e->MaxSize << '|' << e->TotalSize << '|' << e->MinOccur << '|'
      << e->MaxOccur << '|' << e->Index << '|' << e->HasRecordSize << '|';
    for (const TStats* c : e->ChildPaths()) s << c->Index << ',';
    r.Entries.push_back(s.str());
  }
  for (const TStats* e : a.SortedStats()) r.Sorted.emplace_back(e->Path());
  r.Asked = answers.Asked;
  r.Stages = progress.Stages;
  r.LinesRead = a.LinesRead();
  r.ReaderLines = tagmetry::ReaderLineMessages(a.Findings());
  r.Charset = a.CharsetText();
  r.FileError = a.FileError();
  r.Empty = a.FileEmpty();
  r.Declined = a.Declined();
  return r;
}

void ExpectSame(const TRunResult& one, const TRunResult& many) {
  EXPECT_EQ(one.Entries, many.Entries);
  EXPECT_EQ(one.Sorted, many.Sorted);
  EXPECT_EQ(one.Asked, many.Asked);
  EXPECT_EQ(one.Labels, many.Labels);
  EXPECT_EQ(one.Targets, many.Targets);
  EXPECT_EQ(one.Links, many.Links);
  EXPECT_EQ(one.SavedTargets, many.SavedTargets);
  EXPECT_EQ(one.SavedLinks, many.SavedLinks);
  EXPECT_EQ(one.Stages, many.Stages);
  EXPECT_EQ(one.LinesRead, many.LinesRead);
  EXPECT_EQ(one.ReaderLines, many.ReaderLines);
  EXPECT_EQ(one.Charset, many.Charset);
  EXPECT_EQ(one.FileError, many.FileError);
  EXPECT_EQ(one.Thrown, many.Thrown);
  EXPECT_EQ(one.Empty, many.Empty);
  EXPECT_EQ(one.Declined, many.Declined);
}

// Two threads with a part each, and three with many small parts.
const TScanOptions kSplits[] = {{2, 1, 1}, {3, 1, 40}};

void CompareFile(const std::string& path, std::initializer_list<unsigned> seeds = {0, 1, 2, 3}) {
  SCOPED_TRACE(path);
  for (unsigned seed : seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const TRunResult one = Run(path, seed, TScanOptions{1, 1, 1});
    for (const TScanOptions& split : kSplits) {
      SCOPED_TRACE("threads " + std::to_string(split.Threads));
      ExpectSame(one, Run(path, seed, split));
      if (testing::Test::HasFailure()) return;
    }
  }
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& f : fs::recursive_directory_iterator(dir))
    if (f.is_regular_file() && f.path().extension() != ".md") files.push_back(f.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ParallelScan, SameAsOneThreadOnEveryRealFile) {
  const auto files = tagmetry::test::RealGedcomFiles();
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) CompareFile(f.string(), {0, 1});
}

TEST(ParallelScan, SameAsOneThreadOnEveryFixtureAndFuzzInput) {
  const fs::path source(TAGMETRY_SOURCE_DIR);
  int files = 0;
  for (const char* dir : {"samples", "fuzz/corpus", "fuzz/corpus-export", "fuzz/corpus-viewer"})
    for (const auto& f : FilesIn(source / dir)) {
      CompareFile(f.string());
      ++files;
    }
  EXPECT_GT(files, 0);
}

// Many small records around the cases where parts meet.
std::string Records(int n, const std::string& every, int at, const std::string& once) {
  std::string s = "0 HEAD\n1 CHAR UTF-8\n";
  for (int i = 1; i <= n; ++i) {
    s += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME N" + std::to_string(i) + "\n1 FAMS @F" +
         std::to_string(i % 7) + "@\n" + every;
    if (i == at) s += once;
  }
  return s + "0 TRLR\n";
}

TEST(ParallelScan, QuestionsAndTheirEffectsAsOnOneThread) {
  struct Case {
    const char* Name;
    std::string Text;
  };
  const Case cases[] = {
      {"gaps in many records", Records(300, "3 DEEP x\n", 0, "")},
      {"a gap late in the file", Records(300, "", 250, "4 DEEP x\n1 AFTER y\n")},
      {"duplicate labels far apart", Records(300, "", 280, "0 @I3@ INDI\n0 @i5@ FAM\n")},
      {"records without labels between", Records(300, "", 0, "") + "0 NOTE x\n2 GAP\n"},
      {"a record tag holding a dot", Records(300, "", 200, "0 INDI.NAME,V x\n1 X y\n")},
      // Record sizes and value sizes in one entry, in every part.
      {"record tags spelled as deeper keys", Records(300, "0 INDI.NAME,V\n1 X y\n", 0, "")},
      {"continuation lines at level 0", Records(300, "1 NOTE a\n0 CONC b\n0 CONT c\n", 0, "")},
      {"line ends CR only", [] {
         std::string s = Records(200, "2 X\n", 0, "");
         for (char& c : s)
           if (c == '\n') c = '\r';
         return s;
       }()},
      {"line ends CR LF and blank lines", [] {
         std::string s;
         for (char c : Records(200, "\n3 G\n", 0, "")) s += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return s;
       }()},
      {"byte-order mark and lines before the first record",
       "\xEF\xBB\xBF" "1 LOOSE x\n2 DEEPER y\n" + Records(200, "", 0, "")},
      {"links to missing records", Records(300, "1 ASSO @X@\n1 ASSO @Y1@\n", 0, "")},
      {"lines too deep in every part", Records(300, "1 SOUR @S1@\n7 PAGE 12\n", 0, "")},
      {"a line too deep late in the file", Records(300, "", 260, "1 NOTE a\n8 b\n")},
      {"labels without their closing @", Records(300, "1 @N1 NOTE x\n", 270, "0 @I9 INDI\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    tagmetry::test::TempFile f(c.Text);
    CompareFile(f.Path(), {0, 1, 2, 3, 4, 5, 6, 7});
  }
}

TEST(ParallelScan, AGarbagePartEndsTheThreadsAsOnOneThread) {
  // One record of more distinct paths than the node table holds: the scan
  // goes on alone from that part, questions and all.
  std::string garbage;
  for (std::size_t i = 0; i < tagmetry::TKeyTable::kMaxNodes + 100; ++i)
    garbage += "1 G" + std::to_string(i) + (i % 3 ? " x\n" : "\n");
  garbage += "3 GAP x\n0 @I7@ INDI\n";
  tagmetry::test::TempFile f(Records(300, "1 ASSO @X@\n", 150, garbage) + "2 GAP y\n");
  CompareFile(f.Path(), {0, 1, 2});
}

// Records whose notes are followed by `emptyLines` empty lines, then by the
// notes' continuation lines and the next line of the record.
std::string EmptyRuns(int records, int emptyLines, const std::string& eol) {
  std::string empties;
  for (int i = 0; i < emptyLines; ++i) empties += eol;
  std::string s = "0 HEAD" + eol;
  for (int i = 1; i <= records; ++i) {
    s += "0 @I" + std::to_string(i) + "@ INDI" + eol + "1 NOTE first" + eol + empties;
    if (i % 3 == 0) s += "2 CONT more" + eol + empties;
    s += "1 NAME Joe /X" + std::to_string(i) + "/" + eol;
  }
  return s + "0 TRLR" + eol;
}

// What the one-thread scan must find in EmptyRuns(records, ...).
void ExpectNotesCounted(const TRunResult& one, int records) {
  const std::string prefix = "INDI.NOTE,V|NOTE|1|V|" + std::to_string(records) + "|";
  EXPECT_TRUE(std::any_of(one.Entries.begin(), one.Entries.end(),
                          [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }))
      << testing::PrintToString(one.Entries);
}

TEST(ParallelScan, EmptyLinesLongerThanAReadBlockAsOnOneThread) {
  // Small parts read in small blocks: every part meets runs of empty lines
  // longer than its blocks.
  const TScanOptions splits[] = {{2, 1, 1, 64}, {3, 1, 40, 7}, {2, 1, 8, 1000}};
  for (const std::string eol : {"\n", "\r\n", "\r"}) {
    for (int emptyLines : {1, 50, 700}) {
      SCOPED_TRACE(std::to_string(eol.size()) + " byte line ends, " + std::to_string(emptyLines) +
                   " empty lines");
      tagmetry::test::TempFile f(EmptyRuns(60, emptyLines, eol));
      const TRunResult one = ::Run(f.Path(), 0, TScanOptions{1, 1, 1});
      ExpectNotesCounted(one, 60);
      for (const TScanOptions& split : splits) ExpectSame(one, ::Run(f.Path(), 0, split));
      if (testing::Test::HasFailure()) return;
    }
  }
}

TEST(ParallelScan, EmptyLinesLongerThanARealBlockAsOnOneThread) {
  // Parts of the real size and blocks of the real size: a file over twice the
  // smallest part, with runs of empty lines longer than a part's block.
  const std::string text = EmptyRuns(30, 300 << 10, "\n");
  ASSERT_GT(static_cast<std::int64_t>(text.size()), 2 * TScanOptions{}.MinPartBytes);
  tagmetry::test::TempFile f(text);
  TScanOptions one, two;
  one.Threads = 1;
  two.Threads = 2;
  const TRunResult alone = ::Run(f.Path(), 0, one);
  ExpectNotesCounted(alone, 30);
  ExpectSame(alone, ::Run(f.Path(), 0, two));
}

// Cancels at its first poll while the file is read.
class TCancelling : public tagmetry::test::RecordingProgress {
 public:
  bool Cancelled() const override { return !Stages.empty() && Stages.back() == "Reading file"; }
};

TEST(ParallelScan, CancelStopsEveryThreadAndKeepsNothing) {
  tagmetry::test::TempFile f(Records(2000, "3 GAP x\n", 0, ""));
  for (const TScanOptions& split : kSplits) {
    tagmetry::test::ScriptedQuestions q;
    TCancelling p;
    TAnalysis a(q, p);
    a.SetScanOptions(split);
    EXPECT_THROW(a.RunAnalysis(f.Path()), tagmetry::ERunCancelled);
    EXPECT_TRUE(q.Asked.empty());
    EXPECT_TRUE(a.StatsList().empty());
    EXPECT_FALSE(p.IsBusy);
    EXPECT_GE(p.Hides, p.Shows);
  }
}

TEST(ParallelScan, SplitsOnlyAtRecordStarts) {
  tagmetry::test::TempFile f("0 HEAD\n0 CONC x\n0 @A@ CONT y\n  0 @B@ INDI\n0 @C@ CONC z\r0 @D\r\n0 E\n");
  tagmetry::TGedFile file(f.Path());
  const auto bounds = tagmetry::SplitAtRecords(file, 1);
  // "  0 @B@ INDI", "0 @D" (a label without its end: no tag, no continuation) and "0 E".
  const std::vector<std::int64_t> expected = {0, 29, 55, 61, 65};
  EXPECT_EQ(bounds, expected);
}

}  // namespace
