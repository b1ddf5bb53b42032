/*
 * Reads one record back from a file that was compared earlier and writes it out as text lines.
 * OpenCompared checks that the file is still the one compared, and RecordLinesAt checks that the
 * byte range still holds the expected record. Both report a mismatch as EChangedSinceComparison,
 * so a caller has one exception to handle for an outdated comparison.
 */
#include "RecordLines.h"

#include <algorithm>

#include "ByteText.h"
#include "FileNameText.h"
#include "PathKey.h"
#include "ReadGed.h"

namespace tagmetry {

EChangedSinceComparison::EChangedSinceComparison(const std::string& fileName)
    : std::runtime_error(FileNameText(fileName) + " changed since the comparison: compare again") {}

std::unique_ptr<TGedFile> OpenCompared(const std::string& path, const TFileIdentity& compared) {
  auto file = std::make_unique<TGedFile>(path);
  try {
    file->CheckIdentity(compared);
  } catch (const EFileChanged&) {
    throw EChangedSinceComparison(path);
  }
  return file;
}

// The label must match to the letter, while the type may differ in case.
bool IsRecordStart(const TReadGed& reader, const TRecordPlace& place) {
  return reader.Level == 0 && reader.XRef == place.Label && EqualNoCase(PathTag(reader.Tag), place.Type);
}

std::vector<std::string> RecordLinesAt(const TGedFile& file, const TRecordPlace& place, const TTextDecoder& text,
                                       std::size_t maxLines, const std::function<bool()>& cancelled) {
  if (place.Begin < 0 || place.End <= place.Begin || place.End > file.Size())
    throw EChangedSinceComparison(file.FileName());
  // The file's first line may carry a byte-order mark: three bytes before a
  // record that begins the file are never a line of their own.
  char mark[3] = {};
  // The comma runs ReadAt before `mark` is looked at, and the tests to its left keep it from
  // running on a file shorter than three bytes.
  const bool skipMark = place.Begin == 0 && file.Size() >= 3 &&
                        (file.ReadAt(0, mark, 3), mark[0] == '\xEF' && mark[1] == '\xBB' && mark[2] == '\xBF');
  // Fits the size to the record within limits: 300 bytes still ask for 4096, and a huge record for
  // no more than kBlockBytes.
  const auto bytes = static_cast<std::size_t>(std::clamp<std::int64_t>(place.End - place.Begin, 4096, TLineBlocks::kBlockBytes));
  TReadGed reader(file, place.Begin, place.End, bytes, skipMark);
  std::vector<std::string> lines;
  std::size_t more = 0;
  const auto add = [&](std::string line) {
    if (lines.size() < maxLines)
      lines.push_back(text.Text(line));
    else
      ++more;
  };
  std::size_t read = 0;
  try {
    // The first line must open the expected record, and a later line at level 0 means the range
    // runs into another one.
    for (bool first = true; reader.NextLine(); first = false) {
      // The range holds the one record the scan found there, whole.
      if (first ? !IsRecordStart(reader, place) : reader.Level == 0)
        throw EChangedSinceComparison(file.FileName());
      // Asks once every 256 lines. A cancelled read returns the lines gathered so far without a
      // mark, so the caller must know that it cancelled.
      if (cancelled && (++read & 255) == 0 && cancelled()) break;
      std::string line = std::to_string(reader.Level);
      if (!reader.XRef.empty()) line.append(" @").append(reader.XRef).append("@");
      line.append(" ").append(reader.Tag);
      // The reader joins continuation lines with CR: each becomes a CONT line.
      const std::string_view value = reader.Value;
      const std::size_t cr = value.find('\r');
      if (!value.empty()) line.append(" ").append(value.substr(0, cr));
      add(std::move(line));
      // At level 1 a NOTE with the value "a", CR, "b", CR, CR, "c" gives "1 NOTE a", "2 CONT b",
      // "2 CONT" and "2 CONT c".
      for (std::size_t at = cr; at != std::string_view::npos;) {
        const std::size_t next = value.find('\r', at + 1);
        const std::string_view part = value.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
        std::string cont = std::to_string(reader.Level + 1) + " CONT";
        if (!part.empty()) cont.append(" ").append(part);
        add(std::move(cont));
        at = next;
      }
    }
  } catch (const EFileChanged&) {
    throw EChangedSinceComparison(file.FileName());
  }
  if (lines.empty()) throw EChangedSinceComparison(file.FileName());
  // This line comes on top of maxLines: 12 lines with a limit of 10 return 11 entries, the last
  // being "[and 2 more lines]".
  if (more > 0) lines.push_back("[and " + std::to_string(more) + " more lines]");
  return lines;
}

}  // namespace tagmetry
