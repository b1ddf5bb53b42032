#include "ReadGed.h"

#include <algorithm>
#include <cstring>

#include "GedLine.h"
#include "TextStart.h"

namespace tagmetry {

namespace {

constexpr std::string_view kCont = kContTag;
constexpr std::string_view kConc = kConcTag;
// Stored bytes looked at before a file of zero bytes is said only to begin so.
constexpr std::int64_t kZeroBytesLooked = std::int64_t{64} << 20;

// First CR or LF in [p, end), or end. Eight bytes at a time: lines are short,
// but this runs over every byte of the file.
inline const char* FindEol(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  while (end - p >= 8) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    std::uint64_t a = x ^ (kOnes * '\n');
    std::uint64_t b = x ^ (kOnes * '\r');
    std::uint64_t z = ((a - kOnes) & ~a & kHigh) | ((b - kOnes) & ~b & kHigh);
    if (z) return p + (__builtin_ctzll(z) >> 3);
    p += 8;
  }
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return p;
}

}  // namespace

TReadGed::TReadGed(const std::string& fileName)
    : FOwnFile(std::make_unique<TGedFile>(fileName)),
      FFile(*FOwnFile),
      FBegin(0),
      FEnd(FFile.Size()),
      FBlocks(FFile, 0, FEnd) {
  // Decided from the first bytes alone, so a huge file is refused at once.
  char first[4] = {};
  const auto n = static_cast<std::size_t>(std::min<std::int64_t>(FEnd, 4));
  FFile.ReadAt(0, first, n);
  switch (TextStartOf(std::string_view(first, n))) {
    case TTextStart::Utf16:
      throw EFileError("File is in UTF-16 - cannot read");
    case TTextStart::Utf32:
      throw EFileError("File is in UTF-32 - cannot read");
    case TTextStart::ZeroBytes:
      // No text in any encoding; a sparse file's holes are not read.
      throw EFileIOError("Cannot read file \"" + fileName + "\": not a GEDCOM file, " +
                         (OnlyZeroBytes(FFile, kZeroBytesLooked) ? "it is empty of text (only zero bytes)"
                                                                 : "it begins with zero bytes"));
    case TTextStart::Utf8Mark:
      FSkipMark = FHasMark = true;
      break;
    case TTextStart::Plain:
      break;
  }
}

TReadGed::TReadGed(const TGedFile& file, std::int64_t begin, std::int64_t end,
                   std::size_t blockBytes, bool skipMark)
    : FFile(file),
      FBegin(begin),
      FEnd(end),
      FBlocks(file, begin, end, blockBytes),
      FSkipMark(skipMark),
      FHasMark(skipMark) {}

TReadGed::~TReadGed() = default;

bool TReadGed::NextRun() {
  std::string_view run;
  std::int64_t offset = 0;
  if (!FBlocks.Next(run, offset)) return false;
  FPos = FRunStart = run.data();
  FRunEnd = run.data() + run.size();
  FRunOffset = offset;
  if (FSkipMark) {
    // The mark's three bytes, checked when the file was opened.
    FSkipMark = false;
    const char* eol = FindEol(FPos, FRunEnd);
    FPos += (eol - FPos) < 3 ? (eol - FPos) : 3;
  }
  return true;
}

bool TReadGed::ReadRawLine() {
  const char* s;
  const char* e;
  for (;;) {
    if (FPos >= FRunEnd && !NextRun()) return false;
    if (FPos >= FRunEnd) continue;
    s = FPos;
    e = FindEol(s, FRunEnd);
    if (e < FRunEnd) {
      FPos = (*e == '\r' && e + 1 < FRunEnd && e[1] == '\n') ? e + 2 : e + 1;
    } else {
      FPos = FRunEnd;
    }
    ++FLineNo;
    if (e > s) break;
  }
  FNextLineNo = FLineNo;
  TGedLine line;
  ParseGedLine(s, static_cast<std::size_t>(e - s), line);
  FNextLevel = line.Level;
  FNextXRef = line.XRef;
  FNextTag = line.Tag;
  FNextValue = line.Value;
  return true;
}

bool TReadGed::NextLine() {
  if (FDone) return false;
  if (!FHeld && !ReadRawLine()) {
    FDone = true;
    return false;
  }
  Level = FNextLevel;
  XRef = FNextXRef;
  Tag = FNextTag;
  Value = FNextValue;
  LineNo = FNextLineNo;
  FHeld = false;

  bool joined = false;
  while (ReadRawLine()) {
    bool isCont = FNextTag == kCont;
    bool isConc = FNextTag == kConc;
    if (!isCont && !isConc) {
      FHeld = true;
      break;
    }
    if (isCont && FNextValue == "+") FNextValue = {};
    if (!joined) {
      FJoined.assign(Value);
      FJoinedXRef.assign(XRef);
      FJoinedTag.assign(Tag);
      XRef = FJoinedXRef;
      Tag = FJoinedTag;
      joined = true;
    }
    if (isCont && !FJoined.empty() && FJoined.back() == '+') {
      FJoined.pop_back();
      isCont = false;
    }
    if (isCont) FJoined += '\r';
    FJoined.append(FNextValue);
  }
  if (joined) Value = FJoined;
  return true;
}

int TReadGed::PercentDone() const {
  const std::int64_t range = FEnd - FBegin;
  return range > 0 ? static_cast<int>(BytesConsumed() * 100 / range) : 100;
}

}  // namespace tagmetry
