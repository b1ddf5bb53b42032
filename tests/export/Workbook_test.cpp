// The workbook model and its three writers, checked by reading the files back
// with independent readers.
#include "Workbook.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <sys/resource.h>

#include "ByteText.h"
#include "ExportWorkbooks.h"
#include "ReadBack.h"

using namespace tagmetry;
using tagmetry::test::Differences;
using tagmetry::test::Expected;
using tagmetry::test::ReadBack;
using tagmetry::test::ReadFile;
using tagmetry::test::TempDir;
using tagmetry::test::WriteFile;

namespace {

const TSaveFormat AllFormats[] = {TSaveFormat::Xls, TSaveFormat::Xlsx, TSaveFormat::Ods};

std::string Name(TSaveFormat f) { return std::string("book.") + FormatExtension(f); }

std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                std::filesystem::directory_iterator()));
}

TEST(SpreadsheetText, BytesBecomeTextEveryFormatCarries) {
  struct Case {
    std::string In, Out;
  } cases[] = {
      {"INDI", "INDI"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},                  // valid UTF-8 stays
      {"caf\xE9", "caf\xC3\xA9"},                      // else Windows-1252
      {"\x80", "\xE2\x82\xAC"},                        // euro sign
      {"a\x01" "b\x1F" "c", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c"},  // controls XML forbids
      {"a\tb\nc", "a\tb\nc"},                            // allowed controls
      {"a\rb\r\nc\n\rd", "a\nb\nc\n\nd"},                 // line breaks as LF
      {"x\xEF\xBF\xBEy", "x\xEF\xBF\xBDy"},            // U+FFFE is not an XML character
      {"<&>\"'", "<&>\"'"},                            // escaping is the writers' job
      {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpreadsheetText(c.In), c.Out) << c.In;
  EXPECT_EQ(SpreadsheetText(std::string(40000, 'x')).size(), 32767u);
}

TEST(Workbook, CellsStylesAndRows) {
  TWorkbook book;
  TSheet& s = book.AddSheet("One");
  EXPECT_EQ(s.LastUsedRow(), -1);
  s.SetBold(0, 0);
  s.WriteText(0, 0, "head");  // writing keeps the style
  s.WriteNumber(3, 2, 5, "#,##0");
  s.WriteNumber(3, 2, 7);  // keeps the format
  s.SetAlignment(5, 1, THorzAlign::Right);
  s.WriteText(4, 0, "");
  EXPECT_EQ(s.LastUsedRow(), 5);
  ASSERT_NE(s.Find(0, 0), nullptr);
  EXPECT_TRUE(book.Styles()[s.Find(0, 0)->Style].Bold);
  EXPECT_EQ(s.Text(*s.Find(0, 0)), "head");
  EXPECT_EQ(s.Find(3, 2)->Number, 7);
  EXPECT_EQ(book.Styles()[s.Find(3, 2)->Style].NumFormat, "#,##0");
  EXPECT_EQ(s.Find(5, 1)->Kind, TCellKind::Blank);
  EXPECT_EQ(s.Find(4, 0)->Kind, TCellKind::Blank);
  EXPECT_EQ(s.Find(5, 0), nullptr);
}

// Texts that try to break the XML or the binary format.
TWorkbook& HostileBook(TWorkbook& book) {
  TSheet& s = book.AddSheet("Caf\xE9 <&> \"x\"");
  const std::string texts[] = {
      "<tag attr=\"1\">&amp;</tag>", "]]>", "    four spaces", "a  b   c ", "tab\there", "x \ty\n z ",
      "line\nbreak", "cr\rhere", "crlf\r\nend", "ctl\x01\x02\x0B\x1B", "caf\xE9 \x93quoted\x94", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
      "_x0041_", "__x0041__x00e9_", "'apostrophe", "=1+1", "0042", std::string(300, 'L'),
  };
  std::uint32_t row = 0;
  for (const auto& t : texts) s.WriteText(row++, 0, t);
  s.WriteNumber(row, 0, -1234567.5);
  s.WriteNumber(row++, 1, 1e15, "#,##0");
  s.WriteNumber(row++, 0, 0);
  return book;
}

TEST(Workbook, HostileTextsReadBackInEveryFormat) {
  TempDir dir;
  TWorkbook book;
  HostileBook(book);
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    book.SaveToFile(dir / Name(f), f);
    const auto got = ReadBack(dir / Name(f), f);
    auto want = Expected(book);
    EXPECT_EQ(Differences(want, got), "");
  }
}

TEST(Workbook, LayoutReadsBackInEveryFormat) {
  TempDir dir;
  TWorkbook book;
  TSheet& a = book.AddSheet("First");
  a.SetColumnWidth(0, 15);
  a.SetColumnWidth(1, 5);
  a.SetColumnWidth(3, 7.5);
  a.WriteText(0, 0, "Bold");
  a.SetBold(0, 0);
  a.SetAlignment(0, 0, THorzAlign::Centre);
  a.SetAlignment(1, 1, THorzAlign::Left);  // blank with alignment
  a.WriteNumber(2, 3, 12345, "#,##0");
  a.SetAlignment(2, 3, THorzAlign::Right);
  a.WriteNumber(2, 4, 1);
  a.WriteText(40, 2, "far down");  // rows without cells in between
  book.AddSheet("Second").WriteText(0, 200, "wide");
  book.AddSheet("\xC3\x9C" "bersicht");
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    book.SaveToFile(dir / Name(f), f);
    const auto got = ReadBack(dir / Name(f), f);
    EXPECT_EQ(Differences(Expected(book), got), "");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].Name, "\xC3\x9C" "bersicht");
    const auto* n = got[0].At(2, 3);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Format, "#,##0");
    EXPECT_EQ(n->Number, 12345);
  }
}

// LibreOffice Calc opens the hostile texts and the workbook without sheets in
// every format; converted to .xlsx they read back as written.
TEST(LibreOffice, HostileTextsAndEmptyWorkbook) {
  if (!tagmetry::test::HaveLibreOffice())
    GTEST_SKIP() << "libreoffice is not installed; the round trip through Calc is not checked";
  TempDir dir;
  TWorkbook book, empty;
  HostileBook(book);
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const std::string ext = FormatExtension(f);
    book.SaveToFile(dir / ("hostile-" + ext + "." + ext), f);
    ASSERT_TRUE(tagmetry::test::ConvertWithLibreOffice(dir.Path(), "hostile-" + ext + "." + ext, "xlsx"));
    // LibreOffice's own .xlsx export leaves "_xHHHH_" in a text unescaped,
    // and its .ods import drops <text:tab/> (its own files included), so
    // those texts cannot come back through it.
    auto want = Expected(book);
    auto got = ReadBack(dir / "out" / ("hostile-" + ext + ".xlsx"), TSaveFormat::Xlsx);
    ASSERT_EQ(got.size(), 1u);
    for (auto it = want[0].Cells.begin(); it != want[0].Cells.end();) {
      const std::string& text = it->second.Text;
      if (text.find("_x") == std::string::npos && (f != TSaveFormat::Ods || text.find('\t') == std::string::npos)) {
        ++it;
        continue;
      }
      got[0].Cells.erase(it->first);
      it = want[0].Cells.erase(it);
    }
    EXPECT_EQ(Differences(want, got), "");
    empty.SaveToFile(dir / ("empty-" + ext + "." + ext), f);
    ASSERT_TRUE(tagmetry::test::ConvertWithLibreOffice(dir.Path(), "empty-" + ext + "." + ext, "xlsx"));
    const auto sheets = ReadBack(dir / "out" / ("empty-" + ext + ".xlsx"), TSaveFormat::Xlsx);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_TRUE(sheets[0].Cells.empty());
  }
}

TEST(Workbook, WorkbookWithoutSheetsGetsOneEmptySheet) {
  TempDir dir;
  TWorkbook book;
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    book.SaveToFile(dir / Name(f), f);
    const auto got = ReadBack(dir / Name(f), f);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Name, "Sheet1");
    EXPECT_TRUE(got[0].Cells.empty());
  }
}

// A name no format takes is mended when the sheet is added, so every format
// saves it; the check of a format still refuses the name as given.
TEST(Workbook, SheetNamesMended) {
  const std::string x40(40, 'x');
  struct Case {
    std::string Name;
    std::string Problem;  // part of the check's message
    std::string Mended;
  } cases[] = {
      {"", "empty", "_"},
      {"   ", "empty", "_"},
      {"A:B", "\":\"", "A_B"},
      {"A\\B", "\"\\\"", "A_B"},
      {"A/B", "\"/\"", "A_B"},
      {"Why?", "\"?\"", "Why_"},
      {"St*r", "\"*\"", "St_r"},
      {"[x", "\"[\"", "_x"},
      {"x]", "\"]\"", "x_"},
      {"'quoted'", "apostrophe", "_quoted_"},
      {"it's", "", "it's"},
      {"tab\there", "control character", "tab_here"},
      {"nul\x01", "control character", "nul_"},
      {"not XML \xEF\xBF\xBF", "control character", "not XML _"},
      {x40, "31 characters", std::string(31, 'x')},
      // Cut first: an apostrophe inside may end up at the end.
      {std::string(30, 'y') + "'s", "31 characters", std::string(30, 'y') + "_"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TWorkbook book;
    EXPECT_EQ(book.AddSheet(c.Name).Name(), c.Mended);
    for (TSaveFormat f : AllFormats) {
      SCOPED_TRACE(FormatExtension(f));
      try {
        CheckSheetName(c.Name, f);
        EXPECT_TRUE(c.Problem.empty() || (f == TSaveFormat::Ods && c.Problem == "31 characters"));
      } catch (const EExportError& e) {
        EXPECT_NE(std::string(e.what()).find(c.Problem), std::string::npos) << e.what();
      }
      book.SaveToFile(dir / Name(f), f);
      const auto got = ReadBack(dir / Name(f), f);
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].Name, c.Mended);
    }
  }
}

// 31 UTF-16 units is the most: multi-byte characters count once, those
// beyond U+FFFF twice, and a name is never cut inside a character.
TEST(Workbook, SheetNameLength) {
  std::string e31, emoji16;
  for (int i = 0; i < 31; ++i) e31 += "\xC3\xA9";
  for (int i = 0; i < 16; ++i) emoji16 += "\xF0\x9F\x98\x80";
  const std::string emoji15 = emoji16.substr(0, 15 * 4);
  TempDir dir;
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    TWorkbook book;
    EXPECT_EQ(book.AddSheet(e31).Name(), e31);
    EXPECT_EQ(book.AddSheet(e31 + "x").Name(), e31.substr(0, 27 * 2) + " (2)");
    EXPECT_EQ(book.AddSheet(emoji16).Name(), emoji15);
    book.SaveToFile(dir / Name(f), f);
    EXPECT_EQ(Differences(Expected(book), ReadBack(dir / Name(f), f)), "");
  }
}

// Spreadsheet programs take names that differ only in letter case, for any
// letter, as one: such a name gets a visible suffix within 31 characters.
TEST(Workbook, SheetNamesUniqueWithoutRegardToCase) {
  const std::string x26(26, 'x'), emoji = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units
  struct Case {
    const char* What;
    std::vector<std::string> Given, Names;
  } cases[] = {
      {"ASCII", {"Links", "LINKS", "links"}, {"Links", "LINKS (2)", "links (3)"}},
      {"accented capital", {"\xC3\x89TAT", "\xC3\xA9tat"}, {"\xC3\x89TAT", "\xC3\xA9tat (2)"}},
      {"full folding", {"STRASSE", "stra\xC3\x9F" "e"}, {"STRASSE", "stra\xC3\x9F" "e (2)"}},
      {"Greek final sigma", {"\xCE\xA3\xCE\x9F\xCE\xA3", "\xCF\x83\xCE\xBF\xCF\x82"},
       {"\xCE\xA3\xCE\x9F\xCE\xA3", "\xCF\x83\xCE\xBF\xCF\x82 (2)"}},
      {"reserved", {"HISTORY"}, {"HISTORY (2)"}},
      {"suffix already taken", {"A (2)", "A", "a"}, {"A (2)", "A", "a (3)"}},
      {"cut to 31", {x26 + "abcd", x26 + "ABCD"}, {x26 + "abcd", x26 + "A (2)"}},
      {"cut before a pair", {x26 + emoji + "yy", x26 + emoji + "YY"}, {x26 + emoji + "yy", x26 + " (2)"}},
      {"distinct stay", {"INDI", "INDIA", "FAM"}, {"INDI", "INDIA", "FAM"}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TWorkbook book;
    for (const auto& n : c.Given) book.AddSheet(n).WriteText(0, 0, n);
    std::vector<std::string> names;
    for (const auto& sh : book.Sheets()) names.push_back(sh->Name());
    EXPECT_EQ(names, c.Names);
    for (TSaveFormat f : AllFormats) {
      SCOPED_TRACE(FormatExtension(f));
      book.SaveToFile(dir / Name(f), f);
      const auto got = ReadBack(dir / Name(f), f);
      EXPECT_EQ(Differences(Expected(book), got), "");
    }
  }
  // Ten alike: the tenth suffix is longer and the name is cut further.
  TWorkbook ten;
  const std::string n30 = std::string(30, 'n');
  for (int i = 0; i < 10; ++i) ten.AddSheet(n30);
  EXPECT_EQ(ten.Sheets()[9]->Name(), std::string(26, 'n') + " (10)");
  ten.SaveToFile(dir / "ten.xls", TSaveFormat::Xls);
}

TEST(Workbook, UnwritablePlacesAreErrors) {
  TempDir dir;
  WriteFile(dir / "file", "x");
  std::filesystem::create_directory(dir / "folder");
  const std::filesystem::path places[] = {dir / "missing" / "book.xls", dir / "file" / "book.xls",
                                          dir / "folder"};
  for (TSaveFormat f : AllFormats)
    for (const auto& p : places) {
      SCOPED_TRACE(p.string() + " " + FormatExtension(f));
      TWorkbook book;
      book.AddSheet("S").WriteText(0, 0, "x");
      try {
        book.SaveToFile(p, f);
        ADD_FAILURE() << "no error";
      } catch (const EExportError& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot write \"" + p.string() + "\""), std::string::npos)
            << e.what();
      }
    }
  // A read-only file stays as it is.
  std::filesystem::permissions(dir / "file", std::filesystem::perms(0444));
  TWorkbook book;
  book.AddSheet("S");
  try {
    book.SaveToFile(dir / "file", TSaveFormat::Ods);
    ADD_FAILURE() << "read-only file replaced";
  } catch (const EExportError& e) {
    EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile(dir / "file"), "x");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"file", "folder"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

// A long session saves many times: every save gives back all it opened.
TEST(Workbook, RepeatedSavesKeepNoDescriptorOpen) {
  TempDir dir;
  TWorkbook book;
  book.AddSheet("S").WriteText(0, 0, "x");
  book.AddSheet("T").WriteNumber(1, 1, 2);
  const std::size_t before = OpenDescriptors();
  for (int i = 0; i < 300; ++i)
    for (TSaveFormat f : AllFormats)
      if (f == TSaveFormat::Xlsx || i % 50 == 0) book.SaveToFile(dir / Name(f), f);
  EXPECT_EQ(OpenDescriptors(), before);
}

// The file behind a link is replaced and the link stays; a FIFO is refused
// at once instead of being replaced by a regular file.
TEST(Workbook, SavesThroughALinkAndRefusesAFifo) {
  TempDir dir;
  std::filesystem::create_directory(dir / "real");
  ASSERT_EQ(::mkfifo((dir / "fifo.xls").c_str(), 0600), 0);
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const auto link = dir / Name(f);
    WriteFile(dir / "real" / Name(f), "old");
    std::filesystem::create_symlink("real/" + Name(f), link);
    TWorkbook book;
    book.AddSheet("S").WriteText(0, 0, "through");
    book.SaveToFile(link, f);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBack(dir / "real" / Name(f), f).at(0).At(0, 0)->Text, "through");
    try {
      book.SaveToFile(dir / "fifo.xls", f);
      ADD_FAILURE() << "FIFO replaced";
    } catch (const EExportError& e) {
      EXPECT_NE(std::string(e.what()).find("named pipe"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.xls"));
  }
  EXPECT_EQ(dir.Files().size(), 5u);  // the links, the FIFO and the folder
}

TEST(Workbook, ReplacesAnExistingFileAndKeepsItsMode) {
  TempDir dir;
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const auto path = dir / Name(f);
    WriteFile(path, "old contents");
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    TWorkbook book;
    book.AddSheet("New").WriteText(0, 0, "new");
    book.SaveToFile(path, f);
    const auto got = ReadBack(path, f);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].At(0, 0)->Text, "new");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
  }
  EXPECT_EQ(dir.Files().size(), 3u);  // no temporary files left
}

// A write that fails half-way (the file size limit stands in for a full
// disk) leaves the earlier file as it was and no partial file.
TEST(Workbook, FailedWriteKeepsThePreviousFile) {
  TempDir dir;
  std::vector<std::string> targets;
  for (int i = 0; i < 60000; ++i) targets.push_back(tagmetry::test::Id(i * 7919 % 1000003));
  std::sort(targets.begin(), targets.end(), PathLess());
  TWorkbook book;
  BuildLinksWorkbook(book, targets, {});
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  for (TSaveFormat f : AllFormats) {
    SCOPED_TRACE(FormatExtension(f));
    const auto path = dir / Name(f);
    WriteFile(path, "previous");
    rlimit small = old;
    small.rlim_cur = 8 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
      book.SaveToFile(path, f);
      ADD_FAILURE() << "no error";
    } catch (const EExportError& e) {
      message = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    // The reason, in one line, without the temporary file's name.
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_EQ(message.find("." + Name(f) + "."), std::string::npos) << message;
    EXPECT_TRUE(ReadFile(path) == "previous");
  }
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"book.ods", "book.xls", "book.xlsx"}));
}

// The .xlsx library prints its failures on standard error. Standard error
// belongs to the whole process and is left as it is (another thread's words
// must not vanish meanwhile); the message gives the system's reason.
TEST(Workbook, XlsxFailureGivesTheReasonAndLeavesStandardErrorAlone) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' own checks need descriptors that this test takes away.
  GTEST_SKIP() << "file descriptors exhausted on purpose starve the sanitizer runtime";
#endif
  TempDir dir;
  TWorkbook book;
  for (int i = 0; i < 20; ++i) book.AddSheet(std::to_string(i)).WriteText(0, 0, "x");
  rlimit old{};
  getrlimit(RLIMIT_NOFILE, &old);
  rlimit few = old;
  few.rlim_cur = OpenDescriptors() + 12;  // too few for a temporary file per sheet
  testing::internal::CaptureStderr();
  setrlimit(RLIMIT_NOFILE, &few);
  std::string message;
  try {
    book.SaveToFile(dir / "book.xlsx", TSaveFormat::Xlsx);
  } catch (const EExportError& e) {
    message = e.what();
  }
  setrlimit(RLIMIT_NOFILE, &old);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("[ERROR]"), std::string::npos) << printed;
  EXPECT_NE(message.find("Too many open files"), std::string::npos) << message;
  EXPECT_EQ(message.find("/tmp"), message.find(dir.Path().string())) << message;
  EXPECT_TRUE(dir.Files().empty());
}

// Each sheet of an .xlsx file is a member of its zip file, whose count the
// library writes without the zip's 64-bit extensions: as many sheets as fit
// are written whole; one more is refused before anything is written, saying
// so (not blaming the disk).
TEST(Workbook, XlsxSheetsUpToWhatItsZipHolds) {
  TempDir dir;
  TWorkbook book;
  constexpr int kMost = 65525;
  for (int i = 0; i < kMost; ++i) book.AddSheet(std::to_string(i)).WriteText(0, 0, "t");
  book.SaveToFile(dir / "most.xlsx", TSaveFormat::Xlsx);  // every member read back whole
  book.AddSheet("One more");
  WriteFile(dir / "more.xlsx", "previous");
  try {
    book.SaveToFile(dir / "more.xlsx", TSaveFormat::Xlsx);
    ADD_FAILURE() << "no error";
  } catch (const EExportError& e) {
    EXPECT_EQ(std::string(e.what()),
              "The workbook has 65,526 sheets, more than the 65,525 an .xlsx file holds. Save it as .ods instead.");
  }
  EXPECT_TRUE(ReadFile(dir / "more.xlsx") == "previous");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"more.xlsx", "most.xlsx"}));
}

TEST(Workbook, TooManyRowsForTheFormat) {
  TempDir dir;
  WriteFile(dir / "links.xls", "previous");
  TWorkbook book;
  TSheet& s = book.AddSheet("Links");
  s.WriteText(65535, 0, "last row .xls holds");
  book.SaveToFile(dir / "ok.xls", TSaveFormat::Xls);
  s.WriteText(65536, 0, "one too many");
  try {
    book.SaveToFile(dir / "links.xls", TSaveFormat::Xls);
    ADD_FAILURE() << "no error";
  } catch (const EExportError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("65,536"), std::string::npos) << m;
    EXPECT_NE(m.find(".xlsx"), std::string::npos) << m;
  }
  EXPECT_TRUE(ReadFile(dir / "links.xls") == "previous");
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"links.xls", "ok.xls"}));
  TWorkbook big;
  big.AddSheet("Big").WriteText(1048576, 0, "x");
  for (TSaveFormat f : {TSaveFormat::Xlsx, TSaveFormat::Ods}) {
    try {
      big.SaveToFile(dir / Name(f), f);
      ADD_FAILURE() << "no error";
    } catch (const EExportError& e) {
      EXPECT_NE(std::string(e.what()).find("1,048,576"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(dir.Files().size(), 2u);
}

// Shared strings beyond one record go on in CONTINUE records; long and wide
// strings may be split there.
TEST(Workbook, LargeSharedStringTableInXls) {
  TempDir dir;
  TWorkbook book;
  TSheet& s = book.AddSheet("Many");
  for (std::uint32_t i = 0; i < 3000; ++i) {
    std::string t = "text " + std::to_string(i) + std::string(i % 50, 'x');
    if (i % 3 == 0) t += "\xE2\x82\xAC";  // a character that needs two bytes
    s.WriteText(i, 0, t);
    s.WriteText(i, 1, "same");
  }
  s.WriteText(3000, 0, std::string(20000, 'y'));
  s.WriteText(3001, 0, std::string(9000, 'z') + "\xE2\x82\xAC");
  book.SaveToFile(dir / "many.xls", TSaveFormat::Xls);
  EXPECT_EQ(Differences(Expected(book), ReadBack(dir / "many.xls", TSaveFormat::Xls)), "");
}

// A text outside the BMP (two UTF-16 units) where a shared-string record
// ends: the first record holds 8,213 bytes of strings, so 4,106 wide units.
TEST(Workbook, XlsNeverSplitsACharacterBetweenRecords) {
  // Each case on its own, so each boundary is met at the start of the table.
  const std::string e = "\xC3\xA9", emoji = "\xF0\x9F\x98\x80";
  struct Case {
    const char* What;
    std::vector<std::string> Texts;
  } cases[] = {
      {"pair across the end", {[&] { std::string t; for (int i = 0; i < 4105; ++i) t += e; return t + emoji; }()}},
      {"pair at the end", {[&] { std::string t; for (int i = 0; i < 4104; ++i) t += e; return t + emoji + "z"; }()}},
      {"pair after the end", {[&] { std::string t; for (int i = 0; i < 4106; ++i) t += e; return t + emoji; }()}},
      {"pair first after a header at the end", {std::string(8208, 'a'), emoji + "b"}},
      {"many pairs", {[&] { std::string t; for (int i = 0; i < 9000; ++i) t += emoji; return t; }()}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TWorkbook book;
    TSheet& s = book.AddSheet("S");
    for (std::uint32_t i = 0; i < c.Texts.size(); ++i) s.WriteText(i, 0, c.Texts[i]);
    book.SaveToFile(dir / "e.xls", TSaveFormat::Xls);
    EXPECT_EQ(Differences(Expected(book), ReadBack(dir / "e.xls", TSaveFormat::Xls)), "");
    if (tagmetry::test::HaveLibreOffice()) {
      ASSERT_TRUE(tagmetry::test::ConvertWithLibreOffice(dir.Path(), "e.xls", "xlsx"));
      EXPECT_EQ(Differences(Expected(book), ReadBack(dir / "out" / "e.xlsx", TSaveFormat::Xlsx)), "");
    }
  }
}

}  // namespace
