// The lines of one record as a file writes them, read again by where the
// scan found the record: for showing a record of two compared files side by
// side. Nothing is shown of a file that is no longer the one compared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "GedFile.h"
#include "TextDecoder.h"

namespace tagmetry {

// Lines shown of one record at most; a longer record ends with a line that
// says how many more it has.
constexpr std::size_t kRecordLinesShown = 5000;

// Where the scan found a record: the offsets of its level-0 line and of the
// byte after its last line, and that line's label (without "@", as written)
// and tag.
struct TRecordPlace {
  std::int64_t Begin = 0;
  std::int64_t End = 0;
  std::string Label;
  std::string Type;  // upper-cased
};

// The file is not the one compared any more, or its record is not where the
// comparison found it: what is read again would not be what was compared.
class EChangedSinceComparison : public std::runtime_error {
 public:
  explicit EChangedSinceComparison(const std::string& fileName);
};

// Opens `path` for reading records again: EChangedSinceComparison unless it is
// still the file `compared` describes; EFileIOError when it cannot be opened
// (deleted meanwhile).
std::unique_ptr<TGedFile> OpenCompared(const std::string& path, const TFileIdentity& compared);

// Whether the reader's current line is the level-0 line of the record at `place`.
class TReadGed;
bool IsRecordStart(const TReadGed& reader, const TRecordPlace& place);

// The lines of the record at `place` in `file` (OpenCompared), read in
// `text`'s character set: "0 @I1@ INDI", "1 NAME Ann /Lee/", a value's
// continuation lines as CONT lines after it. EChangedSinceComparison when the
// range does not hold that one record. Once `cancelled` says so the read
// stops with what it has.
std::vector<std::string> RecordLinesAt(const TGedFile& file, const TRecordPlace& place, const TTextDecoder& text,
                                       std::size_t maxLines = kRecordLinesShown,
                                       const std::function<bool()>& cancelled = {});

}  // namespace tagmetry
