/*
 * Runs the analysis of one GEDCOM file in two steps. Scan opens and checks the file, counts its
 * lines, sorts the entries and settles the counts, noting what it met in FFindings; Resolve then
 * puts the questions and frees the work lists. RunAnalysis does both in a row, while a run made
 * without a TQuestions calls Scan and hands one to Resolve. Entries live in FEntries.Store;
 * FSortedStats points at them in path order, which lookups by path rely on.
 */
#include "Analysis.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "PathKey.h"
#include "ReadGed.h"
#include "RunGuard.h"
#include "SliceSort.h"
#include "SortedSearch.h"

namespace tagmetry {


TAnalysis::TAnalysis(TQuestions& questions, TRunProgress& progress)
    : FQuestions(&questions), FProgress(progress) {}

TAnalysis::TAnalysis(TRunProgress& progress) : FQuestions(nullptr), FProgress(progress) {}

TQuestions& TAnalysis::Questions() const {
  if (!FQuestions) throw std::logic_error("this run has no one to ask");
  return *FQuestions;
}

TAnalysis::~TAnalysis() = default;

void TAnalysis::Clear() {
  FSortedStats = {};
  FChildArray = {};
  FEntries.Clear();
  FIdentity = {};
  FConformance.Clear();
}

void TAnalysis::ClearCounts() {
  Clear();
  ReleaseWorkLists();
}

void TAnalysis::ResetRun() {
  ClearCounts();
  FMissingTargets = 0;
  FDuplicateLabels = 0;
  FCharset = {};
  FText = {};
  FSurveyBytes = false;
  FByteSurvey = {};
}

namespace {
// The first line of a GEDCOM file: level 0, tag HEAD.
bool IsHeader(const TReadGed& reader) {
  return reader.Level == 0 && EqualNoCase(reader.Tag, "HEAD");
}
}  // namespace

void TAnalysis::RunAnalysis(const std::string& gedPath) {
  // Throws when there is no one to ask, before Scan touches the file or the earlier counts.
  Questions();
  Scan(gedPath);
  Resolve(Questions());
}

void TAnalysis::Resolve(TQuestions& questions) {
  try {
    if (AskScanQuestions(questions)) CountToStop();
    AskLinkQuestions(questions);
  } catch (...) {
    // Scan leaves Busy on at its normal end, so both ways out of here turn it off. After an
    // exception the work lists stay.
    FProgress.Busy(false);
    throw;
  }
  FProgress.Busy(false);
  ReleaseWorkLists();
  FProgress.Stage("Done");
}

void TAnalysis::Scan(const std::string& gedPath) {
  FFileError.clear();
  FFileEmpty = false;
  FDeclined = false;
  FFindings = {};
  FStopIndex = FStopLineNo = 0;
  FGedPath = gedPath;

  TRunGuard guard(FProgress);
  FProgress.Busy(true);
  FProgress.Stage("Reading file");
  try {
    std::unique_ptr<TReadGed> reader;
    try {
      reader = std::make_unique<TReadGed>(gedPath);
      reader->KeepValueBytes(kScanValueBytes);
      ReadHeadOnce(*reader);
    } catch (const EFileError& e) {
      ResetRun();
      FFileError = FFindings.FileError = e.what();
    }
    if (!reader) {
      // Refused: the questions offer the advice.
    } else if (!reader->NextLine()) {
      ResetRun();
      // NoHeader is set inside the condition, so it is noted even when ReadWithoutHeader lets the
      // scan go on.
      FFileEmpty = FFindings.FileEmpty = true;
    } else if (FFindings.NoHeader = !IsHeader(*reader); FFindings.NoHeader && !ReadWithoutHeader) {
      ResetRun();
      FDeclined = true;
    } else {
      ResetRun();
      LoadCharset(*reader);
      // The header check has already read the first line; true tells ScanLines that it is waiting
      // in the reader.
      ScanLines(*reader, true);
      reader.reset();
      SettleCounts();
    }
  } catch (const EFileChanged&) {
    // Nothing half-counted is kept.
    ResetRun();
    FFindings = {};
    FProgress.ScanFinished(false);
    throw;
  }
  guard.Disarm();
}

void TAnalysis::BeginConformance() {
  if (JudgeConformance) FConformance.Begin(FCharset.GedcomVersion, Standard);
}

void TAnalysis::SettleCounts() {
  // FindEntry searches FSortedStats, so this has to come after ScanLines has filled it.
  if (FConformance.Judged())
    FConformance.Settle([this](std::string_view path) { return FindEntry(path); },
                        [this](std::uint32_t i) { return FEntries.Store[i].Path(); });
  FProgress.Stage("Computing Occurrences");
  ComputeOccurrences();
  ListChildPaths();
  FProgress.Stage("Checking Links");
  FindMissingTargets();
}

// Empties the link lists too, so a caller who wants them copies them in OnLinkListsReady.
void TAnalysis::ReleaseWorkLists() {
  FTargets.Clear();
  FLinkParts = {};
  FListsMade = false;
  FTargetsJudged = false;
  FWrongTargets = {};
  FTargetList = {};
  FLinkList = {};
  FOccur.Clear();
}

// Unlike Scan this checks no header, clears no earlier entries, settles no counts and lets the
// reader's errors through to the caller.
void TAnalysis::ScanFile(const std::string& gedPath) {
  FGedPath = gedPath;
  FFindings = {};
  TReadGed reader(gedPath);
  reader.KeepValueBytes(kScanValueBytes);
  ReadHeadOnce(reader);
  const bool lineRead = reader.NextLine();
  LoadCharset(reader);
  ScanLines(reader, lineRead);
}

void TAnalysis::ReadHeadOnce(TReadGed& reader) {
  // The header comes with the first block, and the bytes are surveyed as
  // they pass, until the header shows no survey is needed.
  reader.KeepHead();
  reader.SurveyBytes(true);
}

// Needs the header bytes, so it follows the first NextLine, which brings in their block. For UTF-8
// and UTF-16 files the survey is switched off here.
void TAnalysis::LoadCharset(TReadGed& reader) {
  FCharset = ParseFileCharset(reader.Head());
  FText = TTextDecoder(FCharset.Charset);
  FSurveyBytes = FCharset.Charset != TCharset::Utf8 && FCharset.Charset != TCharset::Utf16;
  reader.SurveyBytes(FSurveyBytes);
  FByteSurvey = {};
}

std::string TAnalysis::CharsetText() const { return DescribeCharset(FCharset, FByteSurvey); }

void TAnalysis::ScanLines(TReadGed& reader, bool lineRead) {
  FProgress.ShowProgress(true);
  FProgress.Position(0);
  FLastXRef.clear();
  FLinesRead = 0;
  unsigned threads = FScanOptions.Threads;
  // hardware_concurrency gives 0 when the number is unknown; that counts as one thread.
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  FThreads = threads;
  if (ScanWork) ScanWork->Begin(FText);
  BeginConformance();
  // Two parts of the least size must fit: with MinPartBytes at 1000 a file of 1999 bytes goes
  // straight to ScanRest, which also takes over when ScanParallel returns false.
  if (threads < 2 || reader.FileSize() < 2 * FScanOptions.MinPartBytes ||
      !ScanParallel(reader, threads))
    ScanRest(reader, lineRead, 0, 0);
  FinishScan(reader);
}

void TAnalysis::FinishScan(const TReadGed& reader) {
  FIdentity = reader.File().Identity();
  FProgress.ShowProgress(false);

  FListsMade = false;
  if (OnLinkListsReady) MakeLinkLists();
  FEntries.DropIndexes();

  if (FEntries.Store.Size() != 0) FillSorted();
  FProgress.ScanFinished(FEntries.Store.Size() != 0);
}

void TAnalysis::FillSorted() {
  const std::size_t n = FEntries.Store.Size();
  FSortedStats.clear();
  FSortedStats.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) FSortedStats.push_back(&FEntries.Store[i]);
  // Millions of distinct paths take seconds to sort: it stops when cancelled.
  SortInSlices(
      FSortedStats,
      [](const TStats* a, const TStats* b) { return PathCompare(a->Path(), b->Path()) < 0; },
      [this] {
        if (FProgress.Cancelled()) throw ERunCancelled();
      });
}

// Undoes the path order: entries with Index 2, 0, 1 go back to slots 2, 0, 1. This relies on the
// indexes being 0 to n - 1, each once.
std::vector<TStats*> TAnalysis::StatsList() const {
  std::vector<TStats*> list(FSortedStats.size());
  for (TStats* e : FSortedStats) list[e->Index] = e;
  return list;
}

TStats* TAnalysis::FindEntry(std::string_view path) const {
  const std::ptrdiff_t at = FindSorted(path);
  return at < 0 ? nullptr : FSortedStats[static_cast<std::size_t>(at)];
}

std::ptrdiff_t TAnalysis::FindSorted(std::string_view path) const {
  // The qualified name reaches the free function that this member hides.
  return tagmetry::FindSorted(FSortedStats, path);
}

}  // namespace tagmetry
