// A file written under a temporary name in the target's folder and renamed
// over the target only when complete, so a failed save leaves neither a
// partial file nor a damaged earlier one.
#pragma once

#include <string>

namespace tagmetry {

class TAtomicFile {
 public:
  // Creates the temporary file; EExportError when the folder is not writable.
  explicit TAtomicFile(const std::string& target);
  virtual ~TAtomicFile();  // removes the temporary file unless committed
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  const std::string& TempPath() const { return FTemp; }
  // The open descriptor of the temporary file; the caller may take it over
  // (then it must close it itself before Commit).
  int ReleaseFd();
  // Flushes the file to disk and renames it over the target.
  void Commit();

 private:
  std::string FTarget;
  std::string FTemp;
  int FFd = -1;
  bool FCommitted = false;
};

// "Cannot write "<file>": <reason>".
[[noreturn]] void ThrowWriteError(const std::string& file, const std::string& reason);

}  // namespace tagmetry
