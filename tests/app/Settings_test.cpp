// The settings file: where it lives, how keys are read, and writes that are
// whole and atomic.
#include "RecentFiles.h"
#include "Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace tagmetry;
namespace fs = std::filesystem;

namespace {

class TempDir {
 public:
  TempDir() {
    std::string t = (fs::temp_directory_path() / "tmy-settings-XXXXXX").string();
    Path = ::mkdtemp(t.data());
  }
  ~TempDir() { fs::remove_all(Path); }
  fs::path Path;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Sets or clears environment variables for one test.
class EnvScope {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    FSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~EnvScope() {
    for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it)
      it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1)
                 : ::unsetenv(it->first.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

}  // namespace

TEST(Settings, FolderFromAppdataThenXdgThenHome) {
  TempDir d;
  const std::string a = (d.Path / "a").string(), x = (d.Path / "x").string(),
                    h = (d.Path / "h").string();
  struct {
    const char* AppName;  // spelling of the appdata variable, or null
    const char* AppValue;
    bool Xdg;
    std::string Want;
  } table[] = {
      {"appdata", a.c_str(), true, a},  {"APPDATA", a.c_str(), true, a},
      {"AppData", a.c_str(), false, a}, {"APPDATA", "", true, x},  // set but empty counts as unset
      {nullptr, nullptr, true, x},      {nullptr, nullptr, false, h + "/.config"},
  };
  for (const auto& t : table) {
    EnvScope env;
    for (const char* n : {"appdata", "APPDATA", "AppData"}) env.Set(n, nullptr);
    if (t.AppName) env.Set(t.AppName, t.AppValue);
    env.Set("XDG_CONFIG_HOME", t.Xdg ? x.c_str() : nullptr);
    env.Set("HOME", h.c_str());
    EXPECT_EQ(SettingsBaseFolder(), t.Want) << (t.AppName ? t.AppName : "-");
  }
}

TEST(Settings, IniPathTakesTheProgramName) {
  TempDir d;
  EnvScope env;
  env.Set("APPDATA", d.Path.c_str());
  EXPECT_EQ(IniFileName("/usr/bin/tagmetry"), "tagmetry.INI");
  EXPECT_EQ(IniFileName("/opt/x/Tagmetry.exe"), "Tagmetry.INI");
  EXPECT_EQ(IniFileName("renamed"), "renamed.INI");
  EXPECT_EQ(IniFileName("/a.b/.hidden"), ".hidden.INI");
  const std::string path = MakeIniPath("/usr/bin/tagmetry");
  EXPECT_EQ(path, d.Path.string() + "/Fennimoor Software/tagmetry.INI");
  EXPECT_TRUE(fs::is_directory(d.Path / "Fennimoor Software"));
  EXPECT_FALSE(fs::exists(path));  // the file itself comes with the first write
}

TEST(Settings, FolderOfKeepsTheTrailingSlash) {
  EXPECT_EQ(FolderOf("/srv/u/trees/a.ged"), "/srv/u/trees/");
  EXPECT_EQ(FolderOf("/a.ged"), "/");
  EXPECT_EQ(FolderOf("a.ged"), "");
  const std::string home = DefaultStartFolder();
  ASSERT_FALSE(home.empty());
  EXPECT_EQ(home.back(), '/');
}

TEST(Settings, FirstWriteCreatesFoldersAndHoldsOneKey) {
  TempDir d;
  const fs::path ini = d.Path / "deep" / "er" / "t.INI";
  TIniFile f(ini.string());
  EXPECT_FALSE(f.Read(kStartFolderSection, kInputKey));
  EXPECT_EQ(f.ReadString(kStartFolderSection, kInputKey, "/fallback/"), "/fallback/");
  f.WriteString(kStartFolderSection, kInputKey, "/data/trees/");
  EXPECT_EQ(ReadAll(ini), "[StartFolder]\ninput=/data/trees/\n");
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(ini.parent_path()), fs::directory_iterator()), 1);
}

TEST(Settings, ReadsWithoutRegardToCaseAndKeepsOtherLines) {
  TempDir d;
  const fs::path ini = d.Path / "t.INI";
  WriteAll(ini, "; note\r\n[Other]\ninput=/no/\n[startFOLDER]\r\n  INPUT = /in/ \r\nLinks=\n");
  TIniFile f(ini.string());
  EXPECT_EQ(f.Read("StartFolder", "input"), "/in/");
  EXPECT_EQ(f.Read("StartFolder", "links"), "");  // present and empty
  EXPECT_FALSE(f.Read("StartFolder", "output"));
  f.WriteString("StartFolder", "output", "/out/");
  f.WriteString("StartFolder", "input", "/in2/");
  EXPECT_EQ(ReadAll(ini),
            "; note\n[Other]\ninput=/no/\n[startFOLDER]\nINPUT=/in2/\nLinks=\noutput=/out/\n");
  EXPECT_EQ(TIniFile(ini.string()).Read("startfolder", "OUTPUT"), "/out/");
}

TEST(Settings, ValueWithLineBreakStaysOneKey) {
  TempDir d;
  TIniFile f((d.Path / "t.INI").string());
  f.WriteString("StartFolder", "input", "/a\nlinks=/evil/\n");
  TIniFile again((d.Path / "t.INI").string());
  EXPECT_EQ(again.Read("StartFolder", "input"), "/alinks=/evil/");
  EXPECT_FALSE(again.Read("StartFolder", "links"));
}

TEST(Settings, FailedWriteLeavesTheOldFile) {
  TempDir d;
  const fs::path ini = d.Path / "t.INI";
  WriteAll(ini, "[StartFolder]\ninput=/old/\n");
  TIniFile f(ini.string());
  // The folder cannot be created: a file stands where it should be.
  TIniFile blocked((d.Path / "t.INI" / "x.INI").string());
  EXPECT_THROW(blocked.WriteString("StartFolder", "input", "/x/"), ESettingsError);
  // The file cannot be replaced: a folder stands in its place.
  const fs::path dirIni = d.Path / "dir.INI";
  TIniFile onDir(dirIni.string());
  fs::create_directory(dirIni);
  fs::create_directory(dirIni / "keep");
  EXPECT_THROW(TIniFile{dirIni.string()}, ESettingsError);  // nor read
  try {
    onDir.WriteString("StartFolder", "input", "/x/");
    FAIL() << "no error";
  } catch (const ESettingsError& e) {
    EXPECT_NE(std::string(e.what()).find(dirIni.string()), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_directory(dirIni / "keep"));
  EXPECT_EQ(ReadAll(ini), "[StartFolder]\ninput=/old/\n");
  // Only the settings file itself and the two folders remain: no temporary files.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.Path), fs::directory_iterator()), 2);
}

// A settings file kept elsewhere behind a link stays a link; a FIFO in its
// place is refused at once, for reading as for writing.
TEST(Settings, LinkIsWrittenThroughAndFifoRefused) {
  TempDir d;
  fs::create_directory(d.Path / "dotfiles");
  WriteAll(d.Path / "dotfiles" / "t.INI", "[StartFolder]\ninput=/old/\n");
  fs::create_symlink("dotfiles/t.INI", d.Path / "t.INI");
  TIniFile f((d.Path / "t.INI").string());
  f.WriteString("StartFolder", "input", "/new/");
  EXPECT_TRUE(fs::is_symlink(d.Path / "t.INI"));
  EXPECT_EQ(ReadAll(d.Path / "dotfiles" / "t.INI"), "[StartFolder]\ninput=/new/\n");

  const fs::path fifo = d.Path / "fifo.INI";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(TIniFile{fifo.string()}, ESettingsError);
  TIniFile later((d.Path / "later.INI").string());
  fs::rename(fifo, d.Path / "later.INI");
  try {
    later.WriteString("StartFolder", "input", "/x/");
    FAIL() << "FIFO replaced";
  } catch (const ESettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("named pipe"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_fifo(d.Path / "later.INI"));
}

namespace {

TEST(Settings, WriteSectionReplacesItsKeysInOneGo) {
  TempDir d;
  const fs::path ini = d.Path / "t.INI";
  WriteAll(ini, "; note\n[recentfiles]\nFile1=/old/a.ged\nFile7=/old/b.ged\n; kept\n[Other]\nx=1\n");
  TIniFile f(ini.string());
  f.WriteSection("RecentFiles", {{"File1", "/new/c.ged"}, {"File2", "/old/a.ged"}});
  EXPECT_EQ(ReadAll(ini),
            "; note\n[recentfiles]\nFile1=/new/c.ged\nFile2=/old/a.ged\n; kept\n[Other]\nx=1\n");
  f.WriteSection("RecentFiles", {});
  EXPECT_EQ(ReadAll(ini), "; note\n[recentfiles]\n; kept\n[Other]\nx=1\n");
  // A section not there yet goes at the end; an empty one is not made.
  f.WriteSection("New", {});
  f.WriteSection("Window", {{"Left", "3\n"}});
  EXPECT_EQ(ReadAll(ini), "; note\n[recentfiles]\n; kept\n[Other]\nx=1\n[Window]\nLeft=3\n");
}

TEST(RecentFiles, LatestFirstOnceAndAtMostTen) {
  std::vector<std::string> list;
  for (int i = 1; i <= 12; ++i) list = WithRecentFile(list, "/f" + std::to_string(i) + ".ged");
  ASSERT_EQ(list.size(), kMaxRecentFiles);
  EXPECT_EQ(list.front(), "/f12.ged");
  EXPECT_EQ(list.back(), "/f3.ged");
  list = WithRecentFile(list, "/f5.ged");
  EXPECT_EQ(list.size(), kMaxRecentFiles);
  EXPECT_EQ(list[0], "/f5.ged");
  EXPECT_EQ(list[1], "/f12.ged");
  EXPECT_EQ(std::count(list.begin(), list.end(), "/f5.ged"), 1);
  // Paths the file could not give back whole are not listed.
  for (const char* bad : {"", "/a\nb.ged", " /lead.ged", "/trail.ged "})
    EXPECT_EQ(WithRecentFile({"/x.ged"}, bad), std::vector<std::string>{"/x.ged"}) << bad;
}

TEST(RecentFiles, StoredAndReadBack) {
  TempDir d;
  const fs::path ini = d.Path / "t.INI";
  TIniFile f(ini.string());
  WriteRecentFiles(f, {"/a b/one.ged", "/two.ged"});
  EXPECT_EQ(ReadAll(ini), "[RecentFiles]\nFile1=/a b/one.ged\nFile2=/two.ged\n");
  EXPECT_EQ(ReadRecentFiles(TIniFile(ini.string())),
            (std::vector<std::string>{"/a b/one.ged", "/two.ged"}));
  // Edited by hand: gaps, repeats and keys past the tenth are passed over.
  WriteAll(ini, "[RecentFiles]\nFile2=/b.ged\nFile3=\nFile4=/b.ged\nFile10=/j.ged\nFile11=/k.ged\n");
  EXPECT_EQ(ReadRecentFiles(TIniFile(ini.string())), (std::vector<std::string>{"/b.ged", "/j.ged"}));
}

}  // namespace

// Windows started together on one settings file: each read it before any
// wrote, and each write keeps what the others wrote meanwhile.
TEST(Settings, WritesKeepWhatOthersWroteSinceTheRead) {
  TempDir d;
  const fs::path ini = d.Path / "t.INI";
  TIniFile first(ini.string());
  TIniFile second(ini.string());
  first.WriteString("StartFolder", "input", "/in/");
  second.WriteString("Window", "Left", "3");
  WriteRecentFiles(first, {"/a.ged"});
  EXPECT_EQ(ReadAll(ini), "[StartFolder]\ninput=/in/\n[Window]\nLeft=3\n[RecentFiles]\nFile1=/a.ged\n");
  EXPECT_EQ(first.Read("Window", "Left"), "3");  // the write read the file again
}

namespace {

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST(RecentFiles, WritersAtOnceLoseNoEntry) {
  TempDir d;
  const std::string ini = (d.Path / "t.INI").string();
  std::vector<std::string> expected;
  // Threads: each has read the file before any of them writes.
  constexpr int kThreads = 6;
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    expected.push_back("/thread" + std::to_string(i) + ".ged");
    threads.emplace_back([&, path = expected.back()] {
      TIniFile f(ini);
      ++ready;
      while (ready.load() < kThreads) std::this_thread::yield();
      StoreRecentFile(f, path);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(Sorted(ReadRecentFiles(TIniFile(ini))), Sorted(expected));

  // Processes: each reads and says so, then all write when "go" closes.
  constexpr int kProcesses = 4;
  int go[2], haveRead[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(haveRead), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const std::string path = "/process" + std::to_string(i) + ".ged";
    expected.push_back(path);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(go[1]);
      ::close(haveRead[0]);
      int status = 0;
      try {
        TIniFile f(ini);
        char c = 'r';
        if (::write(haveRead[1], &c, 1) != 1) ::_exit(2);
        ::close(haveRead[1]);
        while (::read(go[0], &c, 1) > 0) {
        }
        StoreRecentFile(f, path);
      } catch (...) {
        status = 1;
      }
      ::_exit(status);
    }
    children.push_back(pid);
  }
  ::close(go[0]);
  ::close(haveRead[1]);
  char c;
  for (int i = 0; i < kProcesses; ++i) EXPECT_EQ(::read(haveRead[0], &c, 1), 1);
  ::close(haveRead[0]);
  ::close(go[1]);
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(Sorted(ReadRecentFiles(TIniFile(ini))), Sorted(expected));
  // No lock or temporary file is left beside the settings.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.Path), fs::directory_iterator()), 1);
}
