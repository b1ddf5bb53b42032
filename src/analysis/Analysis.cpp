#include "Analysis.h"

#include <algorithm>
#include <stdexcept>

#include "HugePages.h"
#include "PathKey.h"
#include "QuestionTexts.h"
#include "ReadGed.h"
#include "SortedSearch.h"

namespace tagmetry {

namespace {

// Hides the progress bar and drops the busy cursor when a run ends early.
class TRunGuard {
 public:
  explicit TRunGuard(TRunProgress& p) : FProgress(p) {}
  TRunGuard(const TRunGuard&) = delete;
  TRunGuard& operator=(const TRunGuard&) = delete;
  ~TRunGuard() {
    if (FArmed) {
      FProgress.ShowProgress(false);
      FProgress.Busy(false);
    }
  }
  void Disarm() { FArmed = false; }

 private:
  TRunProgress& FProgress;
  bool FArmed = true;
};

}  // namespace

TAnalysis::TAnalysis(TQuestions& questions, TRunProgress& progress)
    : FQuestions(questions), FProgress(progress) {}

TAnalysis::~TAnalysis() = default;

void TAnalysis::Clear() {
  FSortedStats = {};
  FStatsList = {};
  FChildArray = {};
  FByKey.Clear();
  FKeys.Clear();
  FStore.Clear();
  FTexts.Clear();
  FIdentity = {};
}

void TAnalysis::ResetRun() {
  Clear();
  FTargets.Clear();
  FLinks.Clear();
  FTargetList.clear();
  FLinkList.clear();
  FLineList.clear();
  FRecordEntry = nullptr;
  FMissingTargets = 0;
  FCharset = {};
  FText = {};
}

namespace {
// The first line of a GEDCOM file: level 0, tag HEAD.
bool IsHeader(const TReadGed& reader) {
  return reader.Level == 0 && EqualNoCase(reader.Tag, "HEAD");
}
}  // namespace

void TAnalysis::RunAnalysis(const std::string& gedPath) {
  FFileError.clear();
  FFileEmpty = false;
  FDeclined = false;

  TRunGuard guard(FProgress);
  FProgress.Busy(true);
  FProgress.Stage("Reading file");
  try {
    std::unique_ptr<TReadGed> reader;
    try {
      reader = std::make_unique<TReadGed>(gedPath);
    } catch (const EFileError& e) {
      ResetRun();
      FFileError = e.what();
      if (FQuestions.Ask(EncodingAdviceQuestion(e.what())) == TButton::Yes && OnShowAdvice)
        OnShowAdvice();
    }
    if (!reader) {
      // Refused: the advice was offered.
    } else if (!reader->NextLine()) {
      ResetRun();
      FFileEmpty = true;
    } else if (!IsHeader(*reader) &&
               FQuestions.Ask(NotGedcomQuestion(gedPath)) != TButton::Yes) {
      // Declined before anything was counted: the last run's results stay.
      FDeclined = true;
    } else {
      ResetRun();
      FGedPath = gedPath;
      LoadCharset(gedPath);
      ScanLines(*reader, true);
      reader.reset();
      FProgress.Stage("Computing Occurrences");
      ListChildPaths();
      ComputeOccurrences();
      FProgress.Stage("Checking Links");
      if (OnLinkListsReady) OnLinkListsReady(*this);
      CheckLinks();
    }
  } catch (const EFileChanged&) {
    // Nothing half-counted is kept.
    ResetRun();
    FProgress.ScanFinished(false);
    throw;
  }
  guard.Disarm();
  FProgress.Busy(false);
  FTargets.Clear();
  FLinks.Clear();
  FTargetList = {};
  FLinkList = {};
  FLineList = {};
  FProgress.Stage("Done");
}

TStats& TAnalysis::EntryFor(std::uint32_t node, std::string_view key, int level, char flag,
                            std::size_t tagLength, std::int64_t size, bool& created) {
  std::uint32_t& slot = FKeys.Slot(node, level == 0 ? 0 : (flag == 'L' ? 0 : flag == 'V' ? 1 : 2));
  created = false;
  if (slot != TKeyTable::kNone) return *FStatsList[slot];
  // New (path, flag) pair: keys are whole texts, so a key spelled alike by
  // another path (tags holding "." or ",") shares that path's entry.
  const std::uint64_t hash = HashNoCase(key);
  const std::uint32_t found = FByKey.Find(key, hash);
  if (found != TKeyIndex::kNone) {
    slot = found;
    return *FStatsList[slot];
  }
  if (FStatsList.size() >= (1u << 29)) throw std::length_error("too many distinct tag paths");
  const auto index = static_cast<std::uint32_t>(FStatsList.size());
  // The own tag is the last tag of the key, before its flag.
  const std::string_view path = FTexts.Add(key);
  const std::size_t tagEnd = path.size() - (level > 0 ? 2 : 0);
  TStats& entry = FStore.Add(path, level, path.substr(tagEnd - tagLength, tagLength), flag, size);
  entry.Index = index;
  FStatsList.push_back(&entry);
  FByKey.Insert(hash, index);
  slot = index;
  created = true;
  return entry;
}

void TAnalysis::CountLine(TStats& entry, std::int32_t level, std::int64_t size, bool created) {
  if (!created) {
    ++entry.Count;
    if (level != 0) {
      entry.TotalSize += size;
      entry.MinSize = std::min(entry.MinSize, size);
      entry.MaxSize = std::max(entry.MaxSize, size);
    }
  }
  FRecordSize += size;
  if (level == 0) FRecordEntry = &entry;
}

void TAnalysis::CloseRecord(std::int64_t size) {
  if (!FRecordEntry) return;
  TStats& e = *FRecordEntry;
  if (!e.HasRecordSize) {
    e.MinSize = e.MaxSize = e.TotalSize = size;
    e.HasRecordSize = true;
  } else {
    e.MinSize = std::min(e.MinSize, size);
    e.MaxSize = std::max(e.MaxSize, size);
    e.TotalSize += size;
  }
}

void TAnalysis::ScanFile(const std::string& gedPath) {
  FGedPath = gedPath;
  TReadGed reader(gedPath);
  LoadCharset(gedPath);
  ScanLines(reader, false);
}

void TAnalysis::LoadCharset(const std::string& gedPath) {
  FCharset = ReadFileCharset(gedPath);
  FText = TTextDecoder(FCharset.Charset);
}

void TAnalysis::ScanLines(TReadGed& reader, bool lineRead) {
  // About one accepted line per 20 bytes and one record per 500; reserving
  // spares the copies and rehashing of growth.
  const auto fileSize = static_cast<std::size_t>(reader.FileSize());
  FLineList.reserve(fileSize / 20);
  AdviseHugePages(FLineList.data(), FLineList.capacity() * sizeof(TLine));
  FTargets.Reserve(fileSize / 500);
  FLinks.Reserve(fileSize / 100, fileSize / 20);
  FProgress.ShowProgress(true);
  FProgress.Position(0);
  FRecordSize = 0;
  FRecordEntry = nullptr;
  std::int64_t counter = 0;
  std::int32_t lastLevel = 0;
  std::string lastXRef;
  bool ignoreDuplicates = false;

  // Copies: the reader reuses the memory of lines already delivered.
  std::string pathTags[kPathLevels];
  std::uint32_t pathNodes[kPathLevels];
  pathNodes[0] = FKeys.Child(TKeyTable::kRoot, std::string_view());
  std::string key;

  for (bool more = lineRead || reader.NextLine(); more; more = reader.NextLine()) {
    ++counter;
    if ((counter & 31) == 0) {
      FProgress.Position(reader.PercentDone());
      if (FProgress.Cancelled()) throw ERunCancelled();
    }
    const std::int32_t level = reader.Level;
    if (level > lastLevel + 1) {
      if (FQuestions.Ask(LevelGapQuestion(lastXRef, lastLevel, level, reader.LineNo, FText)) ==
          TButton::OK)
        continue;
      break;
    }
    lastLevel = level;

    const std::string_view value = reader.Value;
    const char flag = ValueFlag(value);
    if (flag == 'L') FLinks.Add(value.substr(1, value.size() - 2));

    const std::string_view tagCut = PathTag(reader.Tag);
    pathTags[level].assign(tagCut);
    const std::uint32_t node =
        FKeys.Child(level == 0 ? TKeyTable::kRoot : pathNodes[level - 1], tagCut);
    pathNodes[level] = node;

    if (level == 0) {
      if (FRecordEntry) CloseRecord(FRecordSize);
      FRecordSize = 0;
    }

    bool created;
    std::uint32_t slot =
        FKeys.Slot(node, level == 0 ? 0 : (flag == 'L' ? 0 : flag == 'V' ? 1 : 2));
    TStats* entry;
    if (slot != TKeyTable::kNone) {
      entry = FStatsList[slot];
      created = false;
    } else {
      BuildPathKey(key, pathTags, level, flag);
      entry = &EntryFor(node, key, level, flag, tagCut.size(),
                        static_cast<std::int64_t>(value.size()), created);
    }
    CountLine(*entry, level, static_cast<std::int64_t>(value.size()), created);
    if (entry->Index >= (1u << 29)) throw std::length_error("too many distinct tag paths");
    FLineList.push_back(TLine{entry->Index & 0x1FFFFFFFu, static_cast<std::uint32_t>(level) & 7u});

    if (level == 0 && !reader.XRef.empty()) {
      lastXRef.assign(reader.XRef);
      if (OnRecordLabel) OnRecordLabel(reader.XRef, reader.Tag);
      if (!FTargets.Insert(reader.XRef) && !ignoreDuplicates) {
        if (FQuestions.Ask(DuplicateLabelQuestion(reader.XRef, reader.LineNo, FText)) ==
            TButton::Ignore)
          ignoreDuplicates = true;
      }
    }
  }

  CloseRecord(FRecordSize);
  FLinesRead = counter;
  FIdentity = reader.File().Identity();
  FProgress.ShowProgress(false);

  FTargetList = FTargets.Sorted();
  FLinkList = FLinks.SortedDistinct();
  FLinks.Clear();
  // Only the scan looks entries up by key; later lookups search the sorted list.
  FByKey.Clear();
  FKeys.Clear();
  DropNullPointers();

  if (!FStatsList.empty()) FillSorted();
  FProgress.ScanFinished(!FStatsList.empty());
}

void TAnalysis::FillSorted() {
  FSortedStats = FStatsList;
  std::sort(FSortedStats.begin(), FSortedStats.end(),
            [](const TStats* a, const TStats* b) { return PathCompare(a->Path, b->Path) < 0; });
}

TStats* TAnalysis::FindEntry(std::string_view path) const {
  const std::ptrdiff_t at = FindSorted(path);
  return at < 0 ? nullptr : FSortedStats[static_cast<std::size_t>(at)];
}

std::ptrdiff_t TAnalysis::FindSorted(std::string_view path) const {
  return tagmetry::FindSorted(FSortedStats, path);
}

}  // namespace tagmetry
