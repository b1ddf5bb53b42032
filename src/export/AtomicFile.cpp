#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Workbook.h"

namespace tagmetry {

void ThrowWriteError(const std::string& file, const std::string& reason) {
  throw EExportError("Cannot write \"" + file + "\": " + reason);
}

TAtomicFile::TAtomicFile(const std::string& target) : FTarget(target) {
  namespace fs = std::filesystem;
  const fs::path p(target);
  if (p.filename().empty()) ThrowWriteError(target, "no file name given");
  std::error_code ec;
  if (fs::is_directory(p, ec)) ThrowWriteError(target, "it is a folder");
  // Renaming would replace a read-only file without a word; refuse it as
  // writing into it would fail.
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) && !(existing.st_mode & S_IWUSR))
    ThrowWriteError(target, "the file is read-only");
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  std::string temp = ".";
  temp += p.filename().string();
  temp += ".XXXXXX";
  std::string pattern = (dir / temp).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) ThrowWriteError(target, std::strerror(errno));
  FFd = fd;
  FTemp = pattern;
  // mkstemp makes the file private; give it the mode a new file (or the file
  // it replaces) would have.
  struct stat st {};
  mode_t mode;
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  (void)::fchmod(fd, mode);
}

TAtomicFile::~TAtomicFile() {
  if (FFd >= 0) ::close(FFd);
  if (!FCommitted && !FTemp.empty()) ::unlink(FTemp.c_str());
}

int TAtomicFile::ReleaseFd() {
  const int fd = FFd;
  FFd = -1;
  return fd;
}

void TAtomicFile::Commit() {
  // Reopened so the data of writers that opened the file by name reach the disk too.
  const int fd = ::open(FTemp.c_str(), O_RDONLY);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int err = errno;
    if (fd >= 0) ::close(fd);
    ThrowWriteError(FTarget, std::strerror(err));
  }
  ::close(fd);
  if (FFd >= 0) {
    ::close(FFd);
    FFd = -1;
  }
  if (std::rename(FTemp.c_str(), FTarget.c_str()) != 0) ThrowWriteError(FTarget, std::strerror(errno));
  FCommitted = true;
}

}  // namespace tagmetry
