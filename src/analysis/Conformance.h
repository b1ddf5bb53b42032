// How well each line of a file keeps to the GEDCOM version it is judged by,
// summed per entry: the line's status (from its parent's type and its tag),
// each parent line's children against their allowed {min:max}, and values
// of a defined form. Judged inside the scan, a part of the file at a time.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "GedLine.h"
#include "Stats.h"
#include "standard/StandardTables.h"

namespace tagmetry {

class TReadGed;

enum class TLineStatus : std::uint8_t {
  Standard,          // defined here by the version
  Extension,         // a tag of its own ("_" first)
  ExtensionDefined,  // a standard tag under an extension
  Misplaced,         // a standard tag its parent does not allow
  Undefined,         // a tag the version does not define
  Continuation,      // CONT or CONC where allowed
  Unresolved,        // under a misplaced or undefined line
  // A tag of its own that the header's schema (HEAD.SCHMA, 7.0) does not
  // document; "extension" lines of 7.0 are documented there.
  UndocumentedExtension
};
constexpr int kLineStatuses = 8;
// The statuses in the order people read them: extensions together.
constexpr TLineStatus kStatusOrder[kLineStatuses] = {
    TLineStatus::Standard,  TLineStatus::Extension,    TLineStatus::UndocumentedExtension,
    TLineStatus::ExtensionDefined, TLineStatus::Misplaced, TLineStatus::Undefined,
    TLineStatus::Continuation, TLineStatus::Unresolved};
// A tag of a program's own, documented or not.
constexpr bool IsExtension(TLineStatus s) {
  return s == TLineStatus::Extension || s == TLineStatus::UndocumentedExtension;
}
// "standard", "extension", "extensionDefined", ...: the names of the JSON.
std::string_view StatusKey(TLineStatus s);
// "standard", "extension", "extension-defined", ...: the names people read.
std::string_view StatusText(TLineStatus s);
// Not every program will understand lines of this status.
constexpr bool NotUnderstood(TLineStatus s) {
  return s != TLineStatus::Standard && s != TLineStatus::Continuation;
}

// A value of the wrong form, with where it stands.
struct TBadValue {
  std::int64_t Line = 0;
  std::string Value;
  std::string Why;
};

// What breaks, line by line, for those who list every breaking line.
struct TBreak {
  std::int64_t Line = 0;
  std::uint32_t Entry = 0;
  std::string Why;
};

// The sums of one entry.
struct TEntryConformance {
  std::array<std::int64_t, kLineStatuses> Lines{};
  // The allowed {min:max} under its parent, when the parent's type has it.
  bool HasAllowed = false;
  std::uint8_t Min = 0, Max = 0;  // Max standard::kMany: any number
  std::int64_t TooMany = 0;       // parent lines holding more than Max
  std::int64_t TooFew = 0;        // parent lines holding fewer than Min
  std::int64_t ValuesChecked = 0, BadValues = 0;
  // Lines of it lacking a required child that no line of the file has, so
  // that no row of that child can show it (HEAD without SUBM).
  std::int64_t LacksRequired = 0;

  bool Mixed() const;
  // The status of most of its lines, continuation lines aside: they go with
  // the lines they continue.
  TLineStatus MainStatus() const;
  bool BreaksCount() const { return TooMany > 0 || TooFew > 0; }
};

// A required child of which some parent lines hold none at all, where no
// line of the file has that path (HEAD.SUBM missing everywhere).
struct TMissingRequired {
  std::string Path;
  std::int64_t Parents = 0;
};

// The record types a pointer may have to name, numbered from 1 as a record
// tag reads without regard to case; 0: any other.
std::uint8_t RecordKind(std::string_view recordTag);
// The tag of record kind `kind` (1 and up).
std::string_view RecordKindTag(std::uint8_t kind);

class TConformance;

// The judging of one part of the file, in file order.
class TConformPart {
 public:
  explicit TConformPart(const TConformance& run);
  // A line as the scan counts it (`entry`: its number in the part's tables).
  // Defined in ConformLine.h, to be inlined in the scan's loop.
  [[gnu::always_inline]] inline void Line(const TReadGed& reader, int level, std::string_view tag, char flag,
                                          const TStats& entry);
  // Closes the lines still open: the end of the part.
  void Finish();

 private:
  friend class TConformance;
  // A line's type and status in one number, to tell at once whether a
  // decision was made under a parent alike.
  static constexpr std::uint32_t Kind(std::uint16_t type, TLineStatus status) {
    return type | std::uint32_t{static_cast<std::uint8_t>(status)} << 16;
  }
  static constexpr std::uint16_t TypeOf(std::uint32_t kind) { return static_cast<std::uint16_t>(kind); }
  static constexpr TLineStatus StatusOf(std::uint32_t kind) { return static_cast<TLineStatus>(kind >> 16); }
  static constexpr std::uint32_t kNoKind = 0xFFFFFFFFu;
  struct TOpen {
    std::uint32_t Kind = TConformPart::Kind(standard::kNoType, TLineStatus::Standard);
    // Its children per slot of its type are counted in FChildren at its
    // place, valid where their stamp is Stamp: opening a line clears nothing.
    std::uint32_t Stamp = 0;
    // Where it has required children to look for when it closes.
    std::uint32_t Entry = 0;
    std::int64_t Line = 0;
  };
  // What a line of an entry is under a parent of a given type and status:
  // the same for every such line, so looked up once per entry while the
  // parent stays alike.
  struct TDecision {
    std::uint32_t ParentKind = kNoKind;  // of the parent it was made for
    std::uint32_t Kind = 0;              // the line's; type kNoType: not a standard line
    // What each such line costs: counted among its parent's children of
    // Slot (Over of them are too many; 0: any number), its required children
    // looked for when it closes, its value checked.
    bool Counted = false, Required = false;
    bool Schema = false;  // HEAD.SCHMA.TAG: names a documented extension
    std::uint8_t Slot = 0;
    std::uint32_t Over = 0;
    const standard::TType* Checked = nullptr;  // the value's type, when judged
    std::uint8_t Target = 0;  // RecordKind a pointer must name; 0: none
    // Lines judged by it, not yet added to the entry's sums.
    std::int64_t Lines = 0;
  };
  // The entry's decision, made again when its parent's type or status differ.
  TDecision& Decide(std::uint32_t entry, const TOpen& parent, std::string_view tag, char flag);
  // Adds the lines a decision judged to its entry's sums.
  void Flush(std::uint32_t entry, TDecision& d);
  // Room for entry `entry` in FEntries and FDecisions.
  void Grow(std::uint32_t entry);
  // The CONT and CONC lines the reader joined to the current line.
  void Continuations(const TReadGed& reader, const TOpen& line, const TStats& entry);
  [[gnu::cold]] void BadValue(const TReadGed& reader, const standard::TType& type, std::uint32_t entry,
                              const char* why);
  [[gnu::cold]] void NotAllowed(const TReadGed& reader, int level, const TStats& entry, TLineStatus status);
  [[gnu::cold]] void TooMany(const TReadGed& reader, std::uint32_t entry, std::uint32_t max);
  [[gnu::cold]] void SchemaTag(const TReadGed& reader);
  [[gnu::cold]] void ForgetStamps();
  // Closes the open lines at places `from` and deeper that have required children.
  void CloseFrom(int from);
  void Close(int place);
  // The line at `place` holds one more child of `slot`: how many now.
  inline std::uint32_t CountChild(int place, std::uint8_t slot);
  void NoteBreak(std::int64_t line, std::uint32_t entry, std::string why);

  const TConformance& FRun;
  const standard::TVersion& FVersion;
  // The open lines by place: 0 the file (the parent of the records), a
  // line at level L at L + 1.
  static constexpr int kPlaces = kGedLevels + 1;
  TOpen FOpen[kPlaces];
  // Bit p: the open line at place p has required children to look for.
  std::uint32_t FRequiredOpen = 0;
  std::uint32_t FStamp = 0;
  struct TChildCount {
    std::uint32_t Stamp = 0;
    std::uint32_t Count = 0;
  };
  TChildCount FChildren[kPlaces][256] = {};
  std::string FTag;  // scratch: a tag in upper case
  std::vector<TEntryConformance> FEntries;
  std::vector<TDecision> FDecisions;  // per entry
  TDecision* FDecided = nullptr;        // FDecisions' first, for the scan's loop
  std::uint32_t FDecidable = 0;         // and their number
  // Bad values kept per entry, the first few.
  std::map<std::uint32_t, std::vector<TBadValue>> FBadFirst;
  // Parent lines lacking a required child, by parent entry and child tag.
  std::map<std::pair<std::uint32_t, std::string_view>, std::int64_t> FTooFew;
  std::vector<TBreak> FBreaks;
  std::vector<std::string> FDocumented;  // extension tags HEAD.SCHMA names
  // Per link line (as the scan lists links), the RecordKind its record must
  // be: the first FLinks, the rest room for more.
  std::vector<std::uint8_t> FLinkTargets;
  std::size_t FLinks = 0;
  void NoteLink(std::uint8_t target) {
    if (FLinks == FLinkTargets.size()) [[unlikely]]
      FLinkTargets.resize(std::max<std::size_t>(4096, FLinks * 2));
    FLinkTargets[FLinks++] = target;
  }
};

class TConformance {
 public:
  // Bad values kept per entry as examples.
  static constexpr std::size_t kBadFirst = 3;

  // Before a scan: the version the file declares (empty when none) and the
  // one asked for instead (empty: the declared one). An unknown version is
  // judged as 5.5.1, which the summary says.
  void Begin(std::string_view declared, std::string_view chosen);
  // Every breaking line is kept for the next scans (a list in file order).
  bool KeepBreaks = false;

  // The next part in file order, of `lines` physical lines after
  // `linesBefore`; its entry i is the run's entry `runEntry[i]` (the same
  // number when null).
  void Merge(TConformPart& part, std::int64_t linesBefore, const std::uint32_t* runEntry);
  // After the scan: a parent line's missing required child is counted on the
  // child's entry where the file has one, else listed as missing. `find`
  // looks an entry up by its key, `pathOf` gives an entry's key.
  void Settle(const std::function<TStats*(std::string_view)>& find,
              const std::function<std::string_view(std::uint32_t)>& pathOf);
  void Clear();

  const standard::TVersion& Version() const { return *FVersion; }
  // The version as the summary names it ("5.5.1", "7.0").
  const std::string& VersionName() const { return FVersionName; }
  // The file declares the version it is judged by.
  bool Declared() const { return FDeclared; }
  const std::string& DeclaredText() const { return FDeclaredText; }
  bool Chosen() const { return FChosen; }
  bool Judged() const { return FJudged; }

  // The sums of entry `index` (TStats::Index); empty sums for an entry never judged.
  const TEntryConformance& Entry(std::uint32_t index) const;
  const std::vector<TBadValue>& BadFirst(std::uint32_t index) const;
  const std::vector<TMissingRequired>& MissingRequired() const { return FMissing; }
  // Per link line of the scans, in file order as the link check lists them,
  // the RecordKind its record must be (0: any); empty when not judged.
  const std::vector<std::uint8_t>& LinkTargets() const { return FLinkTargets; }
  void ForgetLinkTargets() { FLinkTargets = {}; }
  // Values found wrong after the scan (a pointer naming a record of another
  // type), by entry, added to the sums, examples and breaks in file order.
  void AddBadValues(std::vector<std::pair<std::uint32_t, TBadValue>> bad);
  // Every breaking line in file order (KeepBreaks).
  const std::vector<TBreak>& Breaks() const { return FBreaks; }

 private:
  friend class TConformPart;
  const standard::TVersion* FVersion = &standard::kV551;
  std::string FVersionName = "5.5.1", FDeclaredText;
  bool FDeclared = false, FChosen = false, FJudged = false;
  // The type of HEAD.SCHMA.TAG, kNoType in versions without a schema.
  std::uint16_t FSchemaTag = standard::kNoType;
  // Continuation lines the version defines anywhere: TContinues bits.
  std::uint8_t FContinues = 0;
  std::vector<std::string> FDocumented;
  // Required slots per type: (first child of the slot, min).
  std::vector<std::vector<std::pair<std::uint16_t, std::uint8_t>>> FRequired;
  std::vector<TEntryConformance> FEntries;
  std::map<std::uint32_t, std::vector<TBadValue>> FBadFirst;
  std::map<std::pair<std::uint32_t, std::string_view>, std::int64_t> FTooFew;
  std::vector<TMissingRequired> FMissing;
  std::vector<TBreak> FBreaks;
  std::vector<std::uint8_t> FLinkTargets;
};

}  // namespace tagmetry
