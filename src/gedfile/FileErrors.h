// What reading a GEDCOM file can fail with; every message names the file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "FileNameText.h"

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
      : std::runtime_error("The file " + FileNameText(fileName) +
                           " changed while it was being read; open it again.") {}
};

// "Cannot read file "NAME": REASON".
inline EFileIOError CannotReadFile(const std::string& fileName, const std::string& reason) {
  return EFileIOError("Cannot read file \"" + FileNameText(fileName) + "\": " + reason);
}

// "File is in UTF-16 - cannot read", for "UTF-16" or "UTF-32".
inline EFileError UnreadableEncoding(std::string_view encoding) {
  return EFileError("File is in " + std::string(encoding) + " - cannot read");
}

}  // namespace tagmetry
