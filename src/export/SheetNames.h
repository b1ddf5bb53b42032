// Sheet names every format takes, made unique the way spreadsheet programs compare them: without
// regard to case for every letter (full Unicode case folding, so "ÉTAT" and
// "état", or "STRASSE" and "straße", are one name). A name already taken
// gets a visible suffix " (2)", " (3)", ... and is cut so that it stays within
// the 31 characters Excel allows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tagmetry::detail {

// The most UTF-16 units a sheet name may have in .xls and .xlsx.
inline constexpr std::size_t MaxSheetNameUnits = 31;

// Characters no format takes anywhere in a sheet name.
inline constexpr std::string_view SheetNameRefuses = ":\\/?*[]";
// A control character, or one XML cannot carry: no sheet name holds it either.
bool IsControlInSheetName(char32_t c);
// A valid UTF-8 name made one every format takes: cut to MaxSheetNameUnits
// (never inside a character), then each character a sheet name cannot hold
// (a control character, one of SheetNameRefuses, an apostrophe at either end)
// replaced by "_"; a blank name is "_".
std::string FitSheetName(std::string_view utf8);

// The UTF-8 name under full Unicode case folding.
std::string FoldedSheetName(std::string_view utf8);

class TSheetNames {
 public:
  // "History" is reserved by Excel and counts as taken from the start.
  TSheetNames();
  // `name` itself when it is free, else the first free "name (n)" from n = 2,
  // the name cut (never inside a character) so the whole stays within
  // MaxSheetNameUnits. The result is taken from then on. Constant time per
  // name on average: no comparison with every earlier name.
  std::string Claim(const std::string& name);

 private:
  std::unordered_set<std::string> FTaken;              // folded names
  std::unordered_map<std::string, unsigned> FNextSuffix;  // folded name -> next n to try
};

}  // namespace tagmetry::detail
