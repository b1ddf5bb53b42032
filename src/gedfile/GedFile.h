// A GEDCOM file opened for positioned reads, with the identity it had when it
// was opened: every read and check compares against that identity, so a file
// that changes under us is noticed instead of read as a mix of two versions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "FileErrors.h"

namespace tagmetry {

struct TFileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t ModifiedSec = 0;
  std::int64_t ModifiedNsec = 0;
  bool operator==(const TFileIdentity&) const = default;
};

class TGedFile {
 public:
  // Opens without blocking and refuses anything but a regular file before the
  // first read, so a FIFO or device never hangs us. Throws EFileIOError.
  explicit TGedFile(std::string fileName);
  ~TGedFile();
  TGedFile(const TGedFile&) = delete;
  TGedFile& operator=(const TGedFile&) = delete;

  const std::string& FileName() const { return FFileName; }
  const TFileIdentity& Identity() const { return FIdentity; }
  std::int64_t Size() const { return FIdentity.Size; }

  // Reads exactly `bytes` bytes at `offset`; the range must lie within Size().
  // A short read means the file was cut: EFileChanged. Other failures: EFileIOError.
  void ReadAt(std::int64_t offset, char* buffer, std::size_t bytes) const;
  // The first offset from `offset` on that is not in a hole of a sparse
  // file (whose bytes read as zero without being stored), or Size() when
  // only holes follow; `offset` itself where the file system cannot tell.
  std::int64_t NextData(std::int64_t offset) const;
  // EFileChanged when the open file's size or modification time differ from
  // the identity (one fstat: cheap enough for every block read).
  void CheckOpenFile() const;
  // CheckOpenFile, and the name must still lead to this same file: a file
  // replaced by another under its name is changed too.
  void CheckUnchanged() const;
  // EFileChanged unless this file is the one `expected` describes.
  void CheckIdentity(const TFileIdentity& expected) const;

 private:
  std::string FFileName;
  int FFd = -1;
  TFileIdentity FIdentity;
};

}  // namespace tagmetry
