// The File > Recent Files list as the settings file keeps it: section
// "RecentFiles", keys File1 (the latest) to File10. Plain C++, tested without Qt.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tagmetry {

class TIniFile;

inline constexpr char kRecentSection[] = "RecentFiles";
inline constexpr std::size_t kMaxRecentFiles = 10;

// The stored list, latest first: empty values and repeats skipped, at most
// kMaxRecentFiles.
std::vector<std::string> ReadRecentFiles(const TIniFile& ini);
// `path` put first, an earlier entry of it taken out, cut to kMaxRecentFiles.
// A path the settings file cannot hold on one line (a line break, or spaces at
// either end) leaves the list as it is.
std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path);
// Stores the list in one write; an empty list clears the section.
void WriteRecentFiles(TIniFile& ini, const std::vector<std::string>& list);
// Puts `path` first in the list as the file holds it at the moment of the
// write, so entries other windows added since `ini` was read are kept.
void StoreRecentFile(TIniFile& ini, const std::string& path);

}  // namespace tagmetry
