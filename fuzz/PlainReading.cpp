/*
 * Reads GEDCOM text into TPlainReading in two ways whose results can be compared with ==.
 * ReadPlainly walks the whole text, joins continuations onto the last line and cuts the values
 * only at the end; ReadStreamed copies what TReadGed hands out line by line. Both give the size
 * and last byte of the whole value even when only its start is kept.
 */
#include "PlainReading.h"

#include <algorithm>

#include "GedLine.h"
#include "ReadGed.h"

namespace tagmetry::fuzz {

std::ostream& operator<<(std::ostream& os, const TPlainLine& l) {
  return os << "line " << l.LineNo << ": " << l.Level << " [" << l.XRef << "] [" << l.Tag << "] ["
            << l.Value << "] of " << l.ValueSize << " bytes ending in " << static_cast<int>(l.ValueLast);
}

TPlainReading ReadPlainly(std::string_view text, bool skipMark, std::size_t keepValue) {
  TPlainReading r;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    std::string_view line = text.substr(at, end - at);
    at = end;
    if (at < text.size()) at += (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
    // Counted before empty lines are dropped, so line numbers match the file: in "a\n\nb" the line
    // b is number 3.
    ++r.PhysicalLines;
    if (skipMark && r.PhysicalLines == 1) line.remove_prefix(std::min<std::size_t>(line.size(), 3));
    if (line.empty()) continue;

    TGedLine parsed;
    ParseGedLine(line.data(), line.size(), parsed);
    const bool isCont = parsed.Tag == kContTag, isConc = parsed.Tag == kConcTag;
    // A continuation with no line before it is kept as a line of its own.
    if ((isCont || isConc) && !r.Lines.empty()) {
      std::string& value = r.Lines.back().Value;
      std::vector<std::int64_t>& drops = r.Lines.back().PlusDrops;
      // Places stay strictly rising: one at or past the new place is replaced. After "a+" a CONT
      // of "+" drops both signs at place 1, and only one entry stays.
      const auto drop = [&] {
        const auto place = static_cast<std::int64_t>(value.size());
        while (!drops.empty() && drops.back() >= place) drops.pop_back();
        drops.push_back(place);
      };
      std::string_view more = parsed.Value;
      const bool lonePlus = isCont && more == "+";
      if (lonePlus) more = {};
      if (isCont && !value.empty() && value.back() == '+') {
        value.pop_back();
        drop();
      } else if (isCont) {
        value += '\r';
      }
      if (lonePlus) drop();
      value += more;
      continue;
    }
    r.Lines.push_back({parsed.Level, std::string(parsed.XRef), std::string(parsed.Tag),
                       std::string(parsed.Value), r.PhysicalLines});
  }
  // A limit of 0 still keeps one byte.
  keepValue = std::max<std::size_t>(keepValue, 1);
  for (TPlainLine& l : r.Lines) {
    l.ValueSize = static_cast<std::int64_t>(l.Value.size());
    l.ValueLast = l.Value.empty() ? '\0' : l.Value.back();
    if (l.Value.size() > keepValue) l.Value.resize(keepValue);
  }
  return r;
}

TPlainReading ReadStreamed(const TGedFile& file, std::int64_t begin, std::int64_t end,
                           std::size_t blockBytes, bool skipMark, std::int64_t linesBefore,
                           std::size_t keepValue) {
  TReadGed reader(file, begin, end, blockBytes, skipMark);
  if (keepValue != kWholeValues) reader.KeepValueBytes(keepValue);
  TPlainReading r;
  while (reader.NextLine()) {
    // A cut Value no longer ends in the whole value's last byte, so ValueLast is used then.
    const char last = reader.ValueCut ? reader.ValueLast : reader.Value.empty() ? '\0' : reader.Value.back();
    r.Lines.push_back({reader.Level, std::string(reader.XRef), std::string(reader.Tag),
                       std::string(reader.Value), linesBefore + reader.LineNo, reader.ValueSize, last,
                       reader.PlusDrops()});
  }
  r.PhysicalLines = linesBefore + reader.PhysicalLinesRead();
  return r;
}

}  // namespace tagmetry::fuzz
