// GEDCOM line reader: turns a file into logical lines, CONT/CONC already joined.
// The file is streamed through reused buffers (TLineBlocks), never mapped or
// held whole; a file that changes while it is read ends in EFileChanged.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ByteSurvey.h"
#include "FileErrors.h"
#include "GedFile.h"
#include "LineBlocks.h"
#include "LineTally.h"
#include "PlusDrops.h"
#include "ValueEnd.h"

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
  // Lines numbered deeper than the last level, read as continuation text, so
  // far (the look-ahead line included).
  const TLineTally& DeepLines() const { return FDeep; }
  // Lines whose label lacks its closing "@" (see ParseGedLine), so far.
  const TLineTally& UnclosedLabels() const { return FUnclosed; }
  // Where in the current line's whole value a '+' of the file was dropped by
  // the continuation rules (a value ending in '+' before CONT, a CONT line of
  // a lone '+'), in ascending order; empty for most lines.
  const std::vector<std::int64_t>& PlusDrops() const { return FPlusAt; }

  // The bytes are surveyed as they are read (see TByteSurvey) while this is
  // on; off until told. An analysis turns it on before the first line and
  // off once the header shows no survey is needed.
  void SurveyBytes(bool on) { FSurveying = on; }
  TByteSurvey ByteSurvey() const { return FSurveyor.Result(); }
  // Told before the first line: the first bytes read (up to a block) are
  // kept as Head(), where the header is, with no read of its own.
  void KeepHead() { FKeepHead = true; }
  std::string_view Head() const { return FHead; }

  // Values longer than `bytes` are kept cut to their first `bytes` bytes (at
  // least one); their size and last byte are still told. Holds for the
  // lines read from then on. Unset, values are kept whole.
  void KeepValueBytes(std::size_t bytes);

  // Reads the next line as NextLine does, but hands its whole value
  // (continuation lines joined) to `onPiece` in pieces as they are read,
  // keeping none of it: a value of any size costs no more than a block.
  // False when no line is left. Meant for a reader over a range that begins
  // at a line's LineOffset, to give that line's value whole; the reader is of
  // no more use afterwards. With `markPlusDrops`, kPlusDropByte is handed
  // where PlusDrops would be.
  bool StreamValue(const std::function<void(std::string_view)>& onPiece, bool markPlusDrops = false);
  // Bytes the reader's buffers hold room for.
  std::size_t BufferBytes() const;

  // The current logical line; the views stay valid until the next NextLine.
  std::int32_t Level = 0;
  std::string_view XRef;
  std::string_view Tag;
  std::string_view Value;
  // Bytes of the whole value; more than Value holds when ValueCut.
  std::int64_t ValueSize = 0;
  bool ValueCut = false;
  // The whole value's last byte, set when ValueCut.
  char ValueLast = 0;
  // Physical line number of the current line, from 1 at the range's start.
  std::int64_t LineNo = 0;
  // File offset of the current line's first byte.
  std::int64_t LineOffset = 0;
  // The CONT and CONC lines joined to the current line, and the physical
  // line number of the first of each (set where there are some). Text
  // without a level, read as continuation, is none of them.
  std::int32_t ContLines = 0, ConcLines = 0;
  std::int64_t FirstContLine = 0, FirstConcLine = 0;

 private:
  bool ReadRawLine();
  // The physical line [s, e) goes on past the run: its head is gathered
  // whole, its value kept up to FKeepValue bytes and the rest only counted.
  [[gnu::cold]] void ReadLongLine(const char* s, const char* e);
  // The next piece of a line that goes on past the run; true when it goes
  // on past this piece too.
  bool LinePiece(std::string_view& piece);
  // The look-ahead line's value is longer than FKeepValue: keeps its start.
  [[gnu::cold]] void CutNextValue();
  // The look-ahead line continues the current one: joins it and every
  // continuation line after it; FHeld tells whether a line is read ahead.
  void JoinContinuations();
  // Adds a continuation line's value to the current line's joined value.
  void AppendValue(std::string_view kept, const TValueEnd& end);
  bool NextRun();
  // Copies the current line's texts out of the run they stand in.
  void KeepCurrent();
  // The look-ahead line is deep or its label unclosed.
  [[gnu::cold]] void NoteOddLine(bool deep, bool unclosed);
  void NotePlusDrop(std::int64_t at);

  std::unique_ptr<TGedFile> FOwnFile;
  const TGedFile& FFile;
  std::int64_t FBegin, FEnd;
  TLineBlocks FBlocks;
  const char* FPos = nullptr;  // start of the next physical line in the run
  const char* FRunEnd = nullptr;
  const char* FRunStart = nullptr;
  std::int64_t FRunOffset = 0;  // file offset of FRunStart
  // File offset of a byte of the run less its address: a line's offset in
  // one addition, which every line pays.
  std::intptr_t FRunBase = 0;
  bool FSkipMark = false;  // drop a UTF-8 byte-order mark from the first line
  bool FHasMark = false;
  std::int64_t FLineNo = 0;          // physical lines consumed
  TLineTally FDeep, FUnclosed;
  std::vector<std::int64_t> FPlusAt;
  bool FSurveying = false;
  TByteSurveyor FSurveyor;
  std::string FHead;
  bool FKeepHead = false;
  bool FHeld = false;
  bool FDone = false;
  std::int32_t FNextLevel = 0;
  std::int64_t FNextLineNo = 0;
  std::int64_t FNextOffset = 0;
  std::string_view FNextXRef, FNextTag, FNextValue;
  std::size_t FKeepValue = static_cast<std::size_t>(-1);
  // The look-ahead line's value was cut; its size and end are in FNextEnd.
  bool FNextCut = false;
  TValueEnd FNextEnd;
  TValueEnd FJoinedEnd;  // of FJoined, whose bytes may be cut
  // Long lines gathered from pieces: the look-ahead's and the current one's.
  std::string FLongLines[2];
  int FLongSlot = 0;
  // Runs fetched since the one the current line stands in: a second one
  // reuses its buffer (a look-ahead past empty lines or continuation lines).
  int FRunsAhead = 0;
  // StreamValue: a long line's head is read, its value's rest left unread
  // (FLongRest while some is left) for the caller to hand out.
  bool FStreaming = false;
  bool FLongRest = false;
  bool FKept = false;  // the current line's texts are in the strings below
  std::string FJoined;  // value of a line with continuation lines
  std::string FJoinedXRef, FJoinedTag;
};

}  // namespace tagmetry
