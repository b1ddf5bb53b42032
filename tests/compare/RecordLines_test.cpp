/*
 * Checks that a record's lines, and the example values of a path, are read back from the file
 * exactly where the scan found them, and refused once the file is no longer the one scanned. A
 * scan keeps the file's identity and the place of each record; a later read opens the file against
 * that identity and then goes to the place. The tests therefore scan first, alter or delete the
 * file next, and read last.
 */
#include "RecordLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FileValues.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

const char* const kFile =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 NOTE First line\n2 CONT second\n2 CONC  line\n2 CONT\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Bob /Lee/\n"
    "0 @I2@ INDI\n1 NAME Second of the label\n"
    "0 TRLR\n";

// The file's values and record places as a comparison reads them.
struct TScanned {
  explicit TScanned(const std::string& path) {
    // Never set, so Read has no reason to stop early. The check is an EXPECT because an ASSERT
    // returns from its function, which a constructor does not allow.
    const std::atomic<bool> cancel{false};
    EXPECT_TRUE(Values.Read(path, TTextDecoder(), cancel));
  }
  // The record of `label`, the how-manieth of that label.
  std::uint32_t Record(std::string_view label, int nth = 0) const {
    // `nth` drops only on a record with the right label, since && skips the rest otherwise. For I2
    // with nth 1, the first I2 lowers it to 0 and the second is returned.
    for (std::uint32_t r = 0; r < Values.RecordCount(); ++r)
      if (Values.RecordLabel(r) == label && nth-- == 0) return r;
    ADD_FAILURE() << label;
    return 0;
  }
  std::vector<std::string> Lines(const std::string& path, std::uint32_t record, std::size_t max = 100) const {
    // The identity taken at the scan goes along, so a file altered since raises an error here or
    // in the read instead of giving lines from an outdated place.
    const auto file = OpenCompared(path, Values.Identity());
    return RecordLinesAt(*file, Values.Place(record), TTextDecoder(), max);
  }
  TFileValues Values;
};

TEST(RecordLines, TheRecordFoundByTheScanAsWritten) {
  test::TempFile file(kFile);
  const TScanned scanned(file.Path());
  // I1 has seven lines in the file but six as shown, because the CONC text is joined to the CONT
  // before it. With a limit of 2, the closing note therefore says 4 more lines, not 5.
  const struct {
    const char* Label;
    int Nth;
    std::size_t Max;
    std::vector<std::string> Want;
  } cases[] = {
      {"I1", 0, 100,
       {"0 @I1@ INDI", "1 NAME Ann /Lee/", "1 NOTE First line", "2 CONT second line", "2 CONT", "1 FAMS @F1@"}},
      {"I1", 0, 2, {"0 @I1@ INDI", "1 NAME Ann /Lee/", "[and 4 more lines]"}},
      // Two records of one label: each its own lines, not the first one's.
      {"I2", 0, 100, {"0 @I2@ INDI", "1 NAME Bob /Lee/"}},
      {"I2", 1, 100, {"0 @I2@ INDI", "1 NAME Second of the label"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(scanned.Lines(file.Path(), scanned.Record(c.Label, c.Nth), c.Max), c.Want) << c.Label << " " << c.Nth;
}

// Rewrites the file in place (same inode), `keepTime` giving it back its old
// modification time, as a copy that keeps times does.
void Rewrite(const std::string& path, const std::string& content, bool keepTime) {
  // Taken before writing, which sets a new time. The stream below is closed by the end of its
  // statement, so no late write can undo the time put back afterwards.
  const auto time = std::filesystem::last_write_time(path);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  if (keepTime) std::filesystem::last_write_time(path, time);
}

TEST(RecordLines, AFileChangedSinceTheScanShowsNothingOfIt) {
  const std::string original = kFile;
  // Bob and Ann of the same size swapped: the same bytes' count throughout.
  std::string swapped = original;
  // "@I2@ INDI" and its replacement are both 9 characters, so the size holds. Each search includes
  // the person's name: after this first swap two records carry I1, and only the name tells Ann's
  // from Bob's.
  swapped.replace(swapped.find("@I2@ INDI\n1 NAME Bob"), 9, "@I1@ INDI");
  swapped.replace(swapped.find("@I1@ INDI\n1 NAME Ann"), 9, "@I2@ INDI");
  // substr(7) leaves out the original "0 HEAD\n", which the new text already starts with. The
  // other two cases keep the old time, so the time alone cannot give the change away.
  const struct {
    const char* What;
    std::string Content;
    bool KeepTime;
  } cases[] = {
      {"another person in its place", "0 HEAD\n0 @I1@ INDI\n1 NAME Mallory /Evil/\n" + original.substr(7), false},
      {"same size and time, records moved", swapped, true},
      {"cut short", original.substr(0, original.size() / 2), true},
  };
  for (const auto& c : cases) {
    test::TempFile file(original);
    const TScanned scanned(file.Path());
    Rewrite(file.Path(), c.Content, c.KeepTime);
    for (const char* label : {"I1", "I2"})
      try {
        const auto lines = scanned.Lines(file.Path(), scanned.Record(label));
        ADD_FAILURE() << c.What << ": shown " << lines.front();
      } catch (const EChangedSinceComparison& e) {
        EXPECT_NE(std::string(e.what()).find("changed since the comparison: compare again"), std::string::npos);
      }
  }
  // Deleted meanwhile: said, not shown as no lines.
  test::TempFile file(original);
  const TScanned scanned(file.Path());
  std::filesystem::remove(file.Path());
  // A missing file has its own error, apart from the one for a changed file.
  EXPECT_THROW(scanned.Lines(file.Path(), scanned.Record("I1")), EFileIOError);
}

TEST(RecordLines, ValueExamplesOfAChangedFileAreNotRead) {
  test::TempFile file(kFile);
  const TScanned scanned(file.Path());
  const auto* names = scanned.Values.Find("INDI.NAME,V");
  ASSERT_TRUE(names);
  // One name for each INDI record, the two labelled I2 included; At(1) and At(2) below rely on it.
  ASSERT_EQ(names->size(), 3u);
  EXPECT_EQ(scanned.Values.Texts({names->At(2)}).at(names->At(2)), "Second of the label");
  // The new name is four characters longer than "Bob", so the file's size changes too. At(1) is
  // Bob's name, the very value overwritten.
  Rewrite(file.Path(), std::string(kFile).replace(std::string(kFile).find("Bob"), 3, "Eve Eve"), false);
  EXPECT_THROW(scanned.Values.Texts({names->At(1)}), EChangedSinceComparison);
}

}  // namespace
}  // namespace tagmetry
