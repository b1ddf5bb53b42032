#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tagmetry {

namespace {

[[noreturn]] void Fail(int err) { throw EFileWriteError(std::strerror(err)); }

}  // namespace

TAtomicFile::TAtomicFile(const std::string& target) {
  namespace fs = std::filesystem;
  if (target.empty() || fs::path(target).filename().empty()) throw EFileWriteError("no file name given");
  FFinal = ResolveLinks(target);
  const fs::path p(FFinal);
  // lstat is enough now: the links are followed. Nothing here opens the
  // target, which would block on a FIFO.
  struct stat existing {};
  const bool exists = ::lstat(FFinal.c_str(), &existing) == 0;
  if (exists) {
    if (const std::string kind = NotARegularFile(existing.st_mode); !kind.empty()) throw EFileWriteError(kind);
    // Renaming would replace a read-only file without a word; refuse it as
    // writing into it would fail.
    if (!(existing.st_mode & S_IWUSR) || ::access(FFinal.c_str(), W_OK) != 0)
      throw EFileWriteError("the file is read-only");
  } else if (errno != ENOENT) {
    Fail(errno);
  }
  const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  // Built step by step: "." + string trips a false -Wrestrict in GCC 12.
  std::string temp = ".";
  temp += p.filename().string();
  temp += ".XXXXXX";
  std::string pattern = (dir / temp).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) Fail(errno);
  FFd = fd;
  FTemp = pattern;
  // mkstemp makes the file private; give it the mode a new file (or the file
  // it replaces) would have.
  mode_t mode;
  if (exists) {
    mode = existing.st_mode & 07777;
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

void TAtomicFile::Write(std::string_view bytes) {
  if (FFd < 0) throw EFileWriteError("the file is not open");
  while (!bytes.empty()) {
    const ssize_t n = ::write(FFd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TAtomicFile::Commit() {
  // Reopened so the data of writers that opened the file by name reach the disk too.
  const int fd = ::open(FTemp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int err = errno;
    if (fd >= 0) ::close(fd);
    Fail(err);
  }
  ::close(fd);
  if (FFd >= 0) {
    const int own = FFd;
    FFd = -1;
    if (::close(own) != 0) Fail(errno);
  }
  if (std::rename(FTemp.c_str(), FFinal.c_str()) != 0) Fail(errno);
  FCommitted = true;
  // The rename itself reaches the disk with the folder.
  const std::string dir = std::filesystem::path(FFinal).has_parent_path()
                              ? std::filesystem::path(FFinal).parent_path().string()
                              : std::string(".");
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace tagmetry
