/*
 * Keeps a list of paths in numbered keys of one settings section. StoreRecentFile does its
 * reading, reordering and writing inside a single Update, while WriteRecentFiles replaces the
 * section with a list that is ready.
 */
#include "RecentFiles.h"

#include <algorithm>
#include <utility>

#include "Settings.h"

namespace tagmetry {

namespace {

std::string Key(std::size_t index) { return "File" + std::to_string(index + 1); }

bool StoresWhole(const std::string& path) {
  if (path.empty() || path.find_first_of("\r\n") != std::string::npos) return false;
  // Values are read back trimmed.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // A path ending in a space would come back without it and name another file.
  return !blank(path.front()) && !blank(path.back());
}

}  // namespace

std::vector<std::string> ReadRecentFiles(const TIniFile& ini) {
  std::vector<std::string> list;
  for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
    const std::string path = ini.ReadString(kRecentSection, Key(i), "");
    // A gap does not end the list: with File1 and File3 set and File2 empty, both paths are
    // returned.
    if (path.empty() || std::find(list.begin(), list.end(), path) != list.end()) continue;
    list.push_back(path);
  }
  return list;
}

std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path) {
  if (!StoresWhole(path)) return list;
  // Taken out before it is inserted, so a known path only moves to the front. A new one makes ten
  // entries eleven, and the resize drops the oldest.
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
  list.insert(list.begin(), path);
  if (list.size() > kMaxRecentFiles) list.resize(kMaxRecentFiles);
  return list;
}

namespace {

std::vector<std::pair<std::string, std::string>> Keys(const std::vector<std::string>& list) {
  std::vector<std::pair<std::string, std::string>> keys;
  for (std::size_t i = 0; i < list.size() && i < kMaxRecentFiles; ++i)
    keys.emplace_back(Key(i), list[i]);
  return keys;
}

}  // namespace

void WriteRecentFiles(TIniFile& ini, const std::vector<std::string>& list) {
  ini.WriteSection(kRecentSection, Keys(list));
}

void StoreRecentFile(TIniFile& ini, const std::string& path) {
  ini.Update([&](TIniFile& now) {
    now.SetSection(kRecentSection, Keys(WithRecentFile(ReadRecentFiles(now), path)));
  });
}

}  // namespace tagmetry
