// The reader against a real file that is cut, grown, rewritten or replaced
// while it is read; and inputs that must be refused at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LineBlocks.h"
#include "ReadGed.h"
#include "TestSupport.h"

namespace tagmetry {
namespace {

using test::TempFile;
namespace fs = std::filesystem;

// Records of about 40 bytes each, `bytes` in all.
std::string Records(std::size_t bytes) {
  std::string s = "0 HEAD\n";
  for (int i = 0; s.size() < bytes; ++i) s += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME n\n";
  return s + "0 TRLR\n";
}

void Write(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// The file's time set back a day, as a file saved long before it is read.
void Age(const std::string& path) {
  fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(24));
}

std::string ChangedText(const std::string& path) {
  return "The file " + path + " changed while it was being read; open it again.";
}

// Reads lines until `after` were read, lets `change` act on the file, then
// reads on to the end; returns the message of the EFileChanged met, or "".
template <class Change>
std::string ReadThrough(const std::string& path, int after, Change change,
                        std::size_t blockBytes = 4096) {
  TGedFile file(path);
  TReadGed reader(file, 0, file.Size(), blockBytes);
  try {
    for (int n = 0; reader.NextLine(); ++n)
      if (n == after) change();
  } catch (const EFileChanged& e) {
    return e.what();
  }
  return "";
}

TEST(FileChange, EveryChangeWhileReadingIsNoticed) {
  const std::string content = Records(64 * 1024);
  struct Case {
    const char* Name;
    void (*Change)(const std::string& path, const std::string& content);
  } cases[] = {
      {"cut to half", [](const std::string& p, const std::string& c) { fs::resize_file(p, c.size() / 2); }},
      {"cut to nothing", [](const std::string& p, const std::string&) { fs::resize_file(p, 0); }},
      {"grown", [](const std::string& p, const std::string& c) { Write(p, c + c); }},
      {"rewritten at the same length",
       [](const std::string& p, const std::string& c) { Write(p, std::string(c.size(), 'x')); }},
      {"replaced under its name",
       [](const std::string& p, const std::string& c) {
         Write(p + ".new", c);
         fs::rename(p + ".new", p);
       }},
      {"removed", [](const std::string& p, const std::string&) { fs::remove(p); }},
  };
  for (const Case& c : cases) {
    for (int after : {0, 100, 1500}) {
      SCOPED_TRACE(std::string(c.Name) + " after line " + std::to_string(after));
      TempFile f(content);
      Age(f.Path());
      EXPECT_EQ(ReadThrough(f.Path(), after, [&] { c.Change(f.Path(), content); }),
                ChangedText(f.Path()));
    }
  }
  // Untouched, the same file reads to its end.
  TempFile f(content);
  EXPECT_EQ(ReadThrough(f.Path(), 0, [] {}), "");
}

TEST(FileChange, BlocksHandOutWholeLinesAtAnyBlockSize) {
  // Long lines, CR LF and lone CR near every boundary; the result must not
  // depend on where the blocks end.
  std::string content = "0 HEAD\r\n1 NOTE " + std::string(100, 'a') + "\r\n2 CONT b\r0 @I1@ INDI\n\n" +
                        "1 NAME " + std::string(300, 'n') + "\r\n\r\n1 SEX M\r";
  TempFile f(content);
  std::vector<std::string> expected;
  {
    TReadGed r(f.Path());
    while (r.NextLine()) expected.push_back(std::string(r.Tag) + "=" + std::string(r.Value));
  }
  ASSERT_EQ(expected.size(), 5u);
  for (std::size_t block : std::initializer_list<std::size_t>{16, 17, 31, 64, 101, 1024}) {
    TGedFile file(f.Path());
    TReadGed r(file, 0, file.Size(), block);
    std::vector<std::string> lines;
    while (r.NextLine()) lines.push_back(std::string(r.Tag) + "=" + std::string(r.Value));
    EXPECT_EQ(lines, expected) << "block " << block;
    EXPECT_EQ(r.PercentDone(), 100) << "block " << block;

    TLineBlocks blocks(file, 0, file.Size(), block);
    std::string_view run;
    std::int64_t offset = 0, next = 0;
    while (blocks.Next(run, offset)) {
      EXPECT_EQ(offset, next);
      EXPECT_EQ(run, std::string_view(content).substr(static_cast<std::size_t>(offset), run.size()));
      next = offset + static_cast<std::int64_t>(run.size());
      if (next < file.Size()) {
        // Whole lines: a run ends at a line end that is not half of a CR LF.
        EXPECT_TRUE(run.back() == '\n' || (run.back() == '\r' && content[static_cast<std::size_t>(next)] != '\n'));
      }
    }
    EXPECT_EQ(next, file.Size());
  }
}

TEST(FileChange, ARangeFromALineStartReadsOnItsOwn) {
  const std::string content = "0 HEAD\n1 SOUR x\n0 @I1@ INDI\n1 NAME a\n2 CONT b\n0 TRLR\n";
  TempFile f(content);
  TGedFile file(f.Path());
  const auto begin = static_cast<std::int64_t>(content.find("0 @I1@"));
  const auto end = static_cast<std::int64_t>(content.find("0 TRLR"));
  TReadGed r(file, begin, end, 16);
  std::vector<std::string> lines;
  while (r.NextLine()) lines.push_back(std::string(r.Tag) + "=" + std::string(r.Value));
  EXPECT_EQ(lines, (std::vector<std::string>{"INDI=", "NAME=a\rb"}));
}

TEST(FileChange, NonRegularFilesAreRefusedWithoutWaiting) {
  TempFile f("");
  const std::string fifo = f.Path() + ".fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nobody writes to the FIFO: opening it the ordinary way would wait for ever.
  for (const std::string& path : {fifo, std::string("/dev/null"), fs::path(f.Path()).parent_path().string()}) {
    try {
      TReadGed r(path);
      ADD_FAILURE() << path << " accepted";
    } catch (const EFileIOError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  ::unlink(fifo.c_str());
}

TEST(FileChange, EncodingIsDecidedFromTheFirstBytes) {
  const std::string utf16 = "File is in UTF-16 - cannot read";
  const std::string utf32 = "File is in UTF-32 - cannot read";
  struct Case {
    std::string Start;
    std::string Message;  // empty: accepted
  } cases[] = {
      {std::string("\xFF\xFE" "0\0", 4), utf16},
      {std::string("\xFE\xFF\0" "0", 4), utf16},
      {std::string("0\0 \0", 4), utf16},
      {std::string("\0" "0\0 ", 4), utf16},
      {std::string("\0\0\0\0", 4), "not a GEDCOM file, it begins with zero bytes"},
      {std::string("\xFF\xFE\0\0" "0\0\0\0", 8), utf32},
      {std::string("\0\0\xFE\xFF\0\0\0" "0", 8), utf32},
      {std::string("0\0\0\0 \0\0\0", 8), utf32},
      {std::string("\0\0\0" "0\0\0\0 ", 8), utf32},
      {"\xEF\xBB\xBF" "0 HEAD\n", ""},
      {"0 HEAD\n", ""},
  };
  for (const Case& c : cases) {
    TempFile f(c.Start + std::string("\n", 1));
    try {
      TReadGed r(f.Path());
      EXPECT_EQ(c.Message, "") << testing::PrintToString(c.Start);
    } catch (const EFileError& e) {
      EXPECT_EQ(e.what(), c.Message) << testing::PrintToString(c.Start);
    } catch (const EFileIOError& e) {
      // No text at all: named with the file, as a file that cannot be read.
      EXPECT_EQ(e.what(), "Cannot read file \"" + f.Path() + "\": " + c.Message) << testing::PrintToString(c.Start);
    }
  }
}

TEST(FileChange, AHugeFileOfZeroBytesIsRefusedBeforeItIsRead) {
  // Sparse: three gigabytes that take no disk space; loading them would take
  // seconds and as much memory. Zero bytes are no text in any encoding.
  TempFile f("");
  fs::resize_file(f.Path(), std::uintmax_t{3} << 30);
  try {
    TReadGed r(f.Path());
    ADD_FAILURE() << "read as text";
  } catch (const EFileIOError& e) {
    EXPECT_EQ(e.what(), "Cannot read file \"" + f.Path() + "\": not a GEDCOM file, it is empty of text (only zero bytes)");
  }
}

}  // namespace
}  // namespace tagmetry
