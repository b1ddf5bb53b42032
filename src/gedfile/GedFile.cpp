#include "GedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "FileNameText.h"

namespace tagmetry {

namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& reason) {
  throw EFileIOError("Cannot read file \"" + FileNameText(fileName) + "\": " + reason);
}

TFileIdentity IdentityOf(const struct stat& st) {
  TFileIdentity id;
  id.Device = static_cast<std::uint64_t>(st.st_dev);
  id.Inode = static_cast<std::uint64_t>(st.st_ino);
  id.Size = static_cast<std::int64_t>(st.st_size);
  id.ModifiedSec = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  id.ModifiedNsec = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return id;
}

}  // namespace

TGedFile::TGedFile(std::string fileName) : FFileName(std::move(fileName)) {
  // O_NONBLOCK: opening a FIFO without it waits for a writer.
  FFd = ::open(FFileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (FFd < 0) Fail(FFileName, std::strerror(errno));
  struct stat st {};
  if (::fstat(FFd, &st) != 0) {
    const int e = errno;
    ::close(FFd);
    Fail(FFileName, std::strerror(e));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(FFd);
    Fail(FFileName, S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
  }
  FIdentity = IdentityOf(st);
}

TGedFile::~TGedFile() { ::close(FFd); }

void TGedFile::ReadAt(std::int64_t offset, char* buffer, std::size_t bytes) const {
  while (bytes > 0) {
    const ssize_t n = ::pread(FFd, buffer, bytes, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(FFileName, std::strerror(errno));
    }
    if (n == 0) throw EFileChanged(FFileName);
    buffer += n;
    bytes -= static_cast<std::size_t>(n);
    offset += n;
  }
}

void TGedFile::CheckOpenFile() const {
  struct stat st {};
  if (::fstat(FFd, &st) != 0) Fail(FFileName, std::strerror(errno));
  if (!(IdentityOf(st) == FIdentity)) throw EFileChanged(FFileName);
}

void TGedFile::CheckUnchanged() const {
  CheckOpenFile();
  struct stat st {};
  if (::stat(FFileName.c_str(), &st) != 0 || !(IdentityOf(st) == FIdentity))
    throw EFileChanged(FFileName);
}

void TGedFile::CheckIdentity(const TFileIdentity& expected) const {
  if (!(FIdentity == expected)) throw EFileChanged(FFileName);
  CheckUnchanged();
}

}  // namespace tagmetry
