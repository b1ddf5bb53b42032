// An analysis run whose file is cut or rewritten while a question waits, and
// the run's first checks: empty files and files without a header.
// Questions come after the file was read: a change meanwhile matters only to
// an answer that reads the file again (Abort at a level gap).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "QuestionTexts.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

using test::RecordingProgress;
using test::ScriptedQuestions;
using test::TempFile;
namespace fs = std::filesystem;

// A file of more than a few read blocks whose first record asks a question.
std::string Asking(const std::string& question) {
  std::string s = "0 HEAD\n" + question;
  for (int i = 0; s.size() < (3u << 20); ++i) s += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME n\n";
  return s + "0 TRLR\n";
}

TEST(ChangedFile, AFileChangedWhileAQuestionWaitsEndsARunThatReadsItAgain) {
  struct Case {
    const char* Name;
    std::string Question;  // lines that make the run ask
    bool SameLength;       // rewrite at the same length instead of cutting
    TButton Answer;
    bool Changed;          // the run ends with EFileChanged
  } cases[] = {
      {"gap, cut, abort", "0 @X@ INDI\n1 BIRT\n3 DATE x\n", false, TButton::Abort, true},
      {"gap, rewritten, abort", "0 @X@ INDI\n1 BIRT\n3 DATE x\n", true, TButton::Abort, true},
      {"gap, cut, omit", "0 @X@ INDI\n1 BIRT\n3 DATE x\n", false, TButton::OK, false},
      {"duplicate, cut", "0 @X@ INDI\n0 @X@ INDI\n", false, TButton::OK, false},
  };
  // On one thread, and on several.
  for (const Case& c : cases) {
    for (const TScanOptions& options : {TScanOptions{1, 1, 1}, TScanOptions{2, 1, 4}}) {
      SCOPED_TRACE(std::string(c.Name) + ", threads " + std::to_string(options.Threads));
      const std::string content = Asking(c.Question);
      TempFile f(content);
      fs::last_write_time(f.Path(), fs::last_write_time(f.Path()) - std::chrono::hours(24));
      ScriptedQuestions q;
      q.Script = {c.Answer};
      q.OnAsk = [&](const TQuestion&) {
        if (c.SameLength) {
          std::ofstream out(f.Path(), std::ios::binary | std::ios::trunc);
          out << std::string(content.size(), '\n');
        } else {
          fs::resize_file(f.Path(), content.size() / 2);
        }
      };
      RecordingProgress p;
      TAnalysis a(q, p);
      a.SetScanOptions(options);
      bool changed = false;
      try {
        a.RunAnalysis(f.Path());
      } catch (const EFileChanged& e) {
        changed = true;
        EXPECT_EQ(std::string(e.what()),
                  "The file " + f.Path() + " changed while it was being read; open it again.");
      }
      EXPECT_EQ(changed, c.Changed);
      EXPECT_EQ(q.Asked.size(), 1u);
      // What was read stays whole, or nothing is kept.
      EXPECT_EQ(a.SortedStats().empty(), c.Changed);
      EXPECT_EQ(p.HadEntries, !c.Changed);
      EXPECT_FALSE(p.IsBusy);
      EXPECT_EQ(p.Shows, p.Hides);
    }
  }
}

TEST(ChangedFile, EmptyFilesEndTheRunWithoutEntries) {
  for (const std::string& content : {std::string(), std::string("\xEF\xBB\xBF"), std::string("\n\r\n\n")}) {
    ScriptedQuestions q;
    RecordingProgress p;
    TAnalysis a(q, p);
    TempFile f(content);
    a.RunAnalysis(f.Path());
    EXPECT_TRUE(a.FileEmpty()) << testing::PrintToString(content);
    EXPECT_TRUE(q.Asked.empty());
    EXPECT_TRUE(a.SortedStats().empty());
    EXPECT_EQ(p.Stages, (std::vector<std::string>{"Reading file", "Done"}));
  }
  EXPECT_EQ(EmptyFileMessage("/tmp/a.ged"), "The file /tmp/a.ged is empty.");
}

TEST(ChangedFile, AFileWithoutAHeaderIsAskedAboutFirst) {
  struct Case {
    std::string Content;
    bool Asked;
  } cases[] = {
      {"<html><body>\n2 x\n", true},
      {"\x89PNG\r\n\x1A\n", true},
      {"1 SOUR x\n0 HEAD\n", true},
      {"0 INDI\n", true},
      {"0 HEAD\n1 SOUR x\n", false},
      {"\xEF\xBB\xBF" "0 HEAD\n", false},
      {"\n\n  0 HEAD\r\n", false},
      {"0 @H@ HEAD\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Content));
    // Yes analyses the file as it is.
    ScriptedQuestions yes;
    yes.RecordHeaderQuestion = true;
    yes.Script = {TButton::Yes};
    RecordingProgress yesProgress;
    TAnalysis yesRun(yes, yesProgress);
    TempFile file(c.Content);
    yesRun.RunAnalysis(file.Path());
    ASSERT_EQ(!yes.Asked.empty() && yes.Asked[0].Kind == TQuestionKind::NotGedcom, c.Asked);
    EXPECT_FALSE(yesRun.Declined());
    if (!c.Asked) continue;
    // No keeps nothing of the file (the window reads into a run of its own,
    // so the results it shows stay).
    ScriptedQuestions q;
    q.RecordHeaderQuestion = true;
    RecordingProgress p;
    TAnalysis a(q, p);
    TempFile good("0 HEAD\n0 @I1@ INDI\n");
    a.RunAnalysis(good.Path());
    ASSERT_EQ(a.SortedStats().size(), 2u);
    q.Script = {TButton::No};
    TempFile bad(c.Content);
    a.RunAnalysis(bad.Path());
    ASSERT_EQ(q.Asked.size(), 1u);
    EXPECT_EQ(q.Asked[0].Text(),
              bad.Path() + " does not begin with a GEDCOM header (0 HEAD). Analyse it anyway?");
    EXPECT_TRUE(a.Declined());
    EXPECT_TRUE(a.SortedStats().empty());
    EXPECT_EQ(p.Stages.back(), "Done");
  }
}

TEST(ChangedFile, EveryRealFileThatBeginsWithAHeaderIsNotAsked) {
  int files = 0;
  for (const auto& path : test::RealGedcomFiles()) {
    ++files;
    ScriptedQuestions q;
    q.RecordHeaderQuestion = true;
    q.Script = {TButton::No};
    RecordingProgress p;
    TAnalysis a(q, p);
    try {
      a.RunAnalysis(path.string());
    } catch (const std::exception&) {
    }
    const bool asked = !q.Asked.empty() && q.Asked[0].Kind == TQuestionKind::NotGedcom;
    EXPECT_EQ(asked, path.filename() == "notged_html.ged") << path;
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace tagmetry
