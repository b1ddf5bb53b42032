// A temporary folder and whole-file reads and writes for the file tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tagmetry::test {

class TFolder {
 public:
  TFolder() {
    std::string t = (std::filesystem::temp_directory_path() / "tmy-fileio-XXXXXX").string();
    Path = ::mkdtemp(t.data());
  }
  ~TFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::filesystem::path operator/(const std::string& name) const { return Path / name; }
  std::filesystem::path Path;
};

inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void Put(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

}  // namespace tagmetry::test
