#include "RecordViewer.h"

#include <cstdio>
#include <string>
#include <utility>

#include "ByteText.h"
#include "ReadGed.h"
#include "Stats.h"

namespace tagmetry {

namespace {

// Takes `piece` off the front of `rest` when it stands there (ASCII case folded).
bool TakeNoCase(std::string_view& rest, std::string_view piece) {
  if (rest.size() < piece.size() || !EqualNoCase(rest.substr(0, piece.size()), piece))
    return false;
  rest.remove_prefix(piece.size());
  return true;
}

}  // namespace

TRecordViewer::TRecordViewer(const std::string& gedPath, std::string viewPath,
                             const TFileIdentity* expected, std::size_t keepValueBytes)
    : FViewPath(std::move(viewPath)) {
  FViewTag = FViewPath.substr(0, FViewPath.find('.'));
  FReader = std::make_unique<TReadGed>(gedPath);
  FReader->KeepValueBytes(keepValueBytes);
  if (expected) FReader->File().CheckIdentity(*expected);
}

TRecordViewer::~TRecordViewer() = default;

// Same answer as EqualNoCase(LinePath(FLevelTags, level, value), FViewPath)
// for a value of that flag, without building the path for every line.
bool TRecordViewer::PathMatches(int level, char flag) const {
  std::string_view rest = FViewPath;
  if (!TakeNoCase(rest, FLevelTags[0])) return false;
  for (int k = 1; k <= level; ++k) {
    if (rest.empty() || rest.front() != '.') return false;
    rest.remove_prefix(1);
    if (!TakeNoCase(rest, FLevelTags[k])) return false;
  }
  if (level == 0) return rest.empty();
  return rest.size() == 2 && rest[0] == ',' &&
         AsciiUpper(static_cast<unsigned char>(rest[1])) == flag;
}

// Reads until `wanted` matches were found or the file ended; returns the matches.
template <class OnRow>
std::int64_t TRecordViewer::ReadOn(std::int64_t wanted, OnRow&& onRow) {
  // Lines already in the reader's buffers were read from the file as opened;
  // a batch must not hand them out once the file is another.
  FReader->File().CheckUnchanged();
  std::int64_t found = 0;
  while (found < wanted && FReader->NextLine()) {
    const int level = FReader->Level;
    if (level < 0 || level >= kViewLevels) continue;  // the reader never delivers these
    const std::string_view tag = PathTag(FReader->Tag);
    // The tag as it enters the path also decides the record number, so a record
    // tag longer than the cut is still counted.
    if (level == 0 && EqualNoCase(tag, FViewTag)) ++FRecordNo;
    FLevelTags[level].assign(tag);
    std::string_view value = FReader->Value;
    if (!value.empty() && PathMatches(level, LineFlag(*FReader))) {
      if (const auto& drops = FReader->PlusDrops(); !drops.empty()) [[unlikely]] {
        ++FPlusDropValues;
        FMarked = WithPlusDrops(value, drops, FReader->ValueCut);
        value = FMarked;
      }
      onRow(FRecordNo, value);
      ++found;
    }
  }
  FEnded = found < wanted;
  return found;
}

std::vector<TViewRow> TRecordViewer::ShowMoreData(int batch) {
  std::vector<TViewRow> rows;
  ReadOn(batch, [&](std::int64_t recordNo, std::string_view value) {
    TViewRow& row = rows.emplace_back(TViewRow{recordNo, std::string(value), FReader->ValueSize});
    if (FReader->ValueCut) {
      row.Value += '\r';
      row.Value += CutValueText(static_cast<std::int64_t>(value.size()), row.ValueSize);
    }
  });
  return rows;
}

std::int64_t TRecordViewer::ShowAllData(
    const std::function<void(std::int64_t recordNo, std::string_view value)>& onRow) {
  return ReadOn(INT64_MAX, onRow);
}

bool TRecordViewer::ValueCut() const { return FReader->ValueCut; }

void TRecordViewer::StreamValue(const std::function<void(std::string_view)>& onPiece) const {
  const TGedFile& file = FReader->File();
  TReadGed again(file, FReader->LineOffset, file.Size());
  again.StreamValue(onPiece, true);
}

bool CanView(std::string_view viewPath) { return viewPath.find(",N") == std::string_view::npos; }

bool CanView(const TStats& entry) { return entry.Flag != 'N' && CanView(entry.Path()); }

std::string RecordNoText(std::int64_t recordNo) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%4lld", static_cast<long long>(recordNo));
  return buf;
}

std::string CutValueText(std::int64_t shown, std::int64_t size) {
  return "[Value cut: the first " + std::to_string(shown) + " of " + std::to_string(size) +
         " bytes shown]";
}

std::string DataColumnTitle(std::string_view viewPath) {
  std::string title = "Data for ";
  title.append(viewPath);
  return title;
}

std::string LinePath(const std::string (&levelTags)[kViewLevels], int level,
                     std::string_view value) {
  if (level < 0) level = 0;
  if (level >= kViewLevels) level = kViewLevels - 1;
  std::string path;
  BuildPathKey(path, levelTags, level, ValueFlag(value));
  return path;
}

std::string BigViewText(std::string_view decoded) {
  const std::string value = MarkPlusDrops(decoded);
  std::string text = "Press [Esc] to quit this window\n\n";
  text.reserve(text.size() + value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r') {
      if (i + 1 < value.size()) text += '\n';
    } else {
      text += c;
    }
  }
  return text;
}

std::string PlusDropNote(std::int64_t values) {
  return std::string(kPlusDropMark) + " marks a \"+\" dropped before a continuation line: " +
         std::to_string(values) + (values == 1 ? " value" : " values");
}

}  // namespace tagmetry
