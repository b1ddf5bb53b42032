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

namespace tagmetry {

class TRecordContent {
 public:
  // A level-0 line: `type` upper-cased, `value` read in the file's set.
  void StartRecord(std::string_view type, std::string_view value);
  // A line below it: `tags[0..level]` upper-cased, `value` read in the file's set.
  void Line(const std::string* tags, int level, std::string_view value);
  // After the last line.
  void Finish();

  std::size_t Count() const { return FRecords.size(); }
  // The record's content without its links; 0 when it has none.
  std::uint64_t Key(std::size_t record) const { return FRecords[record].Key; }
  // The labels a family links to (HUSB, WIFE, CHIL), upper-cased without "@".
  const std::vector<std::string>& Links(std::size_t record) const { return FRecords[record].Links; }
  const std::string& Name(std::size_t record) const { return FRecords[record].Name; }

 private:
  struct TRecord {
    std::string Type;
    std::uint64_t Sum = 0;  // of the parts' hashes, in any order
    std::vector<std::string> Links;
    std::string Name;
    std::uint64_t Key = 0;
    bool HasName = false;
  };
  void Close();
  void Part(TRecord& r, std::string_view what, std::string_view key);
  std::vector<TRecord> FRecords;
};

// A date as programs rewrite it: case-folded, without calendar escapes
// ("@#DJULIAN@"), a dual year as its later year ("1637/38" -> "1638"),
// without white space.
std::string DateKey(std::string_view date);
// Letters and digits of a name, case-folded: "Albert Augustus Charles //" ->
// "albertaugustuscharles".
std::string NameKey(std::string_view name);

}  // namespace tagmetry
