/*
 * Finds GEDCOM sample files in two folders, by single name or as a whole set, with the first
 * folder taking precedence. A file in neither folder comes back as an empty path, which is turned
 * into a reason text, so a test can check what is there and skip with the reasons for the rest.
 */
#include "RealFiles.h"

#include <map>

namespace tagmetry::test {
namespace fs = std::filesystem;

namespace {
std::vector<fs::path> Folders() {
  return {fs::path(TAGMETRY_SOURCE_DIR) / "tests" / "data" / "gedcom",
          fs::path(TAGMETRY_SHARED_DIR) / "gedcom"};
}
}  // namespace

fs::path RealGedcomFile(const std::string& name) {
  for (const fs::path& dir : Folders()) {
    std::error_code ec;
    if (fs::is_regular_file(dir / name, ec)) return dir / name;
  }
  return {};
}

std::vector<fs::path> RealGedcomFiles() {
  // emplace leaves an existing key alone, so a name present in both folders keeps its path from
  // the first.
  std::map<std::string, fs::path> byName;  // the carried copy wins
  for (const fs::path& dir : Folders()) {
    std::error_code ec;
    // A folder that cannot be opened sets ec, which ends the loop at once and moves on to the next
    // folder.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".ged" && it->is_regular_file(ec))
        byName.emplace(it->path().filename().string(), it->path());
  }
  std::vector<fs::path> files;
  for (auto& [name, path] : byName) files.push_back(path);
  return files;
}

std::string MissingRealFile(const std::string& name) {
  return name + " is not carried in tests/data/gedcom (see SOURCES.md there) and ../shared/gedcom "
         "beside the source tree does not have it";
}

std::string ForEachRealFile(const std::vector<std::string>& names,
                            const std::function<void(const fs::path&)>& check) {
  std::string missing;
  for (const std::string& name : names) {
    const fs::path path = RealGedcomFile(name);
    if (path.empty())
      AddMissing(missing, MissingRealFile(name));
    else
      check(path);
  }
  return missing;
}

void AddMissing(std::string& missing, const std::string& more) {
  if (more.empty()) return;
  // The separator goes only between reasons: "a" then "b" gives "a; b".
  if (!missing.empty()) missing += "; ";
  missing += more;
}

}  // namespace tagmetry::test
