// How a file's texts read is told from the header and the bytes the scan
// itself saw: the same as a survey of the whole file, on one thread or many.
#include <gtest/gtest.h>

#include "FileCharset.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

std::string Filler(std::size_t bytes) {
  std::string s;
  for (int i = 1; s.size() < bytes; ++i) s += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Ann /Lee/\n";
  return s;
}

TEST(CharsetSurvey, ScanTellsWhatAWholeFileSurveyTells) {
  const std::string big = Filler(std::size_t{3} << 20);  // past a block and into several parts
  const struct {
    const char* Name;
    std::string Text;
    const char* Expected;
  } cases[] = {
      {"ANSEL declared, plain ASCII", "0 HEAD\n1 CHAR ANSEL\n" + big + "0 TRLR\n", "ANSEL"},
      {"ANSEL declared, UTF-8 late", "0 HEAD\n1 CHAR ANSEL\n" + big + "1 NOTE caf\xC3\xA9\n0 TRLR\n",
       "declared ANSEL, read as UTF-8"},
      {"nothing declared, UTF-8 late", "0 HEAD\n" + big + "1 NOTE \xE2\x82\xAC\n0 TRLR\n",
       "none declared, read as UTF-8"},
      {"nothing declared, Windows-1252 late", "0 HEAD\n" + big + "1 NOTE caf\xE9\n0 TRLR\n",
       "none declared, read as Windows-1252"},
      {"ASCII declared, UTF-8 then Windows-1252",
       "0 HEAD\n1 CHAR ASCII\n1 NOTE \xC3\xA9\n" + big + "1 NOTE \xE9\n0 TRLR\n",
       "declared ASCII, read as Windows-1252"},
      {"UTF-8 declared", "0 HEAD\n1 CHAR UTF-8\n1 NOTE \xE9\n0 TRLR\n", "UTF-8"},
      {"small, no header", "0 @I1@ INDI\n1 NAME \xC3\xA9\n", "none declared, read as UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TempFile f(c.Text);
    // The reference: header and whole-file survey, each read on its own.
    const std::string whole = DescribeCharset(ReadFileCharset(f.Path()), f.Path());
    EXPECT_EQ(whole, c.Expected);
    for (unsigned threads : {1u, 3u}) {
      test::ScriptedQuestions q;
      test::RecordingProgress p;
      TAnalysis a(q, p);
      TScanOptions options;
      options.Threads = threads;
      options.MinPartBytes = 256 << 10;
      a.SetScanOptions(options);
      a.RunAnalysis(f.Path());
      EXPECT_EQ(a.CharsetText(), whole) << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace tagmetry
