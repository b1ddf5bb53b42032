/*
 * Gives the process one scratch folder, named by its process id so that parallel runs don't share
 * it, and keeps the current input there as input.ged, which each WriteInput overwrites.
 */
#include "FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tagmetry::fuzz {

namespace {

// Removed with everything in it when the process ends normally.
struct TScratch {
  TScratch() {
    const char* dir = std::getenv("TMPDIR");
    Path = std::string(dir && *dir ? dir : "/tmp") + "/tagmetry-fuzz-" + std::to_string(::getpid());
    ::mkdir(Path.c_str(), 0700);
  }
  ~TScratch() {
    std::error_code ec;
    std::filesystem::remove_all(Path, ec);
  }
  std::string Path;
};

}  // namespace

const std::string& ScratchFolder() {
  static const TScratch scratch;
  return scratch.Path;
}

bool WriteInput(const std::uint8_t* data, std::size_t size, std::string& path) {
  path = ScratchFolder() + "/input.ged";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // fclose comes first so that the file is closed even after a short write; its result catches
  // bytes that fail to flush.
  return std::fclose(f) == 0 && ok;
}

}  // namespace tagmetry::fuzz
