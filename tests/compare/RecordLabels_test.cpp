/*
 * Checks how record labels are gathered by type and how two such gatherings are compared. Labels
 * and tags are added one record at a time, then Finish must be called before the result is listed
 * or compared. CompareLabels answers with a change per type: counts of kept, gone and new labels,
 * the first few of the gone and new ones, and whether the type was renumbered as a whole. Letter
 * case makes no difference to labels or tags.
 */
#include "RecordLabels.h"

#include <gtest/gtest.h>

namespace tagmetry {
namespace {

TRecordLabels Labels(const std::vector<std::pair<const char*, const char*>>& records) {
  TRecordLabels l;
  for (const auto& [label, tag] : records) l.Add(label, tag);
  l.Finish();
  return l;
}

TEST(RecordLabels, SortedDistinctPerType) {
  // "i10" repeats "I10" and "indi" joins "INDI", so four records leave two INDI labels. I10
  // precedes I9 because labels sort as text, where '1' comes before '9'.
  const TRecordLabels l = Labels({{"I10", "INDI"}, {"F1", "FAM"}, {"I9", "indi"}, {"i10", "INDI"}});
  EXPECT_EQ(l.Types(), (std::vector<std::string>{"INDI", "FAM"}));
  EXPECT_EQ(l.Labels("Indi"), (std::vector<std::string_view>{"I10", "I9"}));
  EXPECT_TRUE(l.Labels("NOTE").empty());
}

TEST(RecordLabels, KeptGoneNewAndRenumbered) {
  const struct {
    const char* Name;
    std::vector<std::pair<const char*, const char*>> Ref, Other;
    std::int64_t Kept, Gone, New;
    // Set where no label survives and new ones took their place; the lists of first labels then
    // stay empty, though Gone and New still count. One label kept of two, or labels lost with none
    // new, leaves it false.
    bool Renumbered;
    std::vector<std::string> GoneFirst, NewFirst;
  } cases[] = {
      {"one lost, one added", {{"I1", "INDI"}, {"I2", "INDI"}, {"I3", "INDI"}},
       {{"I1", "INDI"}, {"I3", "INDI"}, {"I4", "INDI"}}, 2, 1, 1, false, {"I2"}, {"I4"}},
      {"letter case kept", {{"I1", "INDI"}}, {{"i1", "indi"}}, 1, 0, 0, false, {}, {}},
      {"all renumbered", {{"I1", "INDI"}, {"I2", "INDI"}}, {{"P1", "INDI"}, {"P2", "INDI"}}, 0, 2, 2,
       true, {}, {}},
      {"half kept is not renumbered", {{"I1", "INDI"}, {"I2", "INDI"}},
       {{"I1", "INDI"}, {"P2", "INDI"}}, 1, 1, 1, false, {"I2"}, {"P2"}},
      {"lost, nothing new: a loss, not renumbering", {{"I1", "INDI"}, {"I2", "INDI"}, {"I3", "INDI"}},
       {{"I3", "INDI"}}, 1, 2, 0, false, {"I1", "I2"}, {}},
      {"type only in the other file", {}, {{"N1", "NOTE"}}, 0, 0, 1, false, {}, {"N1"}},
  };
  for (const auto& c : cases) {
    const auto changes = CompareLabels(Labels(c.Ref), Labels(c.Other));
    // Every case uses a single type, so one change is due; stopping here keeps changes[0] valid.
    ASSERT_EQ(changes.size(), 1u) << c.Name;
    const TLabelChange& l = changes[0];
    EXPECT_EQ(l.Kept, c.Kept) << c.Name;
    EXPECT_EQ(l.Gone, c.Gone) << c.Name;
    EXPECT_EQ(l.New, c.New) << c.Name;
    EXPECT_EQ(l.Renumbered, c.Renumbered) << c.Name;
    EXPECT_EQ(l.GoneFirst, c.GoneFirst) << c.Name;
    EXPECT_EQ(l.NewFirst, c.NewFirst) << c.Name;
  }
}

TEST(RecordLabels, FirstTwentyListedInOrder) {
  TRecordLabels ref, other;
  const auto label = [](char letter, int i) {
    std::string s = std::to_string(i);
    s.insert(s.begin(), letter);
    return s;
  };
  // These thirty are in both files and so are kept, which leaves the N labels as the only new
  // ones.
  for (int i = 0; i < 30; ++i) {
    ref.Add(label('I', i), "INDI");
    other.Add(label('I', i), "INDI");
  }
  for (int i = 0; i < 25; ++i) other.Add(label('N', i), "INDI");
  ref.Finish();
  other.Finish();
  const auto changes = CompareLabels(ref, other);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].New, 25);
  // New counts all 25, while the list stops at kFirstLabels.
  ASSERT_EQ(changes[0].NewFirst.size(), kFirstLabels);
  EXPECT_EQ(changes[0].NewFirst[0], "N0");
  // Text order runs N0, N1, N10, with N2 only after N19.
  EXPECT_EQ(changes[0].NewFirst[2], "N10");  // the fixed path order
}

}  // namespace
}  // namespace tagmetry
