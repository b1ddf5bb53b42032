// Every real sample file: read without a crash, UTF-16 refused, and the
// structure of the results holds together.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "ByteText.h"
#include "TestSupport.h"

using tagmetry::TStats;

namespace {

TEST(SharedSamples, InvariantsHoldForEveryFile) {
  int files = 0;
  for (const auto& file : tagmetry::test::RealGedcomFiles()) {
    ++files;
    SCOPED_TRACE(file.filename().string());
    tagmetry::test::ScriptedQuestions q;  // first button every time: OK / Yes
    tagmetry::test::RecordingProgress p;
    tagmetry::TAnalysis a(q, p);
    std::vector<std::string> links;
    a.OnLinkListsReady = [&](const tagmetry::TAnalysis& an) { links = an.LinkList(); };
    a.RunAnalysis(file.string());
    EXPECT_EQ(p.Stages.back(), "Done");

    std::string head(2, '\0');
    {
      std::ifstream in(file, std::ios::binary);
      in.read(head.data(), 2);
    }
    const bool utf16 = head[0] == '\0' || head[1] == '\0' || head == "\xFF\xFE" || head == "\xFE\xFF";
    EXPECT_EQ(!a.FileError().empty(), utf16);
    if (utf16) {
      EXPECT_TRUE(a.SortedStats().empty());
      continue;
    }
    const auto& sorted = a.SortedStats();
    if (sorted.empty()) {
      // Not GEDCOM at all (an HTML page): every line was a level gap, omitted.
      EXPECT_FALSE(q.Asked.empty());
      continue;
    }
    EXPECT_EQ(sorted.size(), a.StatsList().size());
    for (std::size_t i = 1; i < sorted.size(); ++i)
      EXPECT_LT(tagmetry::PathCompare(sorted[i - 1]->Path(), sorted[i]->Path()), 0);

    // Each entry below level 0 is listed once, under an entry one level up
    // whose path (without its flag) begins its own.
    std::map<const TStats*, int> listed;
    for (const TStats* e : sorted)
      for (const TStats* c : e->ChildPaths()) {
        ++listed[c];
        EXPECT_EQ(c->Level, e->Level + 1) << c->Path();
        const std::string parent(e->Path().substr(0, e->Path().find(',')));
        EXPECT_TRUE(tagmetry::StartsWithNoCase(c->Path(), parent + ".")) << c->Path() << " under " << e->Path();
      }
    for (const TStats* e : sorted) {
      if (e->Level == 0) {
        EXPECT_EQ(listed.count(e), 0u) << e->Path();
        EXPECT_EQ(e->MaxOccur, 0) << e->Path();
        continue;
      }
      EXPECT_EQ(listed[e], 1) << e->Path();
      EXPECT_LE(e->MinSize, e->MaxSize) << e->Path();
      EXPECT_GE(e->MaxOccur, 1) << e->Path();
      EXPECT_LE(e->MaxOccur, e->Count) << e->Path();
      EXPECT_TRUE(e->MinOccur == 0 || e->MinOccur == 1) << e->Path();
    }
    // Each reported missing target is a link, reported once.
    std::map<std::string, int> reported;
    for (const auto& asked : q.Asked)
      if (asked.Message.rfind("Target of link ", 0) == 0) ++reported[asked.Message];
    for (const auto& [msg, n] : reported) EXPECT_EQ(n, 1) << msg;
    EXPECT_LE(reported.size(), links.size());
  }
  EXPECT_GT(files, 10);
}

}  // namespace
