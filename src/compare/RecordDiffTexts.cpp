/*
 * Turns the differences of records into words for display. Labels and names come straight from the
 * comparison, while ReadDiffTexts goes back to both files for the values and lays them out flat in
 * a TDiffTexts. RowChangeText and RecordDiffText pick from that by record and row, so it has to be
 * filled from the same diff objects first, or the rows come out without their values.
 */
#include "RecordDiffTexts.h"

#include "CompareTexts.h"

namespace tagmetry {

namespace {

// The comparison keeps owning the file. Null stands for an index past the end, which the callers
// turn into empty texts.
const TComparedFile* FileAt(const TComparison& cmp, std::size_t file) {
  return file < cmp.Files().size() ? cmp.Files()[file].get() : nullptr;
}

std::string LabelOf(const TComparedFile* file, std::uint32_t record) {
  if (!file || record == kNoRecord || record >= file->Values().RecordCount()) return "";
  return file->Text().Text(file->Values().RecordLabel(record));
}

}  // namespace

std::string DiffLabel(const TComparison& cmp, const TRecordDiff& diff) {
  return LabelOf(FileAt(cmp, cmp.Reference()), diff.FromRecord);
}

std::string DiffPartner(const TComparison& cmp, std::size_t file, const TRecordDiff& diff) {
  return LabelOf(FileAt(cmp, file), diff.ToRecord);
}

std::string DiffName(const TComparison& cmp, std::size_t file, const TRecordDiff& diff) {
  // A record found in the reference is named from there; only one without a FromRecord takes its
  // name from `file`.
  const bool ours = diff.FromRecord != kNoRecord;
  const TComparedFile* f = FileAt(cmp, ours ? cmp.Reference() : file);
  const std::uint32_t record = ours ? diff.FromRecord : diff.ToRecord;
  if (!f || record >= f->Values().Content().Count()) return "";
  return OneLineText(f->Values().Content().Name(record));
}

std::string DiffRecordText(const TComparison& cmp, std::size_t file, const TRecordDiff& diff) {
  const std::string label = DiffLabel(cmp, diff), partner = DiffPartner(cmp, file, diff);
  const std::string name = DiffName(cmp, file, diff);
  std::string text = label.empty() ? partner : label;
  if (!name.empty()) (text += ' ') += name;
  // The labels are compared to the letter, so a partner that differs only in case is still shown.
  if (!label.empty() && !partner.empty() && partner != label) text += " -> " + partner;
  return text;
}

// The table sets the order of the words, whatever the values of the bits: a record that lost and
// gained something gives "lost, gained". No bits give an empty text.
std::string DiffKindsText(std::uint8_t kinds) {
  std::string text;
  const std::pair<std::uint8_t, const char*> names[] = {{kRecordLost, "lost"},      {kRecordChanged, "changed"},
                                                        {kRecordGained, "gained"},  {kRecordGone, "gone"},
                                                        {kRecordNew, "new"},        {kRecordAmbiguous, "ambiguous"}};
  for (const auto& [bit, name] : names)
    if (kinds & bit) text += (text.empty() ? "" : ", ") + std::string(name);
  return text;
}

std::vector<std::size_t> DiffRows(const TRecordDiff& diff, std::uint8_t kind) {
  std::vector<std::size_t> rows;
  for (const TRowChange& c : diff.Rows)
    if (c.Kind == kind) rows.push_back(c.Row);
  return rows;
}

TDiffTexts ReadDiffTexts(const TComparison& cmp, std::size_t file, const std::vector<const TRecordDiff*>& diffs) {
  TDiffTexts texts;
  const TComparedFile* from = FileAt(cmp, cmp.Reference());
  const TComparedFile* to = FileAt(cmp, file);
  if (!from || !to) return texts;
  // Every row of the records one after another, each with its places.
  std::vector<std::int64_t> fromPlaces, toPlaces;
  for (const TRecordDiff* d : diffs) {
    // Keyed by the diff's address, and a diff listed twice is read once. With records of 2 and 3
    // rows the begins are 0 and 2, so row 1 of the second lies at index 3.
    if (!texts.FBegin.emplace(d, fromPlaces.size()).second) continue;
    for (const TRowChange& c : d->Rows) {
      fromPlaces.push_back(c.FromAt);
      toPlaces.push_back(c.ToAt);
    }
  }
  // Texts are stored by their index in `places`, so they may arrive in any order. A place that
  // gets no text keeps false, which lets From and To tell a missing text from an empty one.
  const auto read = [](const TComparedFile& f, const std::vector<std::int64_t>& places, std::vector<std::string>& out,
                       std::vector<bool>& has) {
    out.resize(places.size());
    has.assign(places.size(), false);
    f.Values().EachText(places, false, [&](std::size_t k, const std::string& text) {
      out[k] = text;
      has[k] = true;
    });
  };
  read(*from, fromPlaces, texts.FFrom, texts.FHasFrom);
  read(*to, toPlaces, texts.FTo, texts.FHasTo);
  return texts;
}

std::string RowChangeText(const TComparison& cmp, const TRecordDiff& diff, std::size_t k, const TDiffTexts& texts) {
  const TRowChange& change = diff.Rows[k];
  // "INDI.RESN with a value" where the same tags stand with another flag too.
  std::string text = PathsText(cmp, {change.Row});
  // For a diff that was not read this is kNotRead: From and To then give null, and the row is
  // shown by its path alone.
  const std::size_t begin = texts.Begin(diff);
  const auto quoted = [](const std::string* value) { return value ? QuotedText(*value) : std::string(); };
  const std::string from = quoted(texts.From(begin, k)), to = quoted(texts.To(begin, k));
  if (change.Kind == kRecordChanged && !from.empty() && !to.empty()) return text + " " + from + " -> " + to;
  // A change that lacks one of its two texts ends up here as well and shows the old one, if there
  // is one.
  const std::string& one = change.Kind == kRecordGained ? to : from;
  return one.empty() ? text : text + " " + one;
}

std::string RecordDiffText(const TComparison& cmp, const TRecordDiff& diff, const TDiffTexts& texts) {
  std::string text;
  for (const std::uint8_t kind : {kRecordLost, kRecordChanged, kRecordGained}) {
    std::string rows;
    // Walks the rows by position instead of taking DiffRows, because the texts are found by the
    // place in diff.Rows and not by the row number stored there.
    for (std::size_t k = 0; k < diff.Rows.size(); ++k)
      if (diff.Rows[k].Kind == kind) rows += (rows.empty() ? "" : ", ") + RowChangeText(cmp, diff, k, texts);
    if (!rows.empty()) text += (text.empty() ? "" : "; ") + DiffKindsText(kind) + " " + rows;
  }
  return text;
}

}  // namespace tagmetry
