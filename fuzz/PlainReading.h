// The reader's logical lines worked out the plain way, from the whole text at
// once: the yardstick the streaming reader is held to by tests and fuzzing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tagmetry {
class TGedFile;
}

namespace tagmetry::fuzz {

struct TPlainLine {
  std::int32_t Level = 0;
  std::string XRef, Tag, Value;
  std::int64_t LineNo = 0;
  // The whole value's size and last byte (Value may be kept cut).
  std::int64_t ValueSize = 0;
  char ValueLast = 0;
  // Where the continuation rules dropped a '+', in the whole value.
  std::vector<std::int64_t> PlusDrops = {};
  bool operator==(const TPlainLine&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TPlainLine& l);

struct TPlainReading {
  std::vector<TPlainLine> Lines;
  std::int64_t PhysicalLines = 0;
  bool operator==(const TPlainReading&) const = default;
};

constexpr std::size_t kWholeValues = static_cast<std::size_t>(-1);

// Splits `text` at LF, CR LF and CR, drops empty lines and joins CONT and
// CONC lines; `skipMark` drops up to three bytes of the first line. Values
// are kept cut to `keepValue` bytes.
TPlainReading ReadPlainly(std::string_view text, bool skipMark, std::size_t keepValue = kWholeValues);
// The same through TReadGed over [begin, end) of `file` with blocks of
// `blockBytes`; line numbers counted on from `linesBefore`.
TPlainReading ReadStreamed(const TGedFile& file, std::int64_t begin, std::int64_t end,
                           std::size_t blockBytes, bool skipMark, std::int64_t linesBefore = 0,
                           std::size_t keepValue = kWholeValues);

}  // namespace tagmetry::fuzz
