// The torture-test files written in ANSEL: their values read through the
// viewer come out as the letters they describe.
#include <gtest/gtest.h>

#include "FileCharset.h"
#include "RecordViewer.h"
#include "TestSupport.h"
#include "TextDecoder.h"

namespace {

std::string AllValues(const std::string& path, const std::string& key) {
  const tagmetry::TTextDecoder text(tagmetry::ReadFileCharset(path).Charset);
  tagmetry::TRecordViewer viewer(path, key);
  std::string all;
  viewer.ShowAllData([&](std::int64_t, std::string_view value) { all += text.Text(value) + "\n"; });
  return all;
}

TEST(SharedAnsel, TortureTestFilesShowTheirLetters) {
  const char* expected[] = {
      "A1 slash l - uppercase (\xC5\x81)",
      "B5 ligature ae - lowercase (\xC3\xA6)",
      "BE empty box - LDS extension (\xE2\x96\xA1)",
      "BF black box - LDS extensions (\xE2\x96\xA0)",
      "C3 copyright symbol (\xC2\xA9)",
      "CF es zet (\xC3\x9F)",
      // E1 grave before each letter: composed where Unicode has the letter.
      "\xC3\x80" "B\xCC\x80" "C\xCC\x80" "D\xCC\x80" "\xC3\x88",
      "\xC3\xA0" "b\xCC\x80",
      // E8 umlaut, F0 cedilla.
      "\xC3\x84" "B\xCC\x88",
      "\xC3\x87\xE1\xB8\x90",
  };
  const std::string missing = tagmetry::test::ForEachRealFile(
      {"tgc55c.ged", "tgc551.ged", "tgc55clf.ged"}, [&](const std::filesystem::path& path) {
    const std::string file = path.string();
    SCOPED_TRACE(file);
    const std::string notes = AllValues(file, "NOTE");
    for (const char* e : expected) EXPECT_NE(notes.find(e), std::string::npos) << e;
    EXPECT_EQ(notes.find("\xEF\xBF\xBD"), std::string::npos);  // every byte is defined
    EXPECT_EQ(AllValues(file, "HEAD.COPR,V"),
              "\xC2\xA9 1997 by H. Eichmann, parts \xC2\xA9 1999-2000 by J. A. Nairn.\n");
  });
  if (!missing.empty()) GTEST_SKIP() << missing;
}

}  // namespace
