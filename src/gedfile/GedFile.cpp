/*
 * Holds one descriptor and the identity taken when it was opened, against which later checks
 * compare. Reads use pread with their own offsets, so NextData moving the file position does not
 * disturb them. ReadAt notices only a file that ends too early; a rewrite of the same length shows
 * up in the checks, so a reader calls CheckOpenFile after reading.
 */
#include "GedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "FileNameText.h"
#include "RegularFile.h"

namespace tagmetry {

namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& reason) {
  throw CannotReadFile(fileName, reason);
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
  struct stat st {};
  std::string why;
  FFd = OpenRegularFile(FFileName, st, why);
  if (FFd < 0) Fail(FFileName, why);
  FIdentity = IdentityOf(st);
}

// The constructor throws when opening fails, so the descriptor here is one that was opened.
TGedFile::~TGedFile() { ::close(FFd); }

std::int64_t TGedFile::NextData(std::int64_t offset) const {
  if (offset >= Size()) return Size();
  const off_t at = ::lseek(FFd, static_cast<off_t>(offset), SEEK_DATA);
  if (at >= 0) return std::min<std::int64_t>(at, Size());
  // ENXIO means no data follows; after another error the caller simply reads from where it is.
  return errno == ENXIO ? Size() : offset;
}

void TGedFile::ReadAt(std::int64_t offset, char* buffer, std::size_t bytes) const {
  // pread may return fewer bytes than asked, so the loop goes on until the range is full.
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
  // A replaced file leaves the open descriptor on the old inode, so only looking up the name again
  // reveals it.
  if (::stat(FFileName.c_str(), &st) != 0 || !(IdentityOf(st) == FIdentity))
    throw EFileChanged(FFileName);
}

void TGedFile::CheckIdentity(const TFileIdentity& expected) const {
  if (!(FIdentity == expected)) throw EFileChanged(FFileName);
  CheckUnchanged();
}

}  // namespace tagmetry
