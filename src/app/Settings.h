// The settings file: an INI file whose section "StartFolder" remembers the
// folders of the last file dialogs (the window keeps its place and its recent
// files in sections of their own). Plain C++, so it is tested without Qt.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tagmetry {

inline constexpr char kStartFolderSection[] = "StartFolder";
inline constexpr char kInputKey[] = "input";
inline constexpr char kOutputKey[] = "output";
inline constexpr char kLinksKey[] = "links";

// The settings file could not be read or written; the message names the file
// and the reason.
class ESettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Value of an environment variable whose name matches `name` without regard to
// case (an exact match wins); nullopt when none is set.
std::optional<std::string> GetEnvNoCase(std::string_view name);

// Folder that holds the vendor folder: the value of "appdata" when it is set and
// not empty, else XDG_CONFIG_HOME, else ~/.config.
std::string SettingsBaseFolder();

// "<base>/Fennimoor Software/<program name with .INI>"; creates the vendor
// folder (one level) when it is missing and says nothing when that fails.
std::string MakeIniPath(const std::string& programFile);
// The settings file's name for a program file: its name with the extension
// replaced by ".INI" (tagmetry -> tagmetry.INI).
std::string IniFileName(const std::string& programFile);

// Folder part of a file path, with its trailing "/" ("" for a bare name).
std::string FolderOf(const std::string& filePath);
// Initial folder of a file dialog whose key is missing: the user's home folder.
std::string DefaultStartFolder();

// An INI file held in memory. Sections and keys are matched without regard to
// ASCII case. Reading takes the whole file; every write rewrites the whole file
// through a temporary file in the same folder, renamed over the old one, so a
// failed write leaves the old file as it was. A settings file that is a link
// is written through and stays a link; a read-only one is not replaced.
// Several windows share one file: every write reads it again under a lock
// held by every writer, changes only its own keys and writes, so no window
// loses what another wrote since it read the file.
class TIniFile {
 public:
  // Reads the file; a missing file is empty. Throws ESettingsError when it
  // exists but cannot be read.
  explicit TIniFile(std::string path);
  virtual ~TIniFile() = default;

  const std::string& Path() const { return FPath; }
  // nullopt when the section or key is missing; "" for a present, empty key.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& fallback) const;
  // Sets the key and writes the file at once, creating missing folders. Throws
  // ESettingsError when the file cannot be written; memory then holds the new
  // value but the file on disk is unchanged.
  void WriteString(std::string_view section, std::string_view key, const std::string& value);
  // Replaces every key of the section with `keys`, in their order, and writes
  // the file once; errors as WriteString.
  void WriteSection(std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& keys);
  // Under the writers' lock: reads the file again, lets `change` edit it in
  // memory (SetString, SetSection; the reads see the file as it is now) and
  // writes it once. Errors as WriteString, or ESettingsError when the file can
  // no longer be read.
  void Update(const std::function<void(TIniFile&)>& change);
  // Edits in memory only, for Update's `change`.
  void SetString(std::string_view section, std::string_view key, const std::string& value);
  void SetSection(std::string_view section,
                  const std::vector<std::pair<std::string, std::string>>& keys);
  // The file's text as the next write would put it.
  std::string Text() const;

 private:
  struct TLine {
    std::string Raw;      // the line as read, for comments and unknown lines
    std::string Section;  // set for a [section] line
    std::string Key;      // set for a key=value line
    std::string Value;
    bool IsSection = false;
    bool IsKey = false;
  };
  void Load();
  void Save() const;

  std::string FPath;
  std::vector<TLine> FLines;
};

}  // namespace tagmetry
