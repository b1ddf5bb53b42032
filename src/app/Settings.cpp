/*
 * Works out the settings file's path and keeps the file in memory as a list of lines, so that
 * comments and unknown lines survive a rewrite. Load parses the file into FLines, the state that
 * Read searches, SetString and SetSection edit, and Text joins up again for Save. WriteString and
 * WriteSection both go through Update, which takes the writers' lock, loads, edits and saves in
 * that order. SetString and SetSection touch memory only, and the next Load discards what they did
 * unless Save came first.
 */
#include "Settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AtomicFile.h"
#include "ByteText.h"

extern char** environ;

namespace tagmetry {

namespace {

// Strips spaces, tabs and carriage returns at both ends; a text of nothing else gives an empty
// string.
std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

std::string Reason(int err) { return std::strerror(err); }

std::string HomeFolder() {
  // An empty HOME counts as unset, so the user database is asked next.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

}  // namespace

// An exact match returns at once, while the first match in another case is only kept until the
// scan ends. With APPDATA=/a before appdata=/b, asking for "appdata" gives /b.
std::optional<std::string> GetEnvNoCase(std::string_view name) {
  std::optional<std::string> found;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    const auto eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view n = entry.substr(0, eq);
    if (n == name) return std::string(entry.substr(eq + 1));
    if (!found && EqualNoCase(n, name)) found = std::string(entry.substr(eq + 1));
  }
  return found;
}

std::string SettingsBaseFolder() {
  if (auto appdata = GetEnvNoCase("appdata"); appdata && !appdata->empty()) return *appdata;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
  return HomeFolder() + "/.config";
}

// Only the last extension goes: "tool.v2.exe" becomes "tool.v2.INI", and ".tool" becomes
// ".tool.INI".
std::string IniFileName(const std::string& programFile) {
  std::string name = std::filesystem::path(programFile).filename().string();
  const auto dot = name.rfind('.');
  // A dot that begins the name starts no extension.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name + ".INI";
}

std::string MakeIniPath(const std::string& programFile) {
  const std::string folder = SettingsBaseFolder() + "/Fennimoor Software";
  ::mkdir(folder.c_str(), 0777);  // one level; a failure shows when the file is written
  return folder + "/" + IniFileName(programFile);
}

// The slash stays on, so that "/x.INI" gives "/" and can't be mistaken for a bare name, which
// gives "".
std::string FolderOf(const std::string& filePath) {
  const auto slash = filePath.rfind('/');
  return slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1);
}

std::string DefaultStartFolder() {
  std::string home = HomeFolder();
  if (home.empty() || home.back() != '/') home += '/';
  return home;
}

TIniFile::TIniFile(std::string path) : FPath(std::move(path)) { Load(); }

// Parses into a local list and hands it to FLines only at the end, so a throw on the way leaves
// the lines in memory as they were.
void TIniFile::Load() {
  std::vector<TLine> lines;
  std::error_code ec;
  if (!std::filesystem::exists(FPath, ec)) {
    FLines.clear();
    return;
  }
  // Opening a FIFO would block; anything but a plain file is refused first.
  struct stat st {};
  // stat follows links, so a link to a plain file passes.
  if (::stat(FPath.c_str(), &st) == 0)
    if (const std::string kind = NotARegularFile(st.st_mode); !kind.empty())
      throw ESettingsError("Cannot read settings file " + FPath + ": " + kind);
  std::ifstream in(FPath, std::ios::binary);
  if (!in) throw ESettingsError("Cannot read settings file " + FPath + ": " + Reason(errno));
  std::string section;
  std::string raw;
  while (std::getline(in, raw)) {
    TLine line;
    line.Raw = raw;
    // The carriage return is dropped here and Text ends lines with a line feed alone, so a file
    // with CRLF line ends is written back with LF.
    if (!raw.empty() && raw.back() == '\r') line.Raw.pop_back();
    const std::string t = Trim(line.Raw);
    // The size test comes first because front and back must not be called on an empty string.
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      line.IsSection = true;
      line.Section = Trim(std::string_view(t).substr(1, t.size() - 2));
      // Keys that follow belong to this section until the next header; keys before the first
      // header have the section "".
      section = line.Section;
    } else if (const auto eq = t.find('='); eq != std::string::npos && t[0] != ';' && t[0] != '#') {
      line.IsKey = true;
      line.Section = section;
      // The first '=' divides the line, so "a=b=c" has the key "a" and the value "b=c".
      line.Key = Trim(std::string_view(t).substr(0, eq));
      line.Value = Trim(std::string_view(t).substr(eq + 1));
    }
    lines.push_back(std::move(line));
  }
  // The loop ends alike at the end of the file and on a read error; only bad() tells them apart,
  // and a half-read file must not be taken for a whole one, since the next write would cut it
  // short.
  if (in.bad()) throw ESettingsError("Cannot read settings file " + FPath + ": " + Reason(errno));
  FLines = std::move(lines);
}

// Of duplicate keys the first wins, the same one that SetString changes.
std::optional<std::string> TIniFile::Read(std::string_view section, std::string_view key) const {
  for (const TLine& l : FLines)
    if (l.IsKey && EqualNoCase(l.Section, section) && EqualNoCase(l.Key, key)) return l.Value;
  return std::nullopt;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& fallback) const {
  auto v = Read(section, key);
  return v ? *v : fallback;
}

namespace {

// A value is one line: a line break would start another key.
std::string OneLine(const std::string& value) {
  std::string clean;
  for (char c : value)
    if (c != '\n' && c != '\r') clean += c;
  return clean;
}

}  // namespace

void TIniFile::WriteString(std::string_view section, std::string_view key,
                           const std::string& value) {
  Update([&](TIniFile& ini) { ini.SetString(section, key, value); });
}

void TIniFile::WriteSection(std::string_view section,
                            const std::vector<std::pair<std::string, std::string>>& keys) {
  Update([&](TIniFile& ini) { ini.SetSection(section, keys); });
}

namespace {

// Held by every writer of one settings file while it reads, changes and
// writes it. The lock is on the folder the file really lies in (links
// followed), so it leaves no file of its own behind; where the folder cannot
// be locked the write goes on unlocked and any fault shows in the write.
class TWritersLock {
 public:
  explicit TWritersLock(const std::string& iniPath) {
    std::string real = iniPath;
    try {
      // Windows that reach the file through different links must lock the same folder. When the
      // links can't be resolved, the path as given is used.
      real = ResolveLinks(iniPath);
    } catch (const EFileWriteError&) {
    }
    const std::string folder = FolderOf(real);
    FFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd < 0) return;
    // Waits until the other writers are done; a signal can interrupt the wait, which is then taken
    // up again.
    while (::flock(FFd, LOCK_EX) != 0)
      if (errno != EINTR) {
        ::close(FFd);
        // Tells the destructor that there is nothing left to close.
        FFd = -1;
        return;
      }
  }
  ~TWritersLock() {
    if (FFd >= 0) ::close(FFd);  // closing releases the lock
  }
  TWritersLock(const TWritersLock&) = delete;
  TWritersLock& operator=(const TWritersLock&) = delete;

 private:
  int FFd = -1;
};

}  // namespace

// `change` must not call WriteString, WriteSection or Update: they would open the folder a second
// time, and flock then waits for the lock this call already holds. When Load or `change` throws,
// nothing is written and the lock is released on the way out.
void TIniFile::Update(const std::function<void(TIniFile&)>& change) {
  // The folder first: the lock is taken on it.
  if (const std::string folder = FolderOf(FPath); !folder.empty()) {
    // The error is left aside here because Save creates the folders again and reports a failure.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
  }
  const TWritersLock lock(FPath);
  Load();
  change(*this);
  Save();
}

void TIniFile::SetString(std::string_view section, std::string_view key,
                         const std::string& value) {
  const std::string clean = OneLine(value);

  // Index of the section's last header or key seen so far, after which a new key goes. For [A],
  // x=1, a comment, [B], a new key of A lands at index 2, right below x=1 and above the comment.
  std::ptrdiff_t lastInSection = -1;
  bool found = false;
  for (std::size_t i = 0; i < FLines.size(); ++i) {
    TLine& l = FLines[i];
    if (l.IsSection && EqualNoCase(l.Section, section))
      lastInSection = static_cast<std::ptrdiff_t>(i);
    if (l.IsKey && EqualNoCase(l.Section, section)) {
      lastInSection = static_cast<std::ptrdiff_t>(i);
      if (EqualNoCase(l.Key, key)) {
        l.Value = clean;
        // Text writes Raw alone, so Raw must change along with Value. The key keeps the spelling
        // it has in the file.
        l.Raw = l.Key + "=" + clean;
        found = true;
        break;
      }
    }
  }
  if (!found) {
    TLine l;
    l.IsKey = true;
    l.Section = std::string(section);
    l.Key = std::string(key);
    l.Value = clean;
    l.Raw = l.Key + "=" + clean;
    // The section has neither header nor key yet, so both lines go to the end of the file.
    if (lastInSection < 0) {
      TLine s;
      s.IsSection = true;
      s.Section = std::string(section);
      s.Raw = "[" + s.Section + "]";
      FLines.push_back(std::move(s));
      FLines.push_back(std::move(l));
    } else {
      FLines.insert(FLines.begin() + lastInSection + 1, std::move(l));
    }
  }
}

// Copies the lines to keep into a new list, leaving out the section's keys even where its header
// occurs twice, then inserts the new keys below the first header. Comments within the section
// stay, but end up below the new keys.
void TIniFile::SetSection(std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& keys) {
  std::vector<TLine> lines;
  std::ptrdiff_t header = -1;
  for (TLine& l : FLines) {
    if (l.IsKey && EqualNoCase(l.Section, section)) continue;
    // The position counts in `lines`, not in FLines, since dropped keys shift what follows. It is
    // taken before the line is moved away.
    if (l.IsSection && header < 0 && EqualNoCase(l.Section, section))
      header = static_cast<std::ptrdiff_t>(lines.size());
    lines.push_back(std::move(l));
  }
  std::vector<TLine> added;
  // With no keys to add, a missing section is not created; a header already there stays, even when
  // left empty.
  if (header < 0 && !keys.empty()) {
    TLine s;
    s.IsSection = true;
    s.Section = std::string(section);
    s.Raw = "[" + s.Section + "]";
    added.push_back(std::move(s));
  }
  for (const auto& [key, value] : keys) {
    TLine l;
    l.IsKey = true;
    l.Section = std::string(section);
    l.Key = key;
    l.Value = OneLine(value);
    l.Raw = l.Key + "=" + l.Value;
    added.push_back(std::move(l));
  }
  const auto at = header < 0 ? lines.end() : lines.begin() + header + 1;
  lines.insert(at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  FLines = std::move(lines);
}

std::string TIniFile::Text() const {
  std::string text;
  for (const TLine& l : FLines) {
    text += l.Raw;
    text += '\n';
  }
  return text;
}

void TIniFile::Save() const {
  const std::string folder = FolderOf(FPath);
  // Always throws, so nothing after a call to it runs.
  auto fail = [&](const std::string& reason) {
    throw ESettingsError("Cannot write settings file " + FPath + ": " + reason);
  };
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) fail(Reason(ec.value()));
  }
  try {
    TAtomicFile file(FPath);
    file.Write(Text());
    // Write and Commit report failure as EFileWriteError, which is turned into ESettingsError
    // below so that callers have one type to catch.
    file.Commit();
  } catch (const EFileWriteError& e) {
    fail(e.what());
  }
}

}  // namespace tagmetry
