// A comparison when the system cannot start the threads it asks for: the
// files are analysed on the threads there are, or one after another on the
// calling thread, with the same result.
#include <gtest/gtest.h>

#include "CompareFixtures.h"
#include "Comparison.h"
#include "TestSupport.h"
#include "WorkerThreads.h"

namespace tagmetry {
namespace {

std::vector<std::string> Statuses(const std::vector<std::string>& paths) {
  TComparison cmp(paths);
  test::RecordingProgress progress;
  cmp.Run(progress);
  std::vector<std::string> out;
  for (const TCompareRow& r : cmp.Rows()) {
    std::string s(r.Shown->Path());
    for (TEntryStatus st : r.Statuses) s += std::string(" ") + StatusName(st);
    out.push_back(s);
  }
  return out;
}

TEST(ComparisonThreads, SameResultOnFewerThreads) {
  test::TempFile a(test::kFamily, "a.ged"), b(test::kFamilyReexported, "b.ged"), c(test::WithCrLf(test::kFamily), "c.ged");
  const std::vector<std::string> paths = {a.Path(), b.Path(), c.Path()};
  const std::vector<std::string> want = Statuses(paths);
  ASSERT_FALSE(want.empty());
  for (int limit : {0, 1}) {
    SCOPED_TRACE(limit);
    LimitThreadStarts(limit);
    const std::vector<std::string> got = Statuses(paths);
    LimitThreadStarts(-1);
    EXPECT_EQ(got, want);
  }
}

}  // namespace
}  // namespace tagmetry
