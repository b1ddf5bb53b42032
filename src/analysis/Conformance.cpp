/*
 * Judges lines against the tables of a GEDCOM version and sums the outcome per entry. A part keeps
 * one decision per entry and counts lines on it; Flush moves those counts into the entry's sums
 * when the decision is replaced and at Finish. Begin must come before a part is built, since the
 * part takes its version from the run. Finished parts are then merged in file order, and Settle
 * afterwards assigns missing children and undocumented extension tags, for which the whole file
 * must be known.
 */
#include "Conformance.h"

#include <algorithm>

#include "ByteText.h"
#include "PathKey.h"
#include "ReadGed.h"
#include "standard/PayloadForms.h"

namespace tagmetry {

using standard::kMany;
using standard::kNoType;

// The status value is the index, here and in StatusText, so both tables must keep the order of
// TLineStatus.
std::string_view StatusKey(TLineStatus s) {
  constexpr std::string_view keys[] = {"standard",  "extension",    "extensionDefined", "misplaced",
                                       "undefined", "continuation", "unresolved",       "undocumentedExtension"};
  return keys[static_cast<int>(s)];
}

std::string_view StatusText(TLineStatus s) {
  constexpr std::string_view texts[] = {"standard",     "extension",  "extension-defined",
                                        "misplaced",    "undefined",  "continuation",
                                        "unresolved",   "undocumented extension"};
  return texts[static_cast<int>(s)];
}

namespace {
// The position gives the kind number: FAM is 1 and SUBN is 9, which leaves 0 for no kind.
// Inserting a tag renumbers those after it.
constexpr std::string_view kRecordKinds[] = {"FAM", "INDI", "NOTE", "OBJE", "REPO", "SNOTE", "SOUR", "SUBM", "SUBN"};
}  // namespace

std::uint8_t RecordKind(std::string_view recordTag) {
  // These are the shortest and longest lengths in the table, FAM and SNOTE; a kind outside 3 to 5
  // characters would need this range widened.
  if (recordTag.size() < 3 || recordTag.size() > 5) return 0;
  for (std::size_t i = 0; i < std::size(kRecordKinds); ++i)
    if (EqualNoCase(kRecordKinds[i], recordTag)) return static_cast<std::uint8_t>(i + 1);
  return 0;
}

std::string_view RecordKindTag(std::uint8_t kind) {
  return kind >= 1 && kind <= std::size(kRecordKinds) ? kRecordKinds[kind - 1] : std::string_view();
}

bool TEntryConformance::Mixed() const {
  int kinds = 0;
  for (std::int64_t n : Lines) kinds += n != 0;
  return kinds > 1;
}

// Only a strictly larger count replaces the best, so a tie goes to the status with the lower
// value. Continuation lines never win; an entry with no other lines gets status 0.
TLineStatus TEntryConformance::MainStatus() const {
  int best = 0;
  for (int s = 1; s < kLineStatuses; ++s)
    if (static_cast<TLineStatus>(s) != TLineStatus::Continuation &&
        Lines[static_cast<std::size_t>(s)] > Lines[static_cast<std::size_t>(best)])
      best = s;
  return static_cast<TLineStatus>(best);
}

namespace {

bool IsExtensionTag(std::string_view tag) { return !tag.empty() && tag.front() == '_'; }

// The values an enumerated type allows, for the reason a value is refused.
std::string WhyWrong(const standard::TVersion& v, const standard::TType& type, const char* why) {
  // Only enumerated types with a value set get the list of allowed values; for others the reason
  // passed in is returned as it is.
  if ((type.Form != standard::TForm::Enum && type.Form != standard::TForm::EnumList) || type.Set == standard::kNoSet)
    return why;
  const standard::TEnumSet& set = v.Sets[type.Set];
  std::string text = "not one of ";
  for (std::uint32_t i = 0; i < set.Count; ++i) {
    if (i) text += ", ";
    text += v.Values[set.First + i];
  }
  return text;
}

}  // namespace

TConformPart::TConformPart(const TConformance& run) : FRun(run), FVersion(run.Version()) {
  // Place 0 stands for the file itself, the parent of level-0 lines; a line of level n is kept at
  // place n + 1.
  FOpen[0].Kind = Kind(standard::kFileType, TLineStatus::Standard);
}

void TConformPart::Grow(std::uint32_t entry) {
  // At least doubles, so entries arriving one by one rarely cause a resize: with 8 slots, entry 8
  // gives max(9, 16) = 16. The resize can move the decisions, so FDecided is taken anew and older
  // pointers into them are void.
  const std::size_t size = std::max<std::size_t>(entry + 1, FEntries.size() * 2);
  FEntries.resize(size);
  FDecisions.resize(size);
  FDecided = FDecisions.data();
  FDecidable = static_cast<std::uint32_t>(std::min<std::size_t>(size, 0xFFFFFFFFu));
}

void TConformPart::NoteBreak(std::int64_t line, std::uint32_t entry, std::string why) {
  if (FRun.KeepBreaks) FBreaks.push_back({line, entry, std::move(why)});
}

// Lines go to the status they were decided under. Zeroing the count makes a second call harmless.
// Where the type is checked, every counted line had its value checked, hence the same number for
// ValuesChecked.
void TConformPart::Flush(std::uint32_t entry, TDecision& d) {
  if (!d.Lines) return;
  TEntryConformance& e = FEntries[entry];
  e.Lines[static_cast<std::size_t>(StatusOf(d.Kind))] += d.Lines;
  if (d.Checked) e.ValuesChecked += d.Lines;
  d.Lines = 0;
}

TConformPart::TDecision& TConformPart::Decide(std::uint32_t entry, const TOpen& parent, std::string_view tag,
                                             char flag) {
  TDecision& d = FDecisions[entry];
  // One entry can occur under parents of different kinds, so its decision may be replaced. The
  // lines counted so far belong to the old status and must be flushed before the reset loses them.
  Flush(entry, d);
  d = {};
  d.ParentKind = parent.Kind;
  const std::uint16_t parentType = TypeOf(parent.Kind);
  const TLineStatus parentStatus = StatusOf(parent.Kind);
  // Tags are compared in upper case, as most programs read them.
  std::string_view upper = tag;
  if (std::any_of(tag.begin(), tag.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    FTag = UpperAscii(tag);
    upper = FTag;
  }
  const standard::TChild* child = nullptr;
  TLineStatus status;
  // A parent with a type decides by its table of children. Below a parent without one, an
  // underscore tag is still an extension; other tags follow the parent: DATE under _X is
  // ExtensionDefined, DATE under a misplaced line is Unresolved.
  if (parentType != kNoType) {
    child = FindChild(FVersion, parentType, upper, flag == 'L');
    status = child                       ? TLineStatus::Standard
             : IsExtensionTag(upper)     ? TLineStatus::Extension
             : DefinesTag(FVersion, upper) ? TLineStatus::Misplaced
                                           : TLineStatus::Undefined;
  } else if (IsExtensionTag(upper)) {
    status = TLineStatus::Extension;
  } else if (IsExtension(parentStatus) || parentStatus == TLineStatus::ExtensionDefined) {
    status = TLineStatus::ExtensionDefined;
  } else {
    status = TLineStatus::Unresolved;
  }
  d.Kind = Kind(child ? child->Type : kNoType, status);
  if (child) {
    TEntryConformance& e = FEntries[entry];
    if (!e.HasAllowed) {
      e.HasAllowed = true;
      e.Min = child->Min;
      e.Max = child->Max;
    }
    d.Slot = child->Slot;
    // The count at which Line reports. With Max 1, Over is 2: the second child under a parent is
    // reported and the third is not, so a parent is reported once. 0 is never reached, as counts
    // start at 1.
    d.Over = child->Max == kMany ? 0 : std::uint32_t{child->Max} + 1;
    // Counted only where a number can break: at most Max, at least Min.
    d.Counted = parentType != standard::kFileType && (child->Max != kMany || child->Min > 0);
    const standard::TType& type = FVersion.Types[child->Type];
    if (standard::IsCheckedForm(type.Form)) d.Checked = &type;
    if (type.Form == standard::TForm::Pointer || type.Form == standard::TForm::PointerOrNull)
      d.Target = RecordKind(type.Target);
    d.Required = !FRun.FRequired[child->Type].empty();
    d.Schema = child->Type == FRun.FSchemaTag;
  }
  return d;
}

void TConformPart::ForgetStamps() {
  // After 2^32 lines a stamp could come back: every count is forgotten.
  for (auto& place : FChildren) std::fill(std::begin(place), std::end(place), TChildCount{});
  // Line calls this when the counter has wrapped to 0, then stamps its line with the 1 set here.
  FStamp = 1;
}

void TConformPart::TooMany(const TReadGed& reader, std::uint32_t entry, std::uint32_t max) {
  // Counts parents with too many, not surplus lines: four children where one is allowed add 1.
  ++FEntries[entry].TooMany;
  if (FRun.KeepBreaks) NoteBreak(reader.LineNo, entry, JoinText({"more than ", std::to_string(max), " under one parent"}));
}

void TConformPart::SchemaTag(const TReadGed& reader) {
  // The tag ends at the first space; without a space, find returns npos and substr keeps the whole
  // value.
  FDocumented.emplace_back(reader.Value.substr(0, reader.Value.find(' ')));
}

void TConformPart::BadValue(const TReadGed& reader, const standard::TType& type, std::uint32_t entry,
                            const char* why) {
  ++FEntries[entry].BadValues;
  std::vector<TBadValue>& first = FBadFirst[entry];
  // The value is already counted; the text is built only while the short list has room or breaks
  // are kept.
  if (first.size() >= TConformance::kBadFirst && !FRun.KeepBreaks) return;
  std::string text = WhyWrong(FVersion, type, why);
  NoteBreak(reader.LineNo, entry, JoinText({"'", reader.Value, "' is ", text}));
  if (first.size() < TConformance::kBadFirst) first.push_back({reader.LineNo, std::string(reader.Value), std::move(text)});
}

void TConformPart::NotAllowed(const TReadGed& reader, int level, const TStats& entry, TLineStatus status) {
  if (status == TLineStatus::Undefined) {
    NoteBreak(reader.LineNo, entry.Index, JoinText({"not defined in GEDCOM ", FVersion.Name}));
    return;
  }
  // The parent's tag from the entry's key: INDI.NAME.SECG,V under NAME.
  std::string_view path = entry.Path().substr(0, entry.Path().rfind(','));
  // Cuts the line's own tag: INDI.NAME.SECG becomes INDI.NAME, whose last tag is NAME. For
  // INDI.NAME only INDI is left, and rfind's npos + 1 wraps to 0, keeping it whole.
  path = path.substr(0, path.rfind('.'));
  NoteBreak(reader.LineNo, entry.Index,
            level == 0 ? std::string("not allowed as a record")
                       : JoinText({"not allowed under ", path.substr(path.rfind('.') + 1)}));
}

void TConformPart::Continuations(const TReadGed& reader, const TOpen& line, const TStats& entry) {
  TEntryConformance& e = FEntries[entry.Index];
  const std::uint16_t lineType = TypeOf(line.Kind);
  const TLineStatus lineStatus = StatusOf(line.Kind);
  const struct {
    std::int32_t Lines;
    std::int64_t First;
    standard::TContinues Kind;
    std::string_view Tag;
  } kinds[] = {{reader.ContLines, reader.FirstContLine, standard::kByCont, "CONT"},
               {reader.ConcLines, reader.FirstConcLine, standard::kByConc, "CONC"}};
  for (const auto& k : kinds) {
    if (!k.Lines) continue;
    TLineStatus status = TLineStatus::Continuation;
    if (lineType != kNoType) {
      // Continued and FContinues are bit masks. A continuation this type does not take is
      // misplaced if some type of the version takes it, and undefined if none does.
      if (!(FVersion.Types[lineType].Continued & k.Kind))
        status = FRun.FContinues & k.Kind ? TLineStatus::Misplaced : TLineStatus::Undefined;
    } else if (!IsExtension(lineStatus) && lineStatus != TLineStatus::ExtensionDefined) {
      // A program's own line may go on as it likes; the rest of a line not
      // understood is not understood either, as that line.
      status = lineStatus;
    }
    e.Lines[static_cast<std::size_t>(status)] += k.Lines;
    if (!FRun.KeepBreaks || (status != TLineStatus::Misplaced && status != TLineStatus::Undefined)) continue;
    std::string why(k.Tag);
    why += status == TLineStatus::Misplaced ? " not allowed under " : " not defined in GEDCOM ";
    if (status == TLineStatus::Misplaced) {
      const std::string_view path = entry.Path().substr(0, entry.Path().rfind(','));
      why += path.substr(path.rfind('.') + 1);
    } else {
      why += FVersion.Name;
    }
    if (k.Lines > 1) why += JoinText({" (", std::to_string(k.Lines), " lines from here)"});
    // A run of continuation lines gives one break, at its first line; three CONC lines add "(3
    // lines from here)".
    NoteBreak(k.First, entry.Index, std::move(why));
  }
}

void TConformPart::CloseFrom(int from) {
  // Bit p marks an open line at place p that needs children. The highest bit goes first, so deeper
  // lines close before their parents: with bits 1 and 3 set and from 2, place 3 closes and place 1
  // stays open. The condition also keeps zero from __builtin_clz, which is undefined for it.
  while (FRequiredOpen >> from) {
    const int place = 31 - __builtin_clz(FRequiredOpen);
    FRequiredOpen &= ~(1u << place);
    Close(place);
  }
}

// Must run before Line puts another line at this place, as it still reads the old line's type,
// entry and stamp.
void TConformPart::Close(int place) {
  const TOpen& line = FOpen[place];
  const std::uint16_t type = TypeOf(line.Kind);
  const auto p = static_cast<std::size_t>(place);
  for (const auto& [slot, min] : FRun.FRequired[type]) {
    const TChildCount& c = FChildren[p][slot];
    // A count with another stamp was left by an earlier line at this place, so for this one it
    // means no such child was seen.
    if (c.Stamp == line.Stamp && c.Count >= min) continue;
    const standard::TChild& child = FVersion.Childs[FVersion.Types[type].FirstChild + slot];
    // Kept by parent entry and child tag because the absent child may have no entry of its own;
    // Settle looks for one.
    ++FTooFew[{line.Entry, std::string_view(child.Tag)}];
    if (FRun.KeepBreaks)
      NoteBreak(line.Line, line.Entry, JoinText({"fewer than ", std::to_string(min), " ", child.Tag, " below it"}));
  }
}

void TConformPart::Finish() {
  FLinkTargets.resize(FLinks);
  // Lines still open are judged as complete here, so a part has to end where a record ends;
  // children in the next part would be reported as missing.
  CloseFrom(0);
  for (std::uint32_t i = 0; i < FDecisions.size(); ++i) Flush(i, FDecisions[i]);
}

void TConformance::Begin(std::string_view declared, std::string_view chosen) {
  Clear();
  FDeclaredText.assign(declared);
  // Only one name is looked up: a chosen version that is not known falls back to 5.5.1, not to the
  // declared one, and leaves both FChosen and FDeclared false.
  const standard::TVersion* v = standard::FindVersion(chosen.empty() ? declared : chosen);
  FChosen = !chosen.empty() && v;
  FDeclared = !FChosen && v;
  FVersion = v ? v : &standard::kV551;
  FVersionName = FVersion->Name;
  FJudged = true;
  const standard::TChild* schemaTag = standard::FindPath(*FVersion, "HEAD.SCHMA.TAG");
  FSchemaTag = schemaTag ? schemaTag->Type : kNoType;
  FContinues = 0;
  for (std::size_t t = 0; t < FVersion->TypeCount; ++t) FContinues |= FVersion->Types[t].Continued;
  FRequired.assign(FVersion->TypeCount, {});
  for (std::size_t t = 0; t < FVersion->TypeCount; ++t) {
    const standard::TType& type = FVersion->Types[t];
    for (std::uint32_t c = 0; c < type.Children; ++c) {
      const standard::TChild& child = FVersion->Childs[type.FirstChild + c];
      // Children sharing a slot are counted together, so only the one whose slot is its own index
      // is listed. If children 4 and 5 both have slot 4, the requirement is entered once, and
      // Close finds the tag at FirstChild + 4.
      if (child.Slot == c && child.Min > 0) FRequired[t].push_back({static_cast<std::uint16_t>(c), child.Min});
    }
  }
}

// KeepBreaks stays as the caller set it, so Begin can clear the last run's results without losing
// that choice.
void TConformance::Clear() {
  FEntries = {};
  FBadFirst = {};
  FTooFew = {};
  FMissing = {};
  FBreaks = {};
  FDocumented = {};
  FLinkTargets = {};
  FJudged = false;
}

// A null runEntry means the part already uses the run's entry numbers. Call this after the part's
// Finish, since unflushed lines are not in its sums, and in file order, on which the first bad
// values, the breaks and the link targets depend.
void TConformance::Merge(TConformPart& part, std::int64_t linesBefore, const std::uint32_t* runEntry) {
  auto global = [&](std::uint32_t i) { return runEntry ? runEntry[i] : i; };
  for (std::uint32_t i = 0; i < part.FEntries.size(); ++i) {
    const TEntryConformance& p = part.FEntries[i];
    // Grow leaves slots beyond the entries in use; skipping those without lines avoids looking up
    // a run entry for them.
    if (p.Lines == std::array<std::int64_t, kLineStatuses>{}) continue;
    const std::uint32_t g = global(i);
    if (g >= FEntries.size()) FEntries.resize(std::max<std::size_t>(g + 1, FEntries.size() * 2));
    TEntryConformance& e = FEntries[g];
    for (std::size_t s = 0; s < p.Lines.size(); ++s) e.Lines[s] += p.Lines[s];
    if (!e.HasAllowed && p.HasAllowed) {
      e.HasAllowed = true;
      e.Min = p.Min;
      e.Max = p.Max;
    }
    e.TooMany += p.TooMany;
    e.TooFew += p.TooFew;
    e.ValuesChecked += p.ValuesChecked;
    e.BadValues += p.BadValues;
  }
  for (auto& [i, list] : part.FBadFirst) {
    std::vector<TBadValue>& first = FBadFirst[global(i)];
    for (TBadValue& b : list) {
      if (first.size() >= kBadFirst) break;
      b.Line += linesBefore;
      first.push_back(std::move(b));
    }
  }
  for (const auto& [key, n] : part.FTooFew) FTooFew[{global(key.first), key.second}] += n;
  std::stable_sort(part.FBreaks.begin(), part.FBreaks.end(),
                   [](const TBreak& a, const TBreak& b) { return a.Line < b.Line; });
  for (TBreak& b : part.FBreaks) {
    b.Line += linesBefore;
    b.Entry = global(b.Entry);
    FBreaks.push_back(std::move(b));
  }
  for (std::string& tag : part.FDocumented) FDocumented.push_back(std::move(tag));
  FLinkTargets.insert(FLinkTargets.end(), part.FLinkTargets.begin(), part.FLinkTargets.end());
  // The part gives up what was taken, which frees the memory before further parts are merged.
  part.FLinkTargets = {};
  part.FDocumented = {};
  part.FEntries = {};
  part.FBadFirst = {};
  part.FTooFew = {};
  part.FBreaks = {};
}

void TConformance::Settle(const std::function<TStats*(std::string_view)>& find,
                          const std::function<std::string_view(std::uint32_t)>& pathOf) {
  std::map<std::string, std::int64_t> missing;
  std::string path;
  for (const auto& [key, n] : FTooFew) {
    const std::string_view parent = pathOf(key.first);
    path.assign(parent.substr(0, parent.find(',')));
    path += '.';
    path += key.second;
    TStats* child = nullptr;
    // The absent child may occur elsewhere in the file as a value, an empty line or a link. VERS
    // lacking under HEAD.GEDC is looked for as HEAD.GEDC.VERS,V, then ,N, then ,L; the first entry
    // found takes the count. With none found, the path goes to FMissing and the parent's
    // LacksRequired grows.
    for (const char* flag : {",V", ",N", ",L"})
      if (!child) child = find(path + flag);
    if (child) {
      if (child->Index >= FEntries.size()) FEntries.resize(child->Index + 1);
      FEntries[child->Index].TooFew += n;
    } else {
      missing[path] += n;
      if (key.first >= FEntries.size()) FEntries.resize(key.first + 1);
      FEntries[key.first].LacksRequired += n;
    }
  }
  FTooFew = {};
  for (auto& [p, n] : missing) FMissing.push_back({p, n});
  if (FSchemaTag == kNoType) return;
  // Extension tags are documented per tag, so per entry: the last tag of its key.
  std::sort(FDocumented.begin(), FDocumented.end());
  for (std::uint32_t i = 0; i < FEntries.size(); ++i) {
    auto& lines = FEntries[i].Lines;
    std::int64_t& ext = lines[static_cast<std::size_t>(TLineStatus::Extension)];
    if (!ext) continue;
    std::string_view key = pathOf(i);
    key = key.substr(0, key.rfind(','));
    const std::string_view tag = key.substr(key.rfind('.') + 1);
    // Tags that agree in their first kPathTagBytes bytes count as the same. Sorting the full
    // strings orders these prefixes too, so the binary search holds.
    if (std::binary_search(FDocumented.begin(), FDocumented.end(), tag,
                           [](std::string_view a, std::string_view b) { return a.substr(0, kPathTagBytes) < b.substr(0, kPathTagBytes); }))
      continue;
    // The count moves from one status to the other, so the entry's total stays the same.
    lines[static_cast<std::size_t>(TLineStatus::UndocumentedExtension)] += ext;
    ext = 0;
  }
}

// Line numbers must already count from the start of the file, as nothing is added to them here.
// Call it after the merges, which append their breaks without sorting the whole list.
void TConformance::AddBadValues(std::vector<std::pair<std::uint32_t, TBadValue>> bad) {
  if (bad.empty()) return;
  auto byLine = [](const auto& a, const auto& b) { return a.Line < b.Line; };
  for (auto& [entry, b] : bad) {
    if (entry >= FEntries.size()) FEntries.resize(entry + 1);
    ++FEntries[entry].BadValues;
    if (KeepBreaks) FBreaks.push_back({b.Line, entry, JoinText({"'", b.Value, "' ", b.Why})});
    std::vector<TBadValue>& first = FBadFirst[entry];
    if (first.size() < kBadFirst || b.Line < first.back().Line) {
      first.insert(std::upper_bound(first.begin(), first.end(), b, byLine), std::move(b));
      if (first.size() > kBadFirst) first.pop_back();
    }
  }
  if (KeepBreaks) std::stable_sort(FBreaks.begin(), FBreaks.end(), byLine);
}

// FEntries reaches only as far as entries were judged, so a higher index gets a shared empty
// result that stays valid for the caller.
const TEntryConformance& TConformance::Entry(std::uint32_t index) const {
  static const TEntryConformance kNone;
  return index < FEntries.size() ? FEntries[index] : kNone;
}

const std::vector<TBadValue>& TConformance::BadFirst(std::uint32_t index) const {
  static const std::vector<TBadValue> kNone;
  const auto at = FBadFirst.find(index);
  return at == FBadFirst.end() ? kNone : at->second;
}

}  // namespace tagmetry
