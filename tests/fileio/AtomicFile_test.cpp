// The one atomic writer of workbooks and settings: what it replaces, what it
// refuses, and that it never blocks or leaves a temporary file behind.
#include "AtomicFile.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>

#include "FileTestSupport.h"

using namespace tagmetry;
using tagmetry::test::Put;
using tagmetry::test::Slurp;
using tagmetry::test::TFolder;
namespace fs = std::filesystem;

// Calls of umask anywhere in this program: the umask belongs to the whole
// process, so a writer that sets it, even for a moment, changes the mode of
// files other threads create meanwhile.
namespace {
std::atomic<int> UmaskCalls{0};
}  // namespace

extern "C" mode_t umask(mode_t mask) noexcept {
  UmaskCalls.fetch_add(1);
  static const auto real = reinterpret_cast<mode_t (*)(mode_t)>(::dlsym(RTLD_NEXT, "umask"));
  return real(mask);
}

namespace {

void Save(const fs::path& target, const std::string& text) {
  TAtomicFile f(target.string());
  f.Write(text);
  f.Commit();
}

std::size_t Entries(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(AtomicFile, WritesThroughLinksAndKeepsThem) {
  TFolder d;
  fs::create_directory(d / "real");
  struct Case {
    const char* Name;
    std::string LinkTo;  // relative to the folder of the link
    const char* Target;  // the file that gets the text
  } cases[] = {
      {"relative", "real/a.xls", "real/a.xls"},
      {"absolute", (d / "real/b.xls").string(), "real/b.xls"},
      {"chain", "relative", "real/a.xls"},
      {"dangling", "real/new.xls", "real/new.xls"},  // creates the file it points to
  };
  Put(d / "real/a.xls", "old");
  Put(d / "real/b.xls", "old");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::create_symlink(c.LinkTo, d / c.Name);
    Save(d / c.Name, std::string("new ") + c.Name);
    EXPECT_TRUE(fs::is_symlink(d / c.Name));
    EXPECT_EQ(fs::read_symlink(d / c.Name), c.LinkTo);
    EXPECT_EQ(Slurp(d / c.Target), std::string("new ") + c.Name);
  }
  EXPECT_EQ(Entries(d / "real"), 3u);  // a, b, new: no temporary files
}

TEST(AtomicFile, RefusesWhatIsNoFileWithoutBlocking) {
  TFolder d;
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
  fs::create_directory(d / "folder");
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock = (d / "sock").string();
  ASSERT_LT(sock.size(), sizeof addr.sun_path);
  sock.copy(addr.sun_path, sock.size());
  ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  fs::create_symlink("/dev/null", d / "to-null");
  fs::create_symlink("loop", d / "loop");
  Put(d / "readonly", "keep");
  fs::permissions(d / "readonly", fs::perms(0444));
  struct Case {
    fs::path Target;
    std::string Reason;
  } cases[] = {
      {d / "fifo", "named pipe (FIFO)"},
      {d / "folder", "folder"},
      {d / "sock", "socket"},
      {"/dev/null", "device"},
      {d / "to-null", "device"},
      {d / "loop", "Too many levels of symbolic links"},
      {d / "readonly", "read-only"},
      {d / "missing/x.ods", "No such file or directory"},
      {d / "readonly/x.ods", "Not a directory"},
      {"", "no file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Target.string());
    try {
      Save(c.Target, "x");
      ADD_FAILURE() << "written";
    } catch (const EFileWriteError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
    }
  }
  ::close(s);
  struct stat st {};
  ASSERT_EQ(::lstat((d / "fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Slurp(d / "readonly"), "keep");
  EXPECT_EQ(Entries(d.Path), 6u);  // nothing added
}

TEST(AtomicFile, ModeOfTheReplacedFileOrOfANewOne) {
  TFolder d;
  Put(d / "old", "x");
  fs::permissions(d / "old", fs::perms(0640));
  Save(d / "old", "y");
  EXPECT_EQ(fs::status(d / "old").permissions(), fs::perms(0640));
  const mode_t mask = ::umask(027);
  Save(d / "new", "y");
  ::umask(mask);
  EXPECT_EQ(fs::status(d / "new").permissions(), fs::perms(0640));
  EXPECT_EQ(Slurp(d / "new"), "y");
}

TEST(AtomicFile, LeavesTheProcessUmaskAlone) {
  TFolder d;
  Put(d / "old", "x");
  fs::permissions(d / "old", fs::perms(0600));
  const mode_t mask = ::umask(022);
  const int before = UmaskCalls.load();
  Save(d / "new", "y");
  Save(d / "old", "y");
  {
    // The temporary file is never more open than the file it becomes.
    TAtomicFile f((d / "old").string());
    struct stat st {};
    ASSERT_EQ(::stat(f.TempPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
  EXPECT_EQ(UmaskCalls.load(), before);
  ::umask(mask);
  EXPECT_EQ(fs::status(d / "new").permissions(), fs::perms(0644));
  EXPECT_EQ(fs::status(d / "old").permissions(), fs::perms(0600));
}

TEST(AtomicFile, UncommittedWriteLeavesTheOldFile) {
  TFolder d;
  Put(d / "f", "old");
  {
    TAtomicFile f((d / "f").string());
    f.Write("half");
  }
  EXPECT_EQ(Slurp(d / "f"), "old");
  EXPECT_EQ(Entries(d.Path), 1u);
}

}  // namespace
