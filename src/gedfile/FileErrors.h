// What reading a GEDCOM file can fail with; every message names the file.
#pragma once

#include <stdexcept>
#include <string>

namespace tagmetry {

// The file cannot be opened or read: missing, unreadable, not a regular file,
// or no text at all (zero bytes).
class EFileIOError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The one refusal of the reader: a file in UTF-16 or UTF-32.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file was cut, grown, rewritten or replaced while it was being read.
class EFileChanged : public std::runtime_error {
 public:
  explicit EFileChanged(const std::string& fileName)
      : std::runtime_error("The file " + fileName +
                           " changed while it was being read; open it again.") {}
};

}  // namespace tagmetry
