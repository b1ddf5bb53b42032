// Record data viewer without widgets: lists the values of the lines whose tag
// path is one statistics key, a batch at a time, with the number of the record
// each line belongs to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GedFile.h"
#include "PathKey.h"
#include "PlusDrops.h"

namespace tagmetry {

class TReadGed;
class TStats;

// Lines listed per batch.
constexpr int kViewBatch = 50;
// Levels the reader delivers: 0 to 6.
constexpr int kViewLevels = kPathLevels;

// Bytes of a value a batch shows: a longer one is cut there.
constexpr std::size_t kViewValueBytes = std::size_t{1} << 20;

struct TViewRow {
  std::int64_t RecordNo = 0;
  // The line's value as bytes (continuation lines joined by CR), with
  // kPlusDropByte where a '+' was dropped; a value cut for the view ends with
  // CR and CutValueText.
  std::string Value;
  std::int64_t ValueSize = 0;  // bytes of the whole value
};

class TRecordViewer {
 public:
  // viewPath: a statistics key (INDI.BIRT.DATE,V, or INDI for a level-0 entry).
  // Opens its own reader on gedPath at the start of the file; throws EFileError
  // (UTF-16) or EFileIOError (cannot read) like TReadGed, and then no viewer exists.
  // expected: the file the statistics were counted from (TAnalysis::FileIdentity);
  // when the file is no longer that one, EFileChanged. nullptr: the file as it is.
  // A key with ",N" lists nothing (its lines have no values); callers check
  // CanView first and do not start a view for it.
  // Values longer than `keepValueBytes` are listed cut (and ShowAllData hands
  // out their first bytes only; StreamValue gives one whole).
  TRecordViewer(const std::string& gedPath, std::string viewPath,
                const TFileIdentity* expected = nullptr,
                std::size_t keepValueBytes = kViewValueBytes);
  virtual ~TRecordViewer();
  TRecordViewer(const TRecordViewer&) = delete;
  TRecordViewer& operator=(const TRecordViewer&) = delete;

  // Reads on from where the last batch stopped until `batch` lines with the path
  // and a non-empty value were found, or the file ended. Each batch first checks
  // that the file is still the one opened (size, modification time, the file its
  // name leads to): EFileChanged when it is not, and the viewer is of no more use. Path and record tag are
  // compared without regard to ASCII letter case, as the statistics counted them.
  // After the file has ended it returns an empty batch.
  std::vector<TViewRow> ShowMoreData(int batch = kViewBatch);
  // Every remaining line with the path and a non-empty value, in file order, handed
  // to onRow one at a time (nothing is collected; the value view is valid during
  // the call only). Ended() is true afterwards. Returns the number of lines.
  std::int64_t ShowAllData(
      const std::function<void(std::int64_t recordNo, std::string_view value)>& onRow);
  // During onRow of ShowAllData: the row's value is longer than the viewer
  // keeps, and onRow was given its first bytes only.
  bool ValueCut() const;
  // During onRow of ShowAllData: the row's whole value, read again from the
  // file and handed to onPiece a piece at a time, none of it held whole.
  // Throws EFileChanged when the file is no longer the one read.
  void StreamValue(const std::function<void(std::string_view)>& onPiece) const;
  // The last batch found fewer lines than asked for: the file has ended. When the
  // last match of the file completed a batch, Ended stays false until the next
  // (empty) batch.
  bool Ended() const { return FEnded; }
  // Values listed so far that lost a '+' to the continuation rules.
  std::int64_t PlusDropValues() const { return FPlusDropValues; }

  const std::string& ViewPath() const { return FViewPath; }
  // The record tag: ViewPath before its first ".", all of it when it has none.
  const std::string& ViewTag() const { return FViewTag; }
  // Level-0 lines with the record tag read so far: the number of the record
  // the reader stands in, counted from 1.
  std::int64_t RecordNo() const { return FRecordNo; }
  // The tag last read at each level, cut to kPathTagBytes; kept between batches.
  const std::string (&LevelTags() const)[kViewLevels] { return FLevelTags; }

 private:
  bool PathMatches(int level, char flag) const;
  template <class OnRow>
  std::int64_t ReadOn(std::int64_t wanted, OnRow&& onRow);

  std::unique_ptr<TReadGed> FReader;
  std::string FViewPath;
  std::string FViewTag;
  std::int64_t FRecordNo = 0;
  std::string FLevelTags[kViewLevels];
  bool FEnded = false;
  std::int64_t FPlusDropValues = 0;
  std::string FMarked;  // the value with its drops marked
};

// False for a key that holds ",N" anywhere: such rows have no values to list.
bool CanView(std::string_view viewPath);
// The same for an entry: a record type whose lines have no value (flag N,
// "0 @I1@ INDI") has none to list either.
bool CanView(const TStats& entry);
// Text of the record number column: "%4d".
std::string RecordNoText(std::int64_t recordNo);
// The line that ends a value cut for the view: "[Value cut: the first SHOWN
// of SIZE bytes shown]".
std::string CutValueText(std::int64_t shown, std::int64_t size);
// Title of the data column: "Data for " and the key.
std::string DataColumnTitle(std::string_view viewPath);
// Statistics key of a line (BuildPathKey) from the tags last read at each
// level. A level that was skipped takes whatever levelTags holds for it.
std::string LinePath(const std::string (&levelTags)[kViewLevels], int level,
                     std::string_view value);
// Text for the full-value view: "Press [Esc] to quit this window", an empty
// line, then the value (decoded, as TTextDecoder::Text gives it) with each
// continuation line on a line of its own and its drops marked (MarkPlusDrops).
// Lines end with LF; a CR that ends the value adds no line.
std::string BigViewText(std::string_view decoded);
// The note that says what the mark means: "«+» marks a "+" dropped before a
// continuation line: N values".
std::string PlusDropNote(std::int64_t values);

}  // namespace tagmetry
