#include "FileValues.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "Analysis.h"
#include "ByteText.h"
#include "GedFile.h"
#include "PathKey.h"
#include "ReadGed.h"
#include "ValueForms.h"

namespace tagmetry {

namespace {

constexpr std::uint32_t kSpacedApart = 0x80000000u;
constexpr std::uint32_t kNoList = 0xFFFFFFFFu;

bool IsAscii(std::string_view s) {
  const char* p = s.data();
  std::size_t n = s.size();
  std::uint64_t any = 0;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    any |= w;
  }
  for (; n > 0; ++p, --n) any |= static_cast<unsigned char>(*p);
  return (any & 0x8080808080808080ull) == 0;
}

// A 64-bit form hash made from the folded one and a 32-bit one of its own:
// texts alike when folded tell apart by the 32 bits.
std::uint64_t Widen(std::uint64_t folded, std::uint32_t own, std::uint64_t kind) {
  std::uint64_t h = (kind << 32 | own) + 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  return folded ^ h ^ (h >> 31);
}

void UpperInPlace(std::string& s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace

// The values and records of one part of a file, gathered on the thread that
// scans it; records and lines are numbered from the part's start.
class TValueGatherer : public TScanWork::TPart {
 public:
  explicit TValueGatherer(const TTextDecoder& text) : FText(text) {}

  void Line(const TReadGed& reader, const std::string* tags, const TStats& entry) override {
    Gather(reader, tags, entry.Index);
  }

  // A counted line, `list` the number of its entry's values.
  void Gather(const TReadGed& reader, const std::string* tags, std::uint32_t list) {
    const std::int32_t level = reader.Level;
    if (level == 0) {
      StartRecord(reader, tags[0]);
      return;
    }
    if (!FInRecord) return;
    if (level <= 2) {
      FUpper[level].assign(tags[level]);
      UpperInPlace(FUpper[level]);
      if (Content.Wants(FUpper, level)) {
        if (reader.ValueCut) Incomplete = true;
        if (IsAscii(reader.Value)) {
          Content.Line(FUpper, level, reader.Value);
        } else {
          const std::string decoded = FText.Text(reader.Value);
          Content.Line(FUpper, level, decoded);
        }
      }
    }
    // Links too: they are compared through the record pairing.
    const char flag = LineFlag(reader);
    if ((flag != 'V' && flag != 'L') || list == kNoList) return;
    if (reader.ValueCut) {
      Incomplete = true;
      return;
    }
    const TFormHashes h = IsAscii(reader.Value) ? HashForms(reader.Value, FScratch) : UnicodeHashes(reader.Value);
    if (list >= Lists.size()) Lists.resize(list + 1);
    if (!Lists[list]) Lists[list] = std::make_unique<TFileValues::TValues>();
    Lists[list]->Add(h.Folded, h.Exact, h.Spaced, Records - 1, reader.LineNo - FRecordLine);
  }

  // Per record: its label's end in Labels, its type and first line.
  std::string Labels;
  TGrowArray<std::uint64_t> LabelEnds;
  TGrowArray<std::uint32_t> RecordTypes;
  TGrowArray<std::int64_t> RecordLines;
  TGrowArray<std::int64_t> RecordOffsets;
  std::vector<std::string> Types;
  std::uint32_t Records = 0;
  TRecordContent Content;
  std::vector<std::unique_ptr<TFileValues::TValues>> Lists;
  bool Incomplete = false;

 private:
  void StartRecord(const TReadGed& reader, const std::string& tag) {
    FUpper[0].assign(PathTag(tag));
    UpperInPlace(FUpper[0]);
    if (Types.empty() || Types[FType] != FUpper[0]) {
      auto it = std::find(Types.begin(), Types.end(), FUpper[0]);
      FType = static_cast<std::uint32_t>(it - Types.begin());
      if (it == Types.end()) Types.push_back(FUpper[0]);
    }
    if (Records == 0xFFFFFFFFu) throw std::length_error("too many records to compare");
    ++Records;
    Labels.append(reader.XRef);
    LabelEnds.push_back(Labels.size());
    RecordTypes.push_back(FType);
    RecordLines.push_back(FRecordLine = reader.LineNo);
    RecordOffsets.push_back(reader.LineOffset);
    if (reader.ValueCut) Incomplete = true;
    if (IsAscii(reader.Value)) {
      Content.StartRecord(FUpper[0], reader.Value);
    } else {
      const std::string decoded = FText.Text(reader.Value);
      Content.StartRecord(FUpper[0], decoded);
    }
    FInRecord = true;
  }

  // Values beyond ASCII go through ICU, which is slow; they repeat (places,
  // names), so their hashes are kept by their bytes as read, up to a limit.
  TFormHashes UnicodeHashes(std::string_view raw) {
    if (auto it = FUnicode.find(raw); it != FUnicode.end()) return it->second;
    const TFormHashes h = HashForms(FText.Text(raw), FScratch);
    if (FUnicode.size() < kUnicodeKept) FUnicode.emplace(std::string(raw), h);
    return h;
  }
  struct TBytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  static constexpr std::size_t kUnicodeKept = std::size_t{1} << 16;
  std::unordered_map<std::string, TFormHashes, TBytesHash, std::equal_to<>> FUnicode;

  const TTextDecoder& FText;
  std::string FUpper[3];
  std::uint32_t FType = 0;
  std::int64_t FRecordLine = 0;
  bool FInRecord = false;
  TValueForms FScratch;
};

void TFileValues::TValues::Add(std::uint64_t folded, std::uint32_t exact, std::uint32_t spaced, std::uint32_t record,
                               std::int64_t lineInRecord) {
  if (lineInRecord < 0 || lineInRecord >= kSpacedApart) throw std::length_error("record too long to compare");
  auto line = static_cast<std::uint32_t>(lineInRecord);
  if (spaced != exact) {
    line |= kSpacedApart;
    FSpaced.emplace_back(static_cast<std::uint32_t>(FKept.size()), spaced);
  }
  FKept.push_back({static_cast<std::uint32_t>(folded), static_cast<std::uint32_t>(folded >> 32), exact, record, line});
}

void TFileValues::TValues::Append(TValues& part, std::uint32_t recordsBefore) {
  const auto before = static_cast<std::uint32_t>(FKept.size());
  if (before == 0 && recordsBefore == 0) {
    FKept = std::move(part.FKept);
    FSpaced = std::move(part.FSpaced);
    return;
  }
  for (std::size_t i = 0; i < part.FKept.size(); ++i) {
    TKept kept = part.FKept[i];
    kept.Record += recordsBefore;
    FKept.push_back(kept);
  }
  for (const auto& [value, hash] : part.FSpaced) FSpaced.emplace_back(before + value, hash);
  part = TValues();
}

std::uint64_t TFileValues::TValues::Exact(std::size_t i) const {
  const TKept& k = FKept[i];
  return Widen(k.Folded(), k.Exact, 1);
}

std::uint64_t TFileValues::TValues::Spaced(std::size_t i) const {
  const TKept& k = FKept[i];
  std::uint32_t spaced = k.Exact;
  if (k.Line & kSpacedApart) {
    const auto at = static_cast<std::uint32_t>(i);
    auto it = std::lower_bound(FSpaced.begin(), FSpaced.end(), std::make_pair(at, std::uint32_t{0}));
    if (it != FSpaced.end() && it->first == at) spaced = it->second;
  }
  return Widen(k.Folded(), spaced, 2);
}

std::int64_t TFileValues::TValues::Line(std::size_t i) const {
  const TKept& k = FKept[i];
  return (FRecordLines ? FRecordLines[k.Record] : 0) + (k.Line & ~kSpacedApart);
}

TFileValues::TValue TFileValues::TValues::operator[](std::size_t i) const {
  return {Exact(i), Spaced(i), Folded(i), Record(i), Line(i)};
}

TFileValues::TFileValues() = default;
TFileValues::~TFileValues() = default;

void TFileValues::Clear() {
  FIndex.clear();
  FValues.clear();
  FLabels.clear();
  FLabelEnds.clear();
  FRecordTypes.clear();
  FRecordLines.clear();
  FRecordOffsets.clear();
  FTypes.clear();
  FTypeIndex.clear();
  FPhysicalLines = 0;
  FIncomplete = FScanned = false;
  FContent = TRecordContent();
}

void TFileValues::Begin(const TTextDecoder& text) {
  Clear();
  FText = text;
}

std::unique_ptr<TScanWork::TPart> TFileValues::NewPart() { return std::make_unique<TValueGatherer>(FText); }

void TFileValues::Merge(TPart& part, std::int64_t linesBefore, std::int64_t lines, const std::uint32_t* runEntry) {
  Take(static_cast<TValueGatherer&>(part), linesBefore, runEntry);
  FPhysicalLines = linesBefore + lines;
  FScanned = true;
}

void TFileValues::Take(TValueGatherer& part, std::int64_t linesBefore, const std::uint32_t* listOf) {
  if (part.Incomplete) FIncomplete = true;
  const std::uint32_t recordsBefore = RecordCount();
  if (static_cast<std::uint64_t>(recordsBefore) + part.Records > 0xFFFFFFFFu)
    throw std::length_error("too many records to compare");
  std::vector<std::uint32_t> typeOf(part.Types.size());
  for (std::size_t t = 0; t < part.Types.size(); ++t) {
    auto it = FTypeIndex.find(part.Types[t]);
    if (it == FTypeIndex.end()) {
      it = FTypeIndex.emplace(part.Types[t], static_cast<std::uint32_t>(FTypes.size())).first;
      FTypes.push_back(part.Types[t]);
    }
    typeOf[t] = it->second;
  }
  const std::uint64_t labelsBefore = FLabels.size();
  if (recordsBefore == 0 && linesBefore == 0) {
    // The first part: taken over as it is.
    FLabels = std::move(part.Labels);
    FLabelEnds = std::move(part.LabelEnds);
    FRecordLines = std::move(part.RecordLines);
    FRecordOffsets = std::move(part.RecordOffsets);
    for (std::uint32_t r = 0; r < part.Records; ++r) FRecordTypes.push_back(typeOf[part.RecordTypes[r]]);
  } else {
    for (std::uint32_t r = 0; r < part.Records; ++r) {
      FLabelEnds.push_back(labelsBefore + part.LabelEnds[r]);
      FRecordTypes.push_back(typeOf[part.RecordTypes[r]]);
      FRecordLines.push_back(linesBefore + part.RecordLines[r]);
      FRecordOffsets.push_back(part.RecordOffsets[r]);
    }
    FLabels += part.Labels;
  }
  FContent.Append(part.Content);
  for (std::size_t i = 0; i < part.Lists.size(); ++i) {
    if (!part.Lists[i]) continue;
    const std::uint32_t list = listOf ? listOf[i] : static_cast<std::uint32_t>(i);
    if (list >= FValues.size()) FValues.resize(list + 1);
    if (!FValues[list]) FValues[list] = std::make_unique<TValues>();
    FValues[list]->Append(*part.Lists[i], recordsBefore);
    part.Lists[i].reset();
  }
}

void TFileValues::SetRecordLines() {
  FLabelEnds.shrink_to_fit();
  FRecordTypes.shrink_to_fit();
  FRecordLines.shrink_to_fit();
  FRecordOffsets.shrink_to_fit();
  for (auto& values : FValues) {
    if (!values) continue;
    values->FKept.shrink_to_fit();
    values->FRecordLines = FRecordLines.size() ? &FRecordLines[0] : nullptr;
  }
}

bool TFileValues::FinishScan(const std::string& path, const TAnalysis& analysis, const std::atomic<bool>& cancel) {
  // A file of no lines is not scanned at all, yet may have blank lines.
  if (FIncomplete || !FScanned) return Read(path, analysis.Text(), cancel);
  FPath = path;
  const std::vector<TStats*> entries = analysis.StatsList();
  for (std::uint32_t i = 0; i < FValues.size(); ++i)
    if (FValues[i] && i < entries.size()) FIndex.emplace(UpperAscii(entries[i]->Path()), i);
  SetRecordLines();
  return true;
}

bool TFileValues::Read(const std::string& path, const TTextDecoder& text, const std::atomic<bool>& cancel,
                       std::atomic<int>* percent) {
  Begin(text);
  FPath = path;
  TReadGed reader(path);
  TValueGatherer gatherer(FText);
  std::string tags[kPathLevels];
  std::string key;
  std::unordered_map<std::string, std::uint32_t> lists;
  std::int32_t lastLevel = 0;
  std::int64_t counter = 0;
  while (reader.NextLine()) {
    if ((++counter & 4095) == 0) {
      if (cancel.load(std::memory_order_relaxed)) return false;
      if (percent) percent->store(reader.PercentDone(), std::memory_order_relaxed);
    }
    const std::int32_t level = reader.Level;
    if (level > lastLevel + 1) continue;
    lastLevel = level;
    std::string& tag = tags[level];
    tag.assign(PathTag(reader.Tag));
    UpperInPlace(tag);
    std::uint32_t list = kNoList;
    const char flag = level > 0 ? ValueFlag(reader.Value) : 'N';
    if (flag == 'V' || flag == 'L') {
      BuildPathKey(key, tags, level, flag);
      list = lists.emplace(key, static_cast<std::uint32_t>(lists.size())).first->second;
    }
    gatherer.Gather(reader, tags, list);
  }
  Take(gatherer, 0, nullptr);
  FIncomplete = false;
  FPhysicalLines = reader.PhysicalLinesRead();
  for (auto& [k, list] : lists)
    if (list < FValues.size() && FValues[list]) FIndex.emplace(k, list);
  SetRecordLines();
  return true;
}

const TFileValues::TValues* TFileValues::Find(std::string_view key) const {
  auto it = FIndex.find(UpperAscii(key));
  return it == FIndex.end() ? nullptr : FValues[it->second].get();
}

std::string_view TFileValues::RecordLabel(std::uint32_t record) const {
  if (record >= FLabelEnds.size()) return {};
  const std::size_t begin = record == 0 ? 0 : FLabelEnds[record - 1];
  return std::string_view(FLabels).substr(begin, FLabelEnds[record] - begin);
}

std::string_view TFileValues::RecordType(std::uint32_t record) const {
  if (record >= FRecordTypes.size()) return {};
  return FTypes[FRecordTypes[record]];
}

std::unordered_map<std::int64_t, std::string> TFileValues::Texts(std::vector<std::int64_t> lines) const {
  std::unordered_map<std::int64_t, std::string> texts;
  if (lines.empty()) return texts;
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  TValueForms forms;
  std::size_t next = 0;
  // Reads on until the wanted lines up to `last` are passed; `first` is the
  // physical line the reader's first line stands at.
  const auto readTo = [&](TReadGed& reader, std::int64_t first, std::int64_t last) {
    while (next < lines.size() && lines[next] <= last && reader.NextLine()) {
      const std::int64_t line = first + reader.LineNo - 1;
      while (next < lines.size() && lines[next] < line) ++next;
      if (next < lines.size() && lines[next] == line) {
        MakeValueForms(FText.Text(reader.Value), forms);
        texts.emplace(line, forms.Exact);
        ++next;
      }
    }
  };
  const std::size_t records = FRecordLines.size();
  if (records == 0 || FRecordOffsets.size() != records) {
    TReadGed reader(FPath);
    readTo(reader, 1, lines.back());
    return texts;
  }
  // Only the records that hold a wanted line are read, each on its own.
  const TGedFile file(FPath);
  while (next < lines.size()) {
    const std::int64_t* begin = &FRecordLines[0];
    const std::size_t r = static_cast<std::size_t>(std::upper_bound(begin, begin + records, lines[next]) - begin);
    if (r == 0) {  // before the first record: holds no value
      ++next;
      continue;
    }
    const std::size_t record = r - 1;
    const std::int64_t last = record + 1 < records ? FRecordLines[record + 1] - 1 : lines.back();
    const std::int64_t from = FRecordOffsets[record];
    const std::int64_t to = record + 1 < records ? FRecordOffsets[record + 1] : file.Size();
    if (from == 0) {
      // The file's first line may carry a byte-order mark, which the
      // whole-file reader knows to drop.
      TReadGed reader(FPath);
      readTo(reader, 1, last);
    } else {
      const auto bytes = static_cast<std::size_t>(std::clamp<std::int64_t>(to - from, 4096, TLineBlocks::kBlockBytes));
      TReadGed reader(file, from, to, bytes);
      readTo(reader, FRecordLines[record], last);
    }
    while (next < lines.size() && lines[next] <= last) ++next;
  }
  return texts;
}

}  // namespace tagmetry
