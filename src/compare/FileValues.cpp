/*
 * Keeps, for one file, hashes of its values and the type, label and position of its records, so
 * that files can be compared without holding their texts. The lines pass through a TValueGatherer,
 * either one per part during the analysis scan (Begin, NewPart, Merge, FinishScan) or a single one
 * in Read; Take joins what was gathered into the file's own arrays. A value is known by its list,
 * one per entry, and its index there, and each value remembers its record. When a text is to be
 * shown, EachText goes back to the file and finds the value by record, entry and ordinal.
 */
#include "FileValues.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "Analysis.h"
#include "ByteText.h"
#include "GedFile.h"
#include "LineKeys.h"
#include "PathKey.h"
#include "ReadGed.h"
#include "ValueForms.h"

namespace tagmetry {

namespace {

// Passed for a line whose entry has no list of values; such a line still counts in the record's
// content.
constexpr std::uint32_t kNoList = 0xFFFFFFFFu;

// Joins all bytes with OR and tests the high bits once at the end. The last bytes, fewer than
// eight, land in the lowest byte, which the mask covers too. An empty text counts as ASCII.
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
  // The kind sits above the 32 bits of `own`, so an exact hash (1) and a spaced hash (2) made from
  // the same numbers still differ.
  std::uint64_t h = (kind << 32 | own) + 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  return folded ^ h ^ (h >> 31);
}

// When set, a value's hashes depend on its length only, so different values of equal length
// collide.
std::atomic<bool> gWeakValueHashes{false};

}  // namespace

void WeakValueHashesForTests(bool on) { gWeakValueHashes.store(on); }

// The values and records of one part of a file, gathered on the thread that
// scans it; records and lines are numbered from the part's start.
class TValueGatherer : public TScanWork::TPart {
 public:
  explicit TValueGatherer(const TTextDecoder& text) : FText(text) {}

  void Line(const TReadGed& reader, const std::string* tags, const TStats& entry) override {
    // During a scan the list number is the entry's index within this part; Merge gets the table
    // that turns it into the file's number.
    Gather(reader, tags, entry.Index);
  }

  // A counted line, `list` the number of its entry's values.
  void Gather(const TReadGed& reader, const std::string* tags, std::uint32_t list) {
    const std::int32_t level = reader.Level;
    if (level == 0) {
      StartRecord(reader, tags[0]);
      return;
    }
    // Lines before the first record belong to none, and `Records - 1` below would wrap around.
    if (!FInRecord) return;
    if (level <= 2) {
      FUpper[level].assign(tags[level]);
      UpperInPlace(FUpper[level]);
      if (Content.Wants(FUpper, level)) {
        // A cut value can't be judged by its content. The mark makes FinishScan drop what the scan
        // gathered and read the file again.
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
    if (flag == 'L' && !reader.ValueCut) Content.Link(tags, level, reader.Value);
    // These lines get no entry in a list but still count towards the record's content, a value by
    // its size in place of its hash.
    if ((flag != 'V' && flag != 'L') || list == kNoList || reader.ValueCut) {
      Content.Whole(level, tags[level], flag == 'V' ? static_cast<std::uint64_t>(reader.ValueSize) : 0);
      if (reader.ValueCut && (flag == 'V' || flag == 'L') && list != kNoList) Incomplete = true;
      return;
    }
    TFormHashes h = IsAscii(reader.Value) ? HashForms(reader.Value, FScratch) : UnicodeHashes(reader.Value);
    if (gWeakValueHashes.load(std::memory_order_relaxed)) h = {reader.Value.size(), 0, 1};
    // A link counts as 0 here, so records that differ only in the labels they point to keep equal
    // content at this point.
    Content.Whole(level, tags[level], flag == 'V' ? h.Folded : 0);
    // Lists are made when their first value comes; entries without values keep a null pointer,
    // which Take passes over.
    if (list >= Lists.size()) Lists.resize(list + 1);
    if (!Lists[list]) Lists[list] = std::make_unique<TFileValues::TValues>();
    Lists[list]->Add(h.Folded, h.Exact, h.Spaced, Records - 1);
  }

  // Per record: its label's end in Labels, its type and where it starts.
  std::string Labels;
  TGrowArray<std::uint64_t> LabelEnds;
  TGrowArray<std::uint32_t> RecordTypes;
  TGrowArray<std::int64_t> RecordOffsets;
  TGrowArray<std::uint64_t> RecordTexts;
  std::vector<std::string> Types;
  std::uint32_t Records = 0;
  TRecordContent Content;
  std::vector<std::unique_ptr<TFileValues::TValues>> Lists;
  bool Incomplete = false;

 private:
  void StartRecord(const TReadGed& reader, const std::string& tag) {
    FUpper[0].assign(PathTag(tag));
    UpperInPlace(FUpper[0]);
    // A record of the same type as the one before needs no search. Otherwise the types are
    // searched in turn, and a new one gets the next number.
    if (Types.empty() || Types[FType] != FUpper[0]) {
      auto it = std::find(Types.begin(), Types.end(), FUpper[0]);
      FType = static_cast<std::uint32_t>(it - Types.begin());
      if (it == Types.end()) Types.push_back(FUpper[0]);
    }
    if (Records == 0xFFFFFFFFu) throw std::length_error("too many records to compare");
    ++Records;
    Labels.append(reader.XRef);
    // A record without a label repeats the previous end, which makes its label empty.
    LabelEnds.push_back(Labels.size());
    RecordTypes.push_back(FType);
    RecordOffsets.push_back(reader.LineOffset);
    if (reader.ValueCut) Incomplete = true;
    // A note record's text: where an inline note may have gone.
    std::uint64_t text = 0;
    if (!reader.Value.empty() && !reader.ValueCut && LineFlag(reader) == 'V')
      text = IsAscii(reader.Value) ? HashForms(reader.Value, FScratch).Folded : UnicodeHashes(reader.Value).Folded;
    RecordTexts.push_back(text);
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
    // Once 65536 values are kept, further ones are still hashed, only not remembered.
    if (FUnicode.size() < kUnicodeKept) FUnicode.emplace(std::string(raw), h);
    return h;
  }
  // Being transparent, it lets the map be searched with a string_view, without building a string
  // for each lookup.
  struct TBytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  static constexpr std::size_t kUnicodeKept = std::size_t{1} << 16;
  std::unordered_map<std::string, TFormHashes, TBytesHash, std::equal_to<>> FUnicode;

  // A reference to the decoder of the TFileValues that made the part, so that object must outlive
  // the part and keep its decoder meanwhile.
  const TTextDecoder& FText;
  std::string FUpper[3];
  std::uint32_t FType = 0;
  bool FInRecord = false;
  TValueForms FScratch;
};

void TFileValues::TValues::Add(std::uint64_t folded, std::uint32_t exact, std::uint32_t spaced, std::uint32_t record) {
  const std::size_t i = FRecords.size();
  // An index must fit in 32 bits, since a place packs the list and the index into one 64-bit
  // number (see EachText).
  if (i >= 0xFFFFFFFFu) throw std::length_error("too many values to compare");
  const auto low = static_cast<std::uint16_t>(spaced);
  // Compared before the shortening: only the low 16 bits of the spaced hash are stored, and a
  // difference in the upper bits would otherwise go unnoticed.
  if (spaced != exact) FAnySpacing = true;
  FSpaced.push_back(low);
  FKept.push_back({static_cast<std::uint32_t>(folded), static_cast<std::uint32_t>(folded >> 32), exact});
  FRecords.push_back(record);
}

void TFileValues::TValues::Append(TValues& part, std::uint32_t recordsBefore) {
  // With nothing here and no records before, the part's record numbers already hold and its arrays
  // are moved. Otherwise each number is shifted: record 3 of a part with 100 records before it
  // becomes 103.
  if (FRecords.size() == 0 && recordsBefore == 0) {
    FKept = std::move(part.FKept);
    FRecords = std::move(part.FRecords);
    FSpaced = std::move(part.FSpaced);
    FAnySpacing = part.FAnySpacing;
    return;
  }
  if (FRecords.size() + part.FRecords.size() >= 0xFFFFFFFFu) throw std::length_error("too many values to compare");
  // The part's values are let go a block at a time as they are copied, so
  // merging parts holds no second copy of them.
  for (std::size_t i = 0; i < part.FRecords.size(); ++i) {
    if (i % TBlockArray<TKept>::kBlock == 0) {
      part.FKept.ReleaseBefore(i);
      part.FRecords.ReleaseBefore(i);
      part.FSpaced.ReleaseBefore(i);
    }
    FSpaced.push_back(part.FSpaced[i]);
    FKept.push_back(part.FKept[i]);
    FRecords.push_back(part.FRecords[i] + recordsBefore);
  }
  if (part.FAnySpacing) FAnySpacing = true;
  part = TValues();
}

std::uint64_t TFileValues::TValues::Exact(std::size_t i) const {
  const TKept& k = FKept[i];
  return Widen(k.Folded(), k.Exact, 1);
}

std::uint64_t TFileValues::TValues::Spaced(std::size_t i) const {
  return Widen(FKept[i].Folded(), FSpaced[i], 2);
}

// How many values of the same entry precede this one in its record. Values are added in file
// order, so those of a record stand together: with records 4, 4, 7, 7, 7 the value at index 4 has
// ordinal 2.
std::uint32_t TFileValues::TValues::Ordinal(std::size_t i) const {
  const std::uint32_t record = Record(i);
  std::size_t first = i;
  while (first > 0 && Record(first - 1) == record) --first;
  return static_cast<std::uint32_t>(i - first);
}

TFileValues::TValue TFileValues::TValues::operator[](std::size_t i) const {
  return {Exact(i), Spaced(i), Folded(i), Record(i)};
}

TFileValues::TFileValues() = default;
TFileValues::~TFileValues() = default;

void TFileValues::Clear() {
  FIndex.clear();
  FValues.clear();
  FLabels.clear();
  FLabelEnds.clear();
  FRecordTypes.clear();
  FRecordOffsets.clear();
  FRecordTexts.clear();
  FTypes.clear();
  FTypeIndex.clear();
  FPhysicalLines = 0;
  FIncomplete = FScanned = false;
  FContent = TRecordContent();
}

// Has to come before NewPart, because the parts refer to FText.
void TFileValues::Begin(const TTextDecoder& text) {
  Clear();
  FText = text;
}

std::unique_ptr<TScanWork::TPart> TFileValues::NewPart() { return std::make_unique<TValueGatherer>(FText); }

// Parts must be merged in file order, as record numbers and label ends are shifted by what is
// already here. The last part merged sets the number of physical lines. The cast requires a part
// made by NewPart.
void TFileValues::Merge(TPart& part, std::int64_t linesBefore, std::int64_t lines, const std::uint32_t* runEntry) {
  Take(static_cast<TValueGatherer&>(part), linesBefore, runEntry);
  FPhysicalLines = linesBefore + lines;
  FScanned = true;
}

// `listOf` maps the part's list numbers to the file's; when null, as from Read, the numbers stay
// as they are.
void TFileValues::Take(TValueGatherer& part, std::int64_t linesBefore, const std::uint32_t* listOf) {
  if (part.Incomplete) FIncomplete = true;
  const std::uint32_t recordsBefore = RecordCount();
  if (static_cast<std::uint64_t>(recordsBefore) + part.Records > 0xFFFFFFFFu)
    throw std::length_error("too many records to compare");
  // The part's type numbers translated to the file's. If the file knows INDI as 0 and the part has
  // FAM, INDI, then FAM is added as 1 and the table is {1, 0}.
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
    FRecordOffsets = std::move(part.RecordOffsets);
    FRecordTexts = std::move(part.RecordTexts);
    for (std::uint32_t r = 0; r < part.Records; ++r) FRecordTypes.push_back(typeOf[part.RecordTypes[r]]);
  } else {
    for (std::uint32_t r = 0; r < part.Records; ++r) {
      // Label ends count from the start of all labels, so a part's end 4 with 10 bytes before it
      // becomes 14. Record offsets are already positions in the file and go over unchanged.
      FLabelEnds.push_back(labelsBefore + part.LabelEnds[r]);
      FRecordTypes.push_back(typeOf[part.RecordTypes[r]]);
      FRecordOffsets.push_back(part.RecordOffsets[r]);
      FRecordTexts.push_back(part.RecordTexts[r]);
    }
    FLabels += part.Labels;
  }
  FContent.Append(part.Content);
  for (std::size_t i = 0; i < part.Lists.size(); ++i) {
    if (!part.Lists[i]) continue;
    const std::uint32_t list = listOf ? listOf[i] : static_cast<std::uint32_t>(i);
    if (list >= FValues.size()) FValues.resize(list + 1);
    if (!FValues[list]) {
      FValues[list] = std::make_unique<TValues>();
      // The list's number within the file, the upper half of a value's place.
      FValues[list]->FId = list;
    }
    FValues[list]->Append(*part.Lists[i], recordsBefore);
    part.Lists[i].reset();
  }
}

void TFileValues::Finish() {
  FLabels.shrink_to_fit();
  FContent.Shrink();
  FLabelEnds.shrink_to_fit();
  FRecordTypes.shrink_to_fit();
  FRecordOffsets.shrink_to_fit();
  FRecordTexts.shrink_to_fit();
  for (auto& values : FValues)
    if (values) {
      values->FKept.shrink_to_fit();
      values->FRecords.shrink_to_fit();
      values->FSpaced.shrink_to_fit();
    }
}

// Completes a scan after the last Merge, or reads the whole file anew when the scan was missing or
// met a cut value. Returns false only when that reading was cancelled.
bool TFileValues::FinishScan(const std::string& path, const TAnalysis& analysis, const std::atomic<bool>& cancel) {
  // A file of no lines is not scanned at all, yet may have blank lines.
  if (FIncomplete || !FScanned) return Read(path, analysis.Text(), cancel);
  FPath = path;
  FIdentity = analysis.FileIdentity();
  const std::vector<TStats*> entries = analysis.StatsList();
  // After the scan a list's number is its entry's index in the statistics list, which supplies the
  // key. Keys are upper-cased because Find looks them up that way.
  for (std::uint32_t i = 0; i < FValues.size(); ++i)
    if (FValues[i] && i < entries.size()) FIndex.emplace(UpperAscii(entries[i]->Path()), i);
  Finish();
  return true;
}

// Reads the file in one go on the calling thread. Cancelled, it returns false before Take, so no
// values or records are left behind.
bool TFileValues::Read(const std::string& path, const TTextDecoder& text, const std::atomic<bool>& cancel,
                       std::atomic<int>* percent) {
  Begin(text);
  FPath = path;
  TReadGed reader(path);
  FIdentity = reader.File().Identity();
  TValueGatherer gatherer(FText);
  TLineKeys keys;
  std::unordered_map<std::string, std::uint32_t> lists;
  std::int64_t counter = 0;
  while (reader.NextLine()) {
    // Looks at the cancel flag and reports progress once every 4096 lines, which keeps both out of
    // the cost of a line.
    if ((++counter & 4095) == 0) {
      if (cancel.load(std::memory_order_relaxed)) return false;
      if (percent) percent->store(reader.PercentDone(), std::memory_order_relaxed);
    }
    if (!keys.Next(reader)) continue;
    // A new key gets the next number, the first one 0. Lists are numbered by first appearance
    // here, unlike after a scan, so a place holds only for the object that gave it.
    const std::uint32_t list =
        keys.HasValue ? lists.emplace(keys.Key, static_cast<std::uint32_t>(lists.size())).first->second : kNoList;
    gatherer.Gather(reader, keys.Tags, list);
  }
  Take(gatherer, 0, nullptr);
  FIncomplete = false;
  FPhysicalLines = reader.PhysicalLinesRead();
  for (auto& [k, list] : lists)
    if (list < FValues.size() && FValues[list]) FIndex.emplace(k, list);
  Finish();
  return true;
}

// FRecords stays: EachText needs the record and ordinal of a value, but none of its hashes.
void TFileValues::ReleaseHashes() {
  for (auto& values : FValues)
    if (values) {
      values->FKept = {};
      values->FSpaced = {};
    }
}

const TFileValues::TValues* TFileValues::Find(std::string_view key) const {
  auto it = FIndex.find(UpperAscii(key));
  return it == FIndex.end() ? nullptr : FValues[it->second].get();
}

// The view points into FLabels and holds only while that stays unchanged. With ends 4, 4, 9 record
// 1 has no label and record 2 has bytes 4 to 8.
std::string_view TFileValues::RecordLabel(std::uint32_t record) const {
  if (record >= FLabelEnds.size()) return {};
  const std::size_t begin = record == 0 ? 0 : FLabelEnds[record - 1];
  return std::string_view(FLabels).substr(begin, FLabelEnds[record] - begin);
}

std::string_view TFileValues::RecordType(std::uint32_t record) const {
  if (record >= FRecordTypes.size()) return {};
  return FTypes[FRecordTypes[record]];
}

TRecordPlace TFileValues::Place(std::uint32_t record) const {
  if (record >= FRecordOffsets.size()) return {};
  // A record ends where the next one begins, the last one at the file's size.
  const std::int64_t end = record + 1 < FRecordOffsets.size() ? FRecordOffsets[record + 1] : FIdentity.Size;
  return {FRecordOffsets[record], end, std::string(RecordLabel(record)), std::string(RecordType(record))};
}

// Places for which no text was found are missing from the map; a place given twice appears once.
std::unordered_map<std::int64_t, std::string> TFileValues::Texts(std::vector<std::int64_t> places,
                                                                 bool markPlusDrops) const {
  std::unordered_map<std::int64_t, std::string> texts;
  EachText(places, markPlusDrops, [&](std::size_t k, const std::string& text) { texts.emplace(places[k], text); });
  return texts;
}

// Calls `each` with a place's index in `places` and its text, in file order and not in the order
// of `places`. The wanted values are sorted by record, nearby records are joined into spans, and
// each span is read by one reader that counts the values of each entry until the wanted ordinals
// come up.
void TFileValues::EachText(const std::vector<std::int64_t>& places, bool markPlusDrops,
                           const std::function<void(std::size_t, const std::string&)>& each) const {
  // Each place as its record and the how-manieth value of its entry there.
  struct TWant {
    std::uint32_t Record, List, Ordinal;
    std::size_t Index;  // in `places`
    auto Order() const { return std::tie(Record, List, Ordinal, Index); }
  };
  std::vector<TWant> wants;
  for (std::size_t k = 0; k < places.size(); ++k) {
    const std::int64_t place = places[k];
    // A place is the list times 2^32 plus the index plus 1, so 0 can mean no place. List 2 and
    // index 5 give 8589934598. Places outside the lists are passed over.
    const auto list = static_cast<std::uint64_t>(place - 1) >> 32;
    const auto i = static_cast<std::size_t>((place - 1) & 0xFFFFFFFF);
    if (place <= 0 || list >= FValues.size() || !FValues[list] || i >= FValues[list]->size()) continue;
    const TValues& values = *FValues[list];
    wants.push_back({values.Record(i), static_cast<std::uint32_t>(list), values.Ordinal(i), k});
  }
  // By record, and in a record by entry and place there, for a search per line.
  std::sort(wants.begin(), wants.end(), [](const TWant& x, const TWant& y) { return x.Order() < y.Order(); });
  if (wants.empty()) return;
  const std::unique_ptr<TGedFile> opened = OpenCompared(FPath, FIdentity);
  const TGedFile& file = *opened;
  TValueForms forms;
  std::unordered_map<std::uint32_t, std::uint32_t> seen;  // values per list so far in the record
  const auto beginOf = [&](std::uint32_t record) { return FRecordOffsets[record]; };
  const auto endOf = [&](std::uint32_t record) {
    return record + 1 < FRecordOffsets.size() ? FRecordOffsets[record + 1] : FIdentity.Size;
  };
  // Records near each other are read by one reader, the few records between
  // them passed over: many records of a file are read in one pass, not one
  // opening each.
  constexpr std::int64_t kPassedOver = std::int64_t{1} << 14;
  for (std::size_t w = 0; w < wants.size();) {
    std::size_t last = w, spanEnd = w;  // the span's last record's first place, and its end
    while (spanEnd < wants.size()) {
      const std::uint32_t record = wants[spanEnd].Record;
      // Measured from the end of the last wanted record to the start of the next: a gap of 10000
      // bytes stays in the span, one of 20000 starts a new reader.
      if (spanEnd > w && beginOf(record) - endOf(wants[last].Record) > kPassedOver) break;
      last = spanEnd;
      while (spanEnd < wants.size() && wants[spanEnd].Record == record) ++spanEnd;
    }
    const std::int64_t from = beginOf(wants[w].Record);
    const std::int64_t to = endOf(wants[last].Record);
    // The file's first line may carry a byte-order mark, which only the
    // whole-file reader knows to drop.
    const auto bytes = static_cast<std::size_t>(std::clamp<std::int64_t>(to - from, 4096, TLineBlocks::kBlockBytes));
    std::unique_ptr<TReadGed> reader = from == 0 ? std::make_unique<TReadGed>(FPath)
                                                 : std::make_unique<TReadGed>(file, from, to, bytes);
    // The line that ends one record may start the next one wanted; without this flag the search
    // below would read past it.
    bool pending = false;  // the reader stands on a line not yet looked at
    for (std::size_t g = w; g < spanEnd;) {
      const std::uint32_t record = wants[g].Record;
      std::size_t end = g;
      while (end < spanEnd && wants[end].Record == record) ++end;
      const TRecordPlace place = Place(record);
      // The record's first line: the reader's next one for the span's first
      // record, else the first record line at or past where it begins.
      bool there = false;
      while (pending || reader->NextLine()) {
        pending = false;
        if (g == w || (reader->Level == 0 && reader->LineOffset >= place.Begin)) {
          there = true;
          break;
        }
      }
      if (!there) break;
      // The first line must still be the record noted at comparison time; otherwise the counted
      // values could belong to another record.
      if (!IsRecordStart(*reader, place)) throw EChangedSinceComparison(FPath);
      const auto groupBegin = wants.begin() + static_cast<std::ptrdiff_t>(g);
      const auto groupEnd = wants.begin() + static_cast<std::ptrdiff_t>(end);
      TLineKeys keys;
      // Feeds the record line to the keys, since the paths of the lines below build on it.
      keys.Next(*reader);
      seen.clear();
      std::size_t found = 0;
      while (found < end - g && reader->NextLine()) {
        if (reader->Level == 0) {
          pending = true;
          break;
        }
        if (!keys.Next(*reader) || !keys.HasValue) continue;
        const auto it = FIndex.find(keys.Key);
        if (it == FIndex.end()) continue;
        // Counts the entry's values in this record, wanted or not, so the number matches what
        // Ordinal returns.
        const std::pair<std::uint32_t, std::uint32_t> here(it->second, seen[it->second]++);
        const auto at = [](const TWant& x) { return std::make_pair(x.List, x.Ordinal); };
        auto k = std::lower_bound(groupBegin, groupEnd, here, [&](const TWant& x, const auto& v) { return at(x) < v; });
        if (k == groupEnd || at(*k) != here) continue;
        const auto& drops = reader->PlusDrops();
        if (markPlusDrops && !drops.empty())
          MakeValueForms(MarkPlusDrops(FText.Text(WithPlusDrops(reader->Value, drops, reader->ValueCut))), forms);
        else
          MakeValueForms(FText.Text(reader->Value), forms);
        // The same place may be asked for more than once; each request gets its own call and
        // counts towards `found`, which ends the reading of the record once all are served.
        for (; k != groupEnd && at(*k) == here; ++k) {
          each(k->Index, forms.Exact);
          ++found;
        }
      }
      g = end;
    }
    w = spanEnd;
  }
}

}  // namespace tagmetry
