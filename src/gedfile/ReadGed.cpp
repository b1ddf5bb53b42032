#include "ReadGed.h"

#include <algorithm>
#include <cstring>

#include "GedLine.h"

namespace tagmetry {

namespace {

constexpr std::string_view kCont = kContTag;
constexpr std::string_view kConc = kConcTag;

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

enum class TEncoding { Plain, Utf8Mark, Utf16, Utf32 };

// Decided from the first bytes alone, so a huge file is refused at once.
TEncoding EncodingOf(const unsigned char* b, std::size_t n) {
  if (n < 2) return TEncoding::Plain;
  if (n >= 4) {
    // The two marks, or one ASCII character with three zero bytes (either order).
    const bool markBig = b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF;
    const bool markLittle = b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0;
    const bool little = b[0] != 0 && b[1] == 0 && b[2] == 0 && b[3] == 0;
    const bool big = b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] != 0;
    if (markBig || markLittle || little || big) return TEncoding::Utf32;
  }
  const unsigned mark = b[0] * 256u + b[1];
  // A zero byte among the first two is UTF-16 without a byte-order mark.
  if (mark == 0xFEFF || mark == 0xFFFE || b[0] == 0 || b[1] == 0) return TEncoding::Utf16;
  if (mark == 0xEFBB) return TEncoding::Utf8Mark;
  return TEncoding::Plain;
}

}  // namespace

TReadGed::TReadGed(const std::string& fileName)
    : FOwnFile(std::make_unique<TGedFile>(fileName)),
      FFile(*FOwnFile),
      FBegin(0),
      FEnd(FFile.Size()),
      FBlocks(FFile, 0, FEnd) {
  unsigned char first[4] = {};
  const auto n = static_cast<std::size_t>(std::min<std::int64_t>(FEnd, 4));
  FFile.ReadAt(0, reinterpret_cast<char*>(first), n);
  switch (EncodingOf(first, n)) {
    case TEncoding::Utf16:
      throw EFileError("File is in UTF-16 - cannot read");
    case TEncoding::Utf32:
      throw EFileError("File is in UTF-32 - cannot read");
    case TEncoding::Utf8Mark:
      FSkipMark = FHasMark = true;
      break;
    case TEncoding::Plain:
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
    // Up to three bytes of the first line (the third is not examined).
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
