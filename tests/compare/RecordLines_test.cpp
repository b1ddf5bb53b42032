#include "RecordLines.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace tagmetry {
namespace {

TEST(RecordLines, TheRecordOfALabelAsWritten) {
  test::TempFile file(
      "0 HEAD\n1 CHAR UTF-8\n"
      "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 NOTE First line\n2 CONT second\n2 CONC  line\n2 CONT\n1 FAMS @F1@\n"
      "0 @i2@ INDI\n1 NAME Bob /Lee/\n"
      "0 @I2@ INDI\n1 NAME Second of the label\n"
      "0 TRLR\n");
  const TTextDecoder text;
  const struct {
    const char* Label;
    std::size_t Max;
    std::vector<std::string> Want;
  } cases[] = {
      {"I1", 100,
       {"0 @I1@ INDI", "1 NAME Ann /Lee/", "1 NOTE First line", "2 CONT second line", "2 CONT", "1 FAMS @F1@"}},
      {"I1", 2, {"0 @I1@ INDI", "1 NAME Ann /Lee/", "[and 4 more lines]"}},
      // Letter case aside, and the first of two records with one label.
      {"I2", 100, {"0 @i2@ INDI", "1 NAME Bob /Lee/"}},
      {"I9", 100, {}},
      {"", 100, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RecordLines(file.Path(), c.Label, text, c.Max), c.Want) << c.Label << " " << c.Max;
  EXPECT_ANY_THROW(RecordLines(file.Path() + ".missing", "I1", text));
}

}  // namespace
}  // namespace tagmetry
