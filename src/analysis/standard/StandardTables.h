// The GEDCOM versions' structure as data: per version a type graph, where a
// line's type follows from its parent's type and its tag (7.0 recurses, so no
// list of expanded paths could hold it). Each child carries the {min:max} it
// may occur under one parent line; each type the form its value must take.
// The tables are generated (scripts/gen_standard_tables.py).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tagmetry::standard {

// What a line's value must look like.
enum class TForm : std::uint8_t {
  None,          // no value
  Text,          // free text, not judged
  DateValue,     // a date, range, period, approximation or phrase
  DateExact,     // day, month and year
  DatePeriod,    // FROM ... TO ...
  Age,
  Time,
  Integer,       // a whole number, not negative
  YNull,         // "Y" or nothing
  Enum,          // one of the type's values
  EnumList,      // values of the type's set, separated by commas
  Pointer,       // @LABEL@ of a record of the type's target
  PointerOrNull  // a pointer or nothing
};

constexpr std::uint8_t kMany = 255;  // {n:M}
constexpr std::uint16_t kNoSet = 0xFFFF;
constexpr std::uint16_t kNoType = 0xFFFF;

// How a child's tag is chosen where it has two forms under one parent.
enum TLinkVariant : std::uint8_t { kAnyValue = 0, kLinkValue = 1, kOtherValue = 2 };

struct TChild {
  const char* Tag;
  std::uint16_t Type;
  std::uint8_t Min, Max;  // under one parent line, per tag; Max kMany: any number
  std::uint8_t Link;      // TLinkVariant
  std::uint8_t Slot;      // the first child of the parent with this tag
};

struct TType {
  const char* Name;
  TForm Form;
  std::uint16_t Set;       // enumeration set, kNoSet when none
  const char* Target;      // record tag a pointer must name; "" when any
  std::uint32_t FirstChild, Children;  // sorted by tag
  std::uint8_t Continued;  // continuation lines its value may take: kContinues bits
};

// Continuation lines a type's value may take.
enum TContinues : std::uint8_t { kByCont = 1, kByConc = 2 };

struct TEnumSet {
  std::uint32_t First, Count;
};

struct TVersion {
  const char* Name;
  const TType* Types;
  std::size_t TypeCount;
  const TChild* Childs;
  std::size_t ChildCount;
  const TEnumSet* Sets;
  const char* const* Values;
  const char* const* Tags;  // every tag the version defines, sorted
  std::size_t TagCount;
  bool FoldValues;          // enumeration values match without regard to case
};

extern const TVersion kV55, kV551, kV555, kV70;

// Type 0 is the file: its children are the records.
constexpr std::uint16_t kFileType = 0;

// The child of `type` with `tag` (a link value or not), or null.
const TChild* FindChild(const TVersion& v, std::uint16_t type, std::string_view tag, bool link);
// The version defines `tag` somewhere.
bool DefinesTag(const TVersion& v, std::string_view tag);
// The child reached from the file by a dotted path (INDI.BIRT.DATE), links
// taken as not; null when some step is not allowed.
const TChild* FindPath(const TVersion& v, std::string_view dottedPath, bool link = false);
// The values of an enumerated type.
bool InSet(const TVersion& v, std::uint16_t set, std::string_view value);

// The tables for a version as a header writes it ("5.5", "5.5.1", "5.5.5",
// "7.0", "7.0.14", "7"), or null when there are none.
const TVersion* FindVersion(std::string_view version);

}  // namespace tagmetry::standard
