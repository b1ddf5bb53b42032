#include "FileValues.h"

#include <algorithm>

#include "ByteText.h"
#include "PathKey.h"
#include "ReadGed.h"
#include "ValueForms.h"

namespace tagmetry {

namespace {

bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool TFileValues::Read(const std::string& path, const TTextDecoder& text, const std::atomic<bool>& cancel,
                       std::atomic<int>* percent) {
  FPath = path;
  FText = text;
  TReadGed reader(path);
  std::string tags[kPathLevels];
  std::string key;
  TValueForms forms;
  std::unordered_map<std::string, std::uint32_t> typeIndex;
  std::int32_t lastLevel = 0;
  std::uint32_t record = 0;
  bool inRecord = false;
  std::int64_t counter = 0;
  while (reader.NextLine()) {
    if ((++counter & 4095) == 0) {
      if (cancel.load(std::memory_order_relaxed)) return false;
      if (percent) percent->store(reader.PercentDone(), std::memory_order_relaxed);
    }
    const std::int32_t level = reader.Level;
    if (level > lastLevel + 1) continue;
    lastLevel = level;
    // Upper-cased in place: the strings keep their memory from line to line.
    std::string& tag = tags[level];
    tag.assign(PathTag(reader.Tag));
    for (char& c : tag)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (level == 0) {
      const std::string& type = tags[0];
      auto it = typeIndex.find(type);
      if (it == typeIndex.end()) {
        it = typeIndex.emplace(type, static_cast<std::uint32_t>(FTypes.size())).first;
        FTypes.push_back(type);
      }
      record = static_cast<std::uint32_t>(FRecords.size());
      FRecords.push_back({FLabels.size(), static_cast<std::uint32_t>(reader.XRef.size()), it->second});
      FLabels.append(reader.XRef);
      FContent.StartRecord(type, IsAscii(reader.Value) ? reader.Value : std::string_view(FText.Text(reader.Value)));
      inRecord = true;
      continue;
    }
    if (!inRecord) continue;
    if (level <= 2) {
      if (IsAscii(reader.Value)) {
        FContent.Line(tags, level, reader.Value);
      } else {
        const std::string decoded = FText.Text(reader.Value);
        FContent.Line(tags, level, decoded);
      }
    }
    // Links too: they are compared through the record pairing.
    const char flag = ValueFlag(reader.Value);
    if (flag != 'V' && flag != 'L') continue;
    BuildPathKey(key, tags, level, flag);
    auto it = FIndex.find(key);
    if (it == FIndex.end()) {
      it = FIndex.emplace(key, static_cast<std::uint32_t>(FValues.size())).first;
      FValues.emplace_back();
    }
    const TValueHashes h =
        IsAscii(reader.Value) ? HashValueForms(reader.Value, forms) : HashValueForms(FText.Text(reader.Value), forms);
    FValues[it->second].push_back({h.Exact, h.Spaced, h.Folded, record, reader.LineNo});
  }
  FContent.Finish();
  FPhysicalLines = reader.PhysicalLinesRead();
  return true;
}

const std::vector<TFileValues::TValue>* TFileValues::Find(std::string_view key) const {
  auto it = FIndex.find(UpperAscii(key));
  return it == FIndex.end() ? nullptr : &FValues[it->second];
}

std::string_view TFileValues::RecordLabel(std::uint32_t record) const {
  if (record >= FRecords.size()) return {};
  return std::string_view(FLabels).substr(FRecords[record].Label, FRecords[record].LabelLength);
}

std::string_view TFileValues::RecordType(std::uint32_t record) const {
  if (record >= FRecords.size()) return {};
  return FTypes[FRecords[record].Type];
}

std::unordered_map<std::int64_t, std::string> TFileValues::Texts(std::vector<std::int64_t> lines) const {
  std::unordered_map<std::int64_t, std::string> texts;
  if (lines.empty()) return texts;
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  TReadGed reader(FPath);
  TValueForms forms;
  std::size_t next = 0;
  while (next < lines.size() && reader.NextLine()) {
    while (next < lines.size() && lines[next] < reader.LineNo) ++next;
    if (next < lines.size() && lines[next] == reader.LineNo) {
      MakeValueForms(FText.Text(reader.Value), forms);
      texts.emplace(reader.LineNo, forms.Exact);
      ++next;
    }
  }
  return texts;
}

}  // namespace tagmetry
