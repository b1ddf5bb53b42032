// Record types and labels of a comparison are read in each file's own
// character set, as its entries are.
#include <gtest/gtest.h>

#include "CompareTexts.h"
#include "Comparison.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

std::string File(const std::string& last) {
  // Code page 437: 0x82 is "é" (as Windows-1252 it would be a low quotation mark).
  return "0 HEAD\n1 CHAR IBMPC\n0 @A1@ _T\x82\n0 @A2@ _T\x82\n0 @A3@ _T\x82\n0 @" + last + "@ _T\x82\n0 TRLR\n";
}

TEST(ComparisonCharset, RecordTypesAndLabelsInEachFilesSet) {
  test::TempFile a(File("I\x82"), "a.ged"), b(File("J\x82"), "b.ged");
  TComparison cmp({a.Path(), b.Path()});
  test::RecordingProgress progress;
  cmp.Run(progress);
  ASSERT_TRUE(cmp.AllRead());

  bool records = false;
  for (const TSummaryLine& line : SummaryLines(cmp)) records = records || line.Name == "Records _T\xC3\xA9";
  EXPECT_TRUE(records);

  ASSERT_EQ(cmp.Labels().size(), 1u);
  const TLabelChange& l = cmp.Labels()[0];
  EXPECT_EQ(l.RecordType, "_T\xC3\xA9");
  EXPECT_EQ(l.GoneFirst, std::vector<std::string>{"I\xC3\xA9"});
  EXPECT_EQ(l.NewFirst, std::vector<std::string>{"J\xC3\xA9"});
  EXPECT_EQ(LabelListText(l), "gone: I\xC3\xA9; new: J\xC3\xA9");
}

}  // namespace
}  // namespace tagmetry
