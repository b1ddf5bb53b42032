#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tagmetry {

namespace {

[[noreturn]] void Fail(int err) { throw EFileWriteError(std::strerror(err)); }

std::uint64_t RandomBits() {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
  static std::atomic<std::uint64_t> counter{0};
  const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return now ^ (static_cast<std::uint64_t>(::getpid()) << 40) ^ (++counter * 0x9E3779B97F4A7C15ull);
}

// Creates a file that did not exist, named by `pattern` with its last six
// characters replaced, as open() makes it with `mode`; -1 with errno set.
int CreateUnique(std::string& pattern, mode_t mode) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::size_t at = pattern.size() - 6;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::uint64_t bits = RandomBits();
    for (std::size_t k = 0; k < 6; ++k, bits /= 62) pattern[at + k] = kLetters[bits % 62];
    const int fd = ::open(pattern.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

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
  // A new file gets the mode any new file gets (the umask applied by the
  // system, never changed here: it belongs to the whole process); a replaced
  // one keeps its mode, and the temporary file is never more open than that.
  const mode_t mode = exists ? existing.st_mode & 07777 : 0666;
  const int fd = CreateUnique(pattern, mode & 0777);
  if (fd < 0) Fail(errno);
  if (exists && ::fchmod(fd, mode) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(pattern.c_str());
    Fail(err);
  }
  FFd = fd;
  FTemp = pattern;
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
