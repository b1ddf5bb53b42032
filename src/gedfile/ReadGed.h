// GEDCOM line reader: turns a file into logical lines, CONT/CONC already joined.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "MappedFile.h"

namespace tagmetry {

// The one condition the reader refuses: a file in UTF-16.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TReadGed {
 public:
  // Loads the file. Throws EFileError for UTF-16 and EFileIOError when the file
  // cannot be opened or read. `wholeFile`: the caller will read to the end, so
  // the pages are loaded up front rather than one fault at a time.
  explicit TReadGed(const std::string& fileName, bool wholeFile = false);
  virtual ~TReadGed() = default;
  TReadGed(const TReadGed&) = delete;
  TReadGed& operator=(const TReadGed&) = delete;

  // Makes the next logical line current. False once no non-empty line is left.
  bool NextLine();
  // Physical lines consumed, in percent (0..100).
  int PercentDone();
  std::size_t FileSize() const { return FFile.Bytes().size(); }

  // The current logical line; the views stay valid until the next NextLine.
  std::int32_t Level = 0;
  std::string_view XRef;
  std::string_view Tag;
  std::string_view Value;
  // Physical line number of the current line, from 1.
  std::int64_t LineNo = 0;

 private:
  bool ReadRawLine();
  std::int64_t CountPhysicalLines() const;

  TMappedFile FFile;
  const char* FPos = nullptr;  // start of the next physical line
  const char* FEnd = nullptr;
  std::int64_t FLineNo = 0;          // physical lines consumed
  std::int64_t FLineCount = -1;      // counted on first need
  bool FHeld = false;
  bool FDone = false;
  std::int32_t FNextLevel = 0;
  std::int64_t FNextLineNo = 0;
  std::string_view FNextXRef, FNextTag, FNextValue;
  std::string FJoined;  // value of a line with continuation lines
};

}  // namespace tagmetry
