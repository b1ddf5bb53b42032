#include "ReadGed.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "FileNameText.h"
#include "GedLine.h"
#include "TextStart.h"

namespace tagmetry {

namespace {

constexpr std::string_view kCont = kContTag;
constexpr std::string_view kConc = kConcTag;
// How the CR a CONT line adds ends a value.
constexpr TValueEnd kCrEnd{1, 0, '\r'};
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

// A CONT line whose value is a lone '+' adds no text.
bool PlusOnly(bool isCont, std::string_view value, bool whole) { return isCont && whole && value == "+"; }
// A CONT line after a value ending in '+' takes that '+' back and adds no
// line break.
bool TakesPlus(bool isCont, char last) { return isCont && last == '+'; }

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
      throw UnreadableEncoding("UTF-16");
    case TTextStart::Utf32:
      throw UnreadableEncoding("UTF-32");
    case TTextStart::ZeroBytes:
      // No text in any encoding; a sparse file's holes are not read.
      throw CannotReadFile(fileName, std::string("not a GEDCOM file, ") +
                                         (OnlyZeroBytes(FFile, kZeroBytesLooked)
                                              ? "it is empty of text (only zero bytes)"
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
  if (FRunsAhead < 2 && ++FRunsAhead == 2) KeepCurrent();
  std::string_view run;
  std::int64_t offset = 0;
  if (!FBlocks.Next(run, offset)) return false;
  if (FSurveying) FSurveyor.Add(run);
  if (FKeepHead) [[unlikely]] {
    FKeepHead = false;
    FHead.assign(run);
  }
  FPos = FRunStart = run.data();
  FRunEnd = run.data() + run.size();
  FRunOffset = offset;
  FRunBase = offset - reinterpret_cast<std::intptr_t>(run.data());
  if (FSkipMark) {
    // The mark's three bytes, checked when the file was opened.
    FSkipMark = false;
    const char* eol = FindEol(FPos, FRunEnd);
    const std::ptrdiff_t drop = std::min<std::ptrdiff_t>(eol - FPos, 3);
    FPos += drop;
    // A file of the mark alone: its one line is consumed here.
    if (drop > 0 && FPos == FRunEnd) ++FLineNo;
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
      if (FBlocks.EndsInLine()) [[unlikely]] {
        FNextLineNo = ++FLineNo;
        FNextOffset = FRunBase + reinterpret_cast<std::intptr_t>(s);
        ReadLongLine(s, e);
        return true;
      }
    }
    ++FLineNo;
    if (e > s) break;
  }
  FNextLineNo = FLineNo;
  FNextOffset = FRunBase + reinterpret_cast<std::intptr_t>(s);
  TGedLine line;
  ParseGedLine(s, static_cast<std::size_t>(e - s), line);
  if (line.Deep | line.Unclosed) [[unlikely]]
    NoteOddLine(line.Deep, line.Unclosed);
  FNextLevel = line.Level;
  FNextXRef = line.XRef;
  FNextTag = line.Tag;
  FNextValue = line.Value;
  FNextCut = false;
  if (line.Value.size() > FKeepValue) [[unlikely]]
    CutNextValue();
  return true;
}

void TReadGed::NoteOddLine(bool deep, bool unclosed) {
  if (deep) FDeep.Note(FNextLineNo);
  if (unclosed) FUnclosed.Note(FNextLineNo);
}

void TReadGed::NotePlusDrop(std::int64_t at) {
  // Drops at one place make one mark: both rules at once ("A+" then CONT "+"),
  // or a '+' dropped from before an earlier mark ("A++" then CONT twice).
  while (!FPlusAt.empty() && FPlusAt.back() >= at) FPlusAt.pop_back();
  FPlusAt.push_back(at);
}

void TReadGed::CutNextValue() {
  FNextCut = true;
  FNextEnd = TValueEnd::Of(FNextValue);
  FNextValue = FNextValue.substr(0, FKeepValue);
}

bool TReadGed::LinePiece(std::string_view& piece) {
  if (!NextRun()) {
    piece = {};
    return false;
  }
  const char* e = FindEol(FPos, FRunEnd);
  piece = std::string_view(FPos, static_cast<std::size_t>(e - FPos));
  if (e < FRunEnd) {
    FPos = (*e == '\r' && e + 1 < FRunEnd && e[1] == '\n') ? e + 2 : e + 1;
    return false;
  }
  FPos = FRunEnd;
  return FBlocks.EndsInLine();
}

void TReadGed::ReadLongLine(const char* s, const char* e) {
  FLongSlot ^= 1;
  std::string& text = FLongLines[FLongSlot];
  text.assign(s, static_cast<std::size_t>(e - s));
  bool goesOn = true;
  TGedLine line;
  // A tag of the line's own, not the CONT of continuation text (told by
  // place: a constant's text may stand apart in each unit).
  auto tagInLine = [&] {
    const std::less<const char*> before;
    return !line.Tag.empty() && !before(line.Tag.data(), text.data()) &&
           before(line.Tag.data(), text.data() + text.size());
  };
  // The head as the whole line would give it: gathered until the value has
  // begun, past any blanks that more of the line could still extend, and
  // past a label that more of the line could still close.
  for (;;) {
    ParseGedLine(text.data(), text.size(), line);
    if (!goesOn || (!line.Value.empty() && !line.Unclosed &&
                    (tagInLine() || line.Value.find_first_not_of(' ') != std::string_view::npos)))
      break;
    std::string_view piece;
    goesOn = LinePiece(piece);
    text.append(piece);
  }
  // Where the head's texts stand: more of the line may move them.
  auto at = [&](std::string_view v) { return static_cast<std::size_t>(v.data() - text.data()); };
  const bool ownTag = tagInLine();
  const std::size_t xrefAt = line.XRef.empty() ? 0 : at(line.XRef), xrefSize = line.XRef.size();
  const std::size_t tagAt = ownTag ? at(line.Tag) : 0;
  const std::size_t valueAt = line.Value.empty() ? text.size() : at(line.Value);
  TValueEnd end = TValueEnd::Of(line.Value);
  FLongRest = FStreaming && goesOn;
  if (FStreaming) goesOn = false;
  if (text.size() - valueAt > FKeepValue) text.resize(valueAt + FKeepValue);
  while (goesOn) {
    std::string_view piece;
    goesOn = LinePiece(piece);
    const std::size_t kept = text.size() - valueAt;
    if (static_cast<std::int64_t>(kept) == end.Size && kept < FKeepValue)
      text.append(piece.substr(0, FKeepValue - kept));
    end.Append(piece);
  }
  const std::string_view all(text);
  if (line.Deep || line.Unclosed) NoteOddLine(line.Deep, line.Unclosed);
  FNextLevel = line.Level;
  FNextXRef = all.substr(xrefAt, xrefSize);
  FNextTag = ownTag ? all.substr(tagAt, line.Tag.size()) : line.Tag;
  FNextValue = all.substr(std::min(valueAt, all.size()));
  FNextCut = end.Size > static_cast<std::int64_t>(FNextValue.size());
  FNextEnd = end;
}

void TReadGed::AppendValue(std::string_view kept, const TValueEnd& end) {
  if (FJoinedEnd.Size == static_cast<std::int64_t>(FJoined.size()) && FJoined.size() < FKeepValue)
    FJoined.append(kept.substr(0, FKeepValue - FJoined.size()));
  FJoinedEnd.Append(end);
}

void TReadGed::KeepValueBytes(std::size_t bytes) { FKeepValue = std::max<std::size_t>(bytes, 1); }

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
  ValueCut = FNextCut;
  ValueSize = static_cast<std::int64_t>(Value.size());
  if (FNextCut) [[unlikely]] {
    ValueSize = FNextEnd.Size;
    ValueLast = FNextEnd.Last();
    FJoinedEnd = FNextEnd;
  }
  LineNo = FNextLineNo;
  LineOffset = FNextOffset;
  FHeld = false;
  FRunsAhead = 0;
  FKept = false;
  ContLines = ConcLines = 0;
  FPlusAt.clear();
  if (!ReadRawLine()) return true;
  FHeld = true;
  if (FNextTag == kCont || FNextTag == kConc) JoinContinuations();
  return true;
}

void TReadGed::JoinContinuations() {
  KeepCurrent();
  // The joined value is told by FJoinedEnd once it is cut; whole, by FJoined.
  bool counted = ValueCut;
  do {
    bool isCont = FNextTag == kCont;
    if (!isCont && FNextTag != kConc) break;
    if (FNextTag.data() != kContTag.data()) {
      std::int32_t& n = isCont ? ContLines : ConcLines;
      if (n++ == 0) (isCont ? FirstContLine : FirstConcLine) = FNextLineNo;
    }
    FHeld = false;
    const bool lonePlus = PlusOnly(isCont, FNextValue, !FNextCut);
    if (lonePlus) FNextValue = {};
    if (!counted) {
      if (TakesPlus(isCont, FJoined.empty() ? '\0' : FJoined.back())) {
        FJoined.pop_back();
        isCont = false;
        NotePlusDrop(static_cast<std::int64_t>(FJoined.size()));
      }
      if (lonePlus) NotePlusDrop(static_cast<std::int64_t>(FJoined.size()) + (isCont ? 1 : 0));
      if (!FNextCut && FJoined.size() + (isCont ? 1 : 0) + FNextValue.size() <= FKeepValue) {
        if (isCont) FJoined += '\r';
        FJoined.append(FNextValue);
        continue;
      }
      FJoinedEnd = TValueEnd::Of(FJoined);
      counted = true;
    } else {
      if (TakesPlus(isCont, FJoinedEnd.Last())) {
        FJoinedEnd.DropPlus();
        if (FJoined.size() > static_cast<std::size_t>(FJoinedEnd.Size)) FJoined.pop_back();
        isCont = false;
        NotePlusDrop(FJoinedEnd.Size);
      }
      if (lonePlus) NotePlusDrop(FJoinedEnd.Size + (isCont ? 1 : 0));
    }
    if (isCont) AppendValue("\r", kCrEnd);
    AppendValue(FNextValue, FNextCut ? FNextEnd : TValueEnd::Of(FNextValue));
  } while ((FHeld = ReadRawLine()));
  Value = FJoined;
  ValueSize = counted ? FJoinedEnd.Size : static_cast<std::int64_t>(FJoined.size());
  ValueCut = ValueSize > static_cast<std::int64_t>(Value.size());
  if (ValueCut) ValueLast = FJoinedEnd.Last();
}

bool TReadGed::StreamValue(const std::function<void(std::string_view)>& onPiece, bool markPlusDrops) {
  FStreaming = true;
  if (!ReadRawLine()) return false;
  // The '+' bytes the value ends with are held back, counted: each CONT line
  // may take one back.
  std::int64_t pluses = 0;
  // A dropped '+' is marked after the '+' bytes held before it, which a later
  // CONT line may drop too (and so the two drops make one mark).
  bool markHeld = false;
  auto handPluses = [&] {
    static const std::string kPluses(4096, '+');
    while (pluses > 0) {
      const auto n = static_cast<std::size_t>(std::min<std::int64_t>(pluses, 4096));
      onPiece(std::string_view(kPluses).substr(0, n));
      pluses -= static_cast<std::int64_t>(n);
    }
    if (markHeld) onPiece(std::string_view(&kPlusDropByte, 1));
    markHeld = false;
  };
  auto hand = [&](std::string_view piece) {
    if (markHeld && !piece.empty()) handPluses();
    const std::size_t kept = piece.find_last_not_of('+');
    if (kept == std::string_view::npos) {
      pluses += static_cast<std::int64_t>(piece.size());
      return;
    }
    handPluses();
    onPiece(piece.substr(0, kept + 1));
    pluses = static_cast<std::int64_t>(piece.size() - kept - 1);
  };
  // A piece of a long line read past its head (see below), handed after it.
  std::string_view more;
  auto handLine = [&] {
    hand(FNextValue);
    hand(more);
    more = {};
    while (FLongRest) {
      std::string_view piece;
      FLongRest = LinePiece(piece);
      hand(piece);
    }
  };
  handLine();
  while (ReadRawLine()) {
    bool isCont = FNextTag == kCont;
    if (!isCont && FNextTag != kConc) break;
    // Whether a long line's value is a lone '+' shows only past its head.
    while (FLongRest && more.empty() && FNextValue == "+") FLongRest = LinePiece(more);
    const bool lonePlus = PlusOnly(isCont, FNextValue, !FLongRest && more.empty());
    if (lonePlus) FNextValue = {};
    if (TakesPlus(isCont, pluses > 0 ? '+' : '\0')) {
      --pluses;
      isCont = false;
      markHeld = markPlusDrops;
    }
    if (isCont) hand("\r");
    if (lonePlus) markHeld = markPlusDrops;
    handLine();
  }
  handPluses();
  return true;
}

std::size_t TReadGed::BufferBytes() const {
  return FBlocks.BufferBytes() + FLongLines[0].capacity() + FLongLines[1].capacity() +
         FJoined.capacity();
}

void TReadGed::KeepCurrent() {
  if (FKept) return;
  FKept = true;
  FJoined.assign(Value);
  FJoinedXRef.assign(XRef);
  FJoinedTag.assign(Tag);
  XRef = FJoinedXRef;
  Tag = FJoinedTag;
  Value = FJoined;
}

int TReadGed::PercentDone() const {
  const std::int64_t range = FEnd - FBegin;
  return range > 0 ? static_cast<int>(BytesConsumed() * 100 / range) : 100;
}

}  // namespace tagmetry
