#include "TextStream.h"

#include <algorithm>
#include <utility>

#include "Ansel.h"
#include "ByteText.h"

namespace tagmetry {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::size_t FirstNonAscii(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return i;
  return s.size();
}

}  // namespace

TTextStream::TTextStream(const TTextDecoder& decoder, TOut out, std::size_t holdBytes)
    : FDecoder(decoder),
      FOut(std::move(out)),
      FHoldBytes(holdBytes),
      FReading(decoder.Charset() == TCharset::Utf8 ? TReading::Repaired : TReading::Open) {}

void TTextStream::Add(std::string_view piece) {
  if (FSkip > 0) {
    const auto skip = static_cast<std::size_t>(std::min<std::int64_t>(FSkip, static_cast<std::int64_t>(piece.size())));
    piece.remove_prefix(skip);
    FSkip -= static_cast<std::int64_t>(skip);
  }
  if (piece.empty()) return;
  if (FReading == TReading::Open) {
    AddOpen(piece);
  } else {
    AddDecided(piece);
  }
  FSeen += static_cast<std::int64_t>(piece.size());
}

void TTextStream::AddOpen(std::string_view piece) {
  if (FDecided) return;  // only the text added again is written
  if (FHeldAt < 0) {
    // ASCII reads the same in every set.
    const std::size_t ascii = FirstNonAscii(piece);
    if (ascii > 0) FOut(piece.substr(0, ascii));
    if (ascii == piece.size()) return;
    FHeldAt = FSeen + static_cast<std::int64_t>(ascii);
    piece.remove_prefix(ascii);
  }
  FHeld.append(piece);
  const std::string_view held(FHeld);
  const std::size_t whole = WithoutCutSequence(held);
  if (!IsValidUtf8(held.substr(FChecked, whole - FChecked))) {
    if (FDropped) {
      // Read in the file's set, once the text is added again.
      FDecided = true;
      FHeld.clear();
      return;
    }
    FReading = Decide(true);
    std::string all = std::move(FHeld);
    FHeld.clear();
    FChecked = 0;
    AddDecided(all);
    return;
  }
  if (whole > FChecked) FNonAscii = true;  // FHeld begins with a byte that is not ASCII
  FChecked = whole;
  if (FHeld.size() > FHoldBytes) FDropped = true;
  if (FDropped) {
    // Only the checking goes on; the text is added again once decided.
    FHeld.erase(0, FChecked);
    FChecked = 0;
  }
}

TTextStream::TReading TTextStream::Decide(bool invalid) const {
  if (invalid) return TReading::Declared;
  if (FChecked == FHeld.size()) return TReading::AsIs;
  // A sequence cut short at the end after valid UTF-8 that is not all ASCII.
  return FNonAscii ? TReading::CutEnd : TReading::Declared;
}

std::size_t TTextStream::SafeCut(std::string_view bytes) const {
  if (FReading != TReading::Declared || FDecoder.Charset() == TCharset::Utf8) return WithoutCutSequence(bytes);
  if (FDecoder.Charset() == TCharset::Ansel) return WithoutOpenDiacritics(bytes);
  return bytes.size();
}

void TTextStream::AddDecided(std::string_view piece) {
  if (FReading == TReading::AsIs) {
    FOut(piece);
    return;
  }
  if (!FCarry.empty()) {
    // The carried character finished by the piece's first bytes, so that the
    // piece itself is not copied: up to a UTF-8 sequence's length, or to the
    // letter after ANSEL diacritics.
    std::size_t take = std::min<std::size_t>(piece.size(), 4);
    if (FReading == TReading::Declared && FDecoder.Charset() == TCharset::Ansel) {
      take = piece.size();
      for (std::size_t i = 0; i < piece.size(); ++i) {
        if (!IsAnselDiacritic(static_cast<unsigned char>(piece[i]))) {
          take = i + 1;
          break;
        }
      }
    }
    const std::size_t carried = FCarry.size();
    FCarry.append(piece.substr(0, take));
    if (take < piece.size() && SafeCut(FCarry) < carried) {
      // Not finished within the bytes taken: never so for the sets read here,
      // but copying the piece is still right.
      FCarry.append(piece.substr(take));
      take = piece.size();
    }
    const std::size_t cut = SafeCut(FCarry);
    WriteDecided(std::string_view(FCarry).substr(0, cut));
    if (take == piece.size()) {
      FCarry.erase(0, cut);
      return;
    }
    // What follows the cut stands in the piece.
    piece.remove_prefix(cut - carried);
    FCarry.clear();
  }
  const std::size_t cut = SafeCut(piece);
  WriteDecided(piece.substr(0, cut));
  FCarry.assign(piece.substr(cut));
}

void TTextStream::WriteDecided(std::string_view bytes) {
  if (bytes.empty()) return;
  switch (FReading) {
    case TReading::Repaired:
      if (IsValidUtf8(bytes)) {
        if (!FNonAscii) FNonAscii = FirstNonAscii(bytes) < bytes.size();
        FOut(bytes);
      } else {
        FValid = false;
        FOut(FDecoder.Declared(bytes));
      }
      break;
    case TReading::Declared:
      FOut(FDecoder.Declared(bytes));
      break;
    default:
      FOut(bytes);
      break;
  }
}

void TTextStream::FinishDecided() {
  if (FCarry.empty()) return;
  switch (FReading) {
    case TReading::Repaired:
      if (FValid && FNonAscii)
        FOut(kReplacement);
      else
        FOut(FDecoder.Declared(FCarry));
      break;
    case TReading::CutEnd:
      FOut(kReplacement);
      break;
    default:
      FOut(FDecoder.Declared(FCarry));
      break;
  }
  FCarry.clear();
}

bool TTextStream::Finish() {
  if (FReading == TReading::Open && FHeldAt < 0) return true;  // all ASCII, all written
  if (FReading == TReading::Open) {
    FReading = Decide(FDecided);
    if (FDropped) {
      // Decided too late: the text again, past what was written.
      FDropped = FDecided = false;
      FHeld.clear();
      FCarry.clear();
      FChecked = 0;
      FSkip = FHeldAt;
      return false;
    }
    std::string all = std::move(FHeld);
    FHeld.clear();
    AddDecided(all);
  }
  FinishDecided();
  return true;
}

}  // namespace tagmetry
