// What identifies each record of a file whatever labels a program gives it:
// for a person the name (letter case, spacing, slashes and punctuation aside),
// sex and event dates (calendar escapes and dual years read as programs
// rewrite them); for a family its partners, children and marriage date (the
// people as the pairing knows them); for a source its title and author;
// repositories and submitters by name, media by file, notes by text, other
// records by their values. Also a name or title to show beside the label.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "GrowArray.h"

namespace tagmetry {

class TRecordContent {
 public:
  // A level-0 line: `type` upper-cased, `value` read in the file's set.
  void StartRecord(std::string_view type, std::string_view value);
  // Whether Line needs a line of the open record: `tags[0..level]` upper-cased.
  bool Wants(const std::string* tags, int level) const;
  // A line below it: `tags[0..level]` upper-cased, `value` read in the file's set.
  void Line(const std::string* tags, int level, std::string_view value);
  // Every line below it, for the whole record's key: its tag as read, and
  // a hash of its value (0 for a link or none).
  void Whole(int level, std::string_view tag, std::uint64_t value);
  // A link line below it at any level: `tags[1..level]` as read, `value` "@...@".
  void Link(const std::string* tags, int level, std::string_view value);
  // After the last line.
  void Finish();
  // Takes over the records of `part`, finished, as the ones after these.
  void Append(TRecordContent& part);
  // Gives back the room reserved ahead, once the last record is in.
  void Shrink();

  std::size_t Count() const { return FKeys.size(); }
  // The record's content without its links; 0 when it has none.
  std::uint64_t Key(std::size_t record) const { return FKeys[record]; }
  // Every line of the record in order, links but by their tag; never 0.
  std::uint64_t WholeKey(std::size_t record) const { return FWholes[record]; }
  // Every label the record links to, upper-cased without "@", each handed
  // to `f` with its place: the hash of the tags that lead to it (PlaceOf).
  template <class F>
  void EachLink(std::size_t record, F f) const {
    std::string_view all = Slice(FLinks, FLinkEnds, record);
    std::size_t link = record == 0 ? 0 : FLinkCounts[record - 1];
    for (std::size_t end; (end = all.find('\n')) != std::string_view::npos; all.remove_prefix(end + 1))
      f(FLinkPlaces[link++], all.substr(0, end));
  }
  // The labels a family links to as partner or child (HUSB, WIFE, CHIL).
  std::vector<std::string> Links(std::size_t record) const;
  // A place of links: tags below the record joined by ".", letter case ignored.
  static std::uint64_t PlaceOf(std::string_view path);
  std::string Name(std::size_t record) const;

 private:
  enum class TKind : std::uint8_t { Indi, Fam, Sour, Named, Obje, Note, Other };
  void Close();
  void Part(std::string_view what, std::string_view key);
  void SetName(std::string_view name, bool dropSlashes);
  static std::string_view Slice(const std::string& text, const TGrowArray<std::uint64_t>& ends, std::size_t i);

  // Per record: its key, and where its name and links end in the texts.
  TGrowArray<std::uint64_t> FKeys, FWholes, FNameEnds, FLinkEnds, FLinkCounts;
  TGrowArray<std::uint64_t> FLinkPlaces;  // per link
  std::string FNames;
  std::string FLinks;  // each link ended by a line break, every record's
  // The open record.
  std::string FType;
  TKind FKind = TKind::Other;
  std::uint64_t FSum = 0;  // of the parts' hashes, in any order
  bool FOpen = false, FHasContent = false, FHasName = false;
};

// A date as programs rewrite it: case-folded, without calendar escapes
// ("@#DJULIAN@"), a dual year as its later year ("1637/38" -> "1638"),
// without white space.
std::string DateKey(std::string_view date);
// Letters and digits of a name, case-folded: "Albert Augustus Charles //" ->
// "albertaugustuscharles".
std::string NameKey(std::string_view name);

}  // namespace tagmetry
