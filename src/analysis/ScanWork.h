// Work of a caller's own done inside the scan, so a file it needs line by
// line is read once: each part of the file gets a part of the work, fed the
// part's counted lines on the thread that scans it (omitted lines aside),
// and the parts are merged in file order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Stats.h"

namespace tagmetry {

class TReadGed;
class TTextDecoder;

class TScanWork {
 public:
  class TPart {
   public:
    virtual ~TPart() = default;
    // A line as the scan counts it: `tags[0..level]` the tags of its path as
    // written, `entry` its entry in the part's own tables. The reader's line
    // numbers start at the part's first line.
    virtual void Line(const TReadGed& reader, const std::string* tags, const TStats& entry) = 0;
  };

  virtual ~TScanWork() = default;
  // A scan begins; the file's texts are read with `text`.
  virtual void Begin(const TTextDecoder& text) = 0;
  virtual std::unique_ptr<TPart> NewPart() = 0;
  // The next part in file order, of `lines` physical lines after
  // `linesBefore`; its entry i is the run's entry `runEntry[i]` (the same
  // number when null).
  virtual void Merge(TPart& part, std::int64_t linesBefore, std::int64_t lines, const std::uint32_t* runEntry) = 0;
};

}  // namespace tagmetry
