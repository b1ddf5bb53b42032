// A long text decoded as TTextDecoder::Text decodes it whole, though it comes
// in pieces and is never held whole: each piece is decoded up to where no
// character spans the cut (a UTF-8 sequence, ANSEL diacritics with the letter
// after them), the few bytes after that carried to the next piece.
// Text reads a text as UTF-8 or in the file's set depending on all of it; a
// text in a set other than UTF-8 is written out while it is ASCII, then held
// until the reading is decided. When that takes more than `holdBytes`, the
// stream asks for the text again (Finish says so) and writes the rest then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "TextDecoder.h"

namespace tagmetry {

class TTextStream {
 public:
  using TOut = std::function<void(std::string_view utf8)>;
  static constexpr std::size_t kHoldBytes = std::size_t{64} << 10;

  // `decoder` must outlive the stream.
  TTextStream(const TTextDecoder& decoder, TOut out, std::size_t holdBytes = kHoldBytes);

  // The next bytes of the text.
  void Add(std::string_view piece);
  // The text has ended: writes what was kept back. False when the reading was
  // decided too late: Add the whole text again from its first byte (what was
  // written already is skipped) and Finish again, which then returns true.
  bool Finish();
  // Bytes held now (the carried bytes, or a text held until its reading is
  // decided).
  std::size_t HeldBytes() const { return FCarry.size() + FHeld.size(); }

 private:
  enum class TReading {
    Open,      // not decided: all ASCII so far, or held since its first other byte
    Repaired,  // a UTF-8 file: valid sequences as they are; the end decides a cut one
    AsIs,      // valid UTF-8
    CutEnd,    // valid UTF-8 but for a sequence cut short at its end
    Declared,  // in the file's set
  };
  void AddOpen(std::string_view piece);
  void AddDecided(std::string_view piece);
  // Where `bytes` (which follow what was written) can be cut for the reading.
  std::size_t SafeCut(std::string_view bytes) const;
  void WriteDecided(std::string_view bytes);
  void FinishDecided();
  // The Open text's reading once all of it, or an invalid part, was seen.
  TReading Decide(bool invalid) const;

  const TTextDecoder& FDecoder;
  TOut FOut;
  std::size_t FHoldBytes;
  TReading FReading;
  std::string FCarry;  // bytes after the last safe cut
  // Open: the text from its first byte that is not ASCII (from FHeldAt); once
  // longer than FHoldBytes, only its bytes not yet checked.
  std::string FHeld;
  std::size_t FChecked = 0;  // FHeld[0, FChecked) is valid UTF-8
  std::int64_t FHeldAt = -1;
  std::int64_t FSeen = 0;    // bytes added
  bool FDropped = false;     // the held text grew too long and was let go
  bool FDecided = false;     // Open found an invalid part after letting go: Declared
  bool FValid = true;        // Repaired: every piece written so far was valid
  // A byte that is not ASCII was written (Repaired) or checked (Open).
  bool FNonAscii = false;
  std::int64_t FSkip = 0;    // bytes of the text added again that were written
};

}  // namespace tagmetry
