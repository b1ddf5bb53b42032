// A file written under a temporary name in the target's folder and renamed
// over the target only when complete, so a failed write leaves neither a
// partial file nor a damaged earlier one. A target that is a symbolic link is
// written through: the file it points to is replaced and the link stays.
#pragma once

#include <string>
#include <string_view>

#include "FileKind.h"

namespace tagmetry {

class TAtomicFile {
 public:
  // Checks the target and creates the temporary file. Throws EFileWriteError
  // (the reason only) when the target is a folder, a device, a FIFO, a socket
  // or a read-only file, or the folder is not writable.
  explicit TAtomicFile(const std::string& target);
  virtual ~TAtomicFile();  // removes the temporary file unless committed
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  const std::string& TempPath() const { return FTemp; }
  // The file that will be replaced: the target, or where its links lead.
  const std::string& FinalPath() const { return FFinal; }
  // The open descriptor of the temporary file; the caller may take it over
  // (then it must close it itself before Commit).
  int ReleaseFd();
  // Writes all of `bytes` to the temporary file (not after ReleaseFd).
  void Write(std::string_view bytes);
  // Flushes the file to disk and renames it over the final path.
  void Commit();

 private:
  std::string FFinal;
  std::string FTemp;
  int FFd = -1;
  bool FCommitted = false;
};

}  // namespace tagmetry
