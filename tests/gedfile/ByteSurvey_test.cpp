/*
 * Checks that bytes surveyed in runs give the same verdict on high bytes and valid UTF-8 as the
 * whole string does. Each case goes through SurveyBytes once, then through a fresh TByteSurveyor
 * for each run length. Result is asked for after the last Add, so a sequence still open there
 * makes the text invalid.
 */
#include "ByteSurvey.h"

#include <gtest/gtest.h>

#include <string>

using tagmetry::SurveyBytes;
using tagmetry::TByteSurvey;
using tagmetry::TByteSurveyor;

namespace {

// Runs cut anywhere, even inside a sequence, survey as the whole bytes do.
TEST(ByteSurvey, RunsCutAnywhereSurveyAsTheWhole) {
  const struct {
    const char* Name;
    std::string Bytes;
    bool High, Utf8;
  } cases[] = {
      {"ASCII", "0 HEAD\n1 CHAR ANSEL\n", false, true},
      {"UTF-8 of 2, 3 and 4 bytes", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 end", true, true},
      {"Windows-1252", "caf\xE9 ok", true, false},
      {"a lead byte then ASCII", "x\xC3" "A\xC3\xA9", true, false},
      {"a sequence cut at the end", "ok \xE2\x82", true, false},
      {"a lone continuation byte", "\x80 x", true, false},
      {"too long an encoding", "\xC0\xAF", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TByteSurvey whole = SurveyBytes(c.Bytes);
    EXPECT_EQ(whole.HighBytes, c.High);
    EXPECT_EQ(whole.ValidUtf8, c.Utf8);
    // At size 1 a sequence such as E2 82 AC arrives in three Add calls, so its state must carry
    // over between them.
    for (std::size_t size = 1; size <= c.Bytes.size(); ++size) {
      TByteSurveyor surveyor;
      for (std::size_t at = 0; at < c.Bytes.size(); at += size)
        surveyor.Add(std::string_view(c.Bytes).substr(at, size));
      EXPECT_EQ(surveyor.Result().HighBytes, c.High) << size << " bytes a run";
      EXPECT_EQ(surveyor.Result().ValidUtf8, c.Utf8) << size << " bytes a run";
    }
  }
}

}  // namespace
