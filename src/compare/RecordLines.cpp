#include "RecordLines.h"

#include "ByteText.h"
#include "ReadGed.h"

namespace tagmetry {

std::vector<std::string> RecordLines(const std::string& path, std::string_view label, const TTextDecoder& text,
                                     std::size_t maxLines) {
  std::vector<std::string> lines;
  if (label.empty()) return lines;
  TReadGed reader(path);
  bool inRecord = false;
  std::size_t more = 0;
  const auto add = [&](std::string line) {
    if (lines.size() < maxLines)
      lines.push_back(text.Text(line));
    else
      ++more;
  };
  while (reader.NextLine()) {
    if (reader.Level == 0) {
      if (inRecord) break;
      inRecord = EqualNoCase(reader.XRef, label);
    }
    if (!inRecord) continue;
    std::string line = std::to_string(reader.Level);
    if (!reader.XRef.empty()) line.append(" @").append(reader.XRef).append("@");
    line.append(" ").append(reader.Tag);
    // The reader joins continuation lines with CR: each becomes a CONT line.
    const std::string_view value = reader.Value;
    const std::size_t first = value.find('\r');
    if (!value.empty()) line.append(" ").append(value.substr(0, first));
    add(std::move(line));
    for (std::size_t at = first; at != std::string_view::npos;) {
      const std::size_t next = value.find('\r', at + 1);
      const std::string_view part = value.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
      std::string cont = std::to_string(reader.Level + 1) + " CONT";
      if (!part.empty()) cont.append(" ").append(part);
      add(std::move(cont));
      at = next;
    }
  }
  if (more > 0) lines.push_back("[and " + std::to_string(more) + " more lines]");
  return lines;
}

}  // namespace tagmetry
