// GEDCOM line reader: turns a file into logical lines, CONT/CONC already joined.
// The file is streamed through reused buffers (TLineBlocks), never mapped or
// held whole; a file that changes while it is read ends in EFileChanged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FileErrors.h"
#include "GedFile.h"
#include "LineBlocks.h"

namespace tagmetry {

class TReadGed {
 public:
  // Opens the file and decides on its encoding from its first bytes, before
  // reading any more: throws EFileError for UTF-16 and UTF-32, EFileIOError
  // when the file cannot be opened, is not a regular file or begins with
  // zero bytes (no text at all).
  explicit TReadGed(const std::string& fileName);
  // The lines of [begin, end) of an open file; begin must be a line start.
  // No encoding check (the whole-file reader did it); a UTF-8 byte-order mark
  // is dropped from the first line when `skipMark` says the file has one.
  TReadGed(const TGedFile& file, std::int64_t begin, std::int64_t end,
           std::size_t blockBytes = TLineBlocks::kBlockBytes, bool skipMark = false);
  virtual ~TReadGed();
  TReadGed(const TReadGed&) = delete;
  TReadGed& operator=(const TReadGed&) = delete;

  // Makes the next logical line current. False once no non-empty line is left.
  // Throws EFileChanged when the file is found cut, grown or rewritten.
  bool NextLine();
  // BytesConsumed in percent of the range (0..100): the file is read once,
  // nothing is counted ahead.
  int PercentDone() const;
  // Bytes of the range the lines read so far cover, the line read ahead included.
  std::int64_t BytesConsumed() const {
    return FRunStart ? FRunOffset - FBegin + (FPos - FRunStart) : 0;
  }
  std::int64_t FileSize() const { return FFile.Size(); }
  const TGedFile& File() const { return FFile; }
  // The file begins with a UTF-8 byte-order mark (whole-file reader only).
  bool HasByteOrderMark() const { return FHasMark; }
  // Physical lines consumed so far, the lookahead line included.
  std::int64_t PhysicalLinesRead() const { return FLineNo; }
  // Bytes of the range read from the file so far.
  std::int64_t BytesRead() const { return FBlocks.Position() - FBegin; }

  // The current logical line; the views stay valid until the next NextLine.
  std::int32_t Level = 0;
  std::string_view XRef;
  std::string_view Tag;
  std::string_view Value;
  // Physical line number of the current line, from 1 at the range's start.
  std::int64_t LineNo = 0;

 private:
  bool ReadRawLine();
  bool NextRun();

  std::unique_ptr<TGedFile> FOwnFile;
  const TGedFile& FFile;
  std::int64_t FBegin, FEnd;
  TLineBlocks FBlocks;
  const char* FPos = nullptr;  // start of the next physical line in the run
  const char* FRunEnd = nullptr;
  const char* FRunStart = nullptr;
  std::int64_t FRunOffset = 0;  // file offset of FRunStart
  bool FSkipMark = false;  // drop a UTF-8 byte-order mark from the first line
  bool FHasMark = false;
  std::int64_t FLineNo = 0;          // physical lines consumed
  bool FHeld = false;
  bool FDone = false;
  std::int32_t FNextLevel = 0;
  std::int64_t FNextLineNo = 0;
  std::string_view FNextXRef, FNextTag, FNextValue;
  std::string FJoined;  // value of a line with continuation lines
  // Label and tag of a line with continuation lines: the run they stand in
  // may be reused while the continuation lines are read.
  std::string FJoinedXRef, FJoinedTag;
};

}  // namespace tagmetry
