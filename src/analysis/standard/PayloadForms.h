// Whether a line's value has the form its type asks for: dates, ages, times,
// whole numbers, enumerations, Y or nothing, pointers. Free text is not judged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "StandardTables.h"

namespace tagmetry::standard {

// True when the form of `type` is one that is judged.
constexpr bool IsCheckedForm(TForm form) { return form != TForm::Text; }

// Null when `value` fits the type of `v`; else why not, in a few words.
const char* CheckValue(const TVersion& v, const TType& type, std::string_view value);

// The common dates of one shape: "1 FEB 1808", "FEB 1808", "1808", after
// ABT, CAL, EST, BEF or AFT, and BET ... AND ..., FROM ... TO ..., in upper
// case with single spaces. True: a date (an exact one when `exact`); false
// tells nothing.
bool QuickDate(std::string_view value, bool seven, bool exact);

// A quick yes for the values most lines hold, as written; false tells
// nothing. Judging every line of a large file, the call and the general
// readers would cost more than the rest of the judging.
inline bool QuickFit(const TVersion& v, const TType& type, std::string_view value) {
  auto digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
  switch (type.Form) {
    case TForm::Pointer: {
      if (value.size() < 3 || value.front() != '@' || value.back() != '@') return false;
      for (std::size_t i = 1; i + 1 < value.size(); ++i)
        if (value[i] == '@') return false;
      return true;
    }
    case TForm::YNull: return value.empty() || value == "Y";
    case TForm::None: return value.empty();
    case TForm::Enum: {
      if (type.Set == kNoSet) return false;
      const TEnumSet& set = v.Sets[type.Set];
      for (std::uint32_t i = 0; i < set.Count; ++i) {
        const char* known = v.Values[set.First + i];
        std::size_t at = 0;
        while (at < value.size() && known[at] && known[at] == value[at]) ++at;
        if (at == value.size() && !known[at]) return true;
      }
      return false;
    }
    case TForm::Time:
      return value.size() == 8 && value[2] == ':' && value[5] == ':' && digit(value[0]) && digit(value[1]) &&
             digit(value[3]) && digit(value[4]) && digit(value[6]) && digit(value[7]) &&
             (value[0] - '0') * 10 + (value[1] - '0') <= 23 && value[3] <= '5' && value[6] <= '5';
    case TForm::DateValue: return QuickDate(value, !v.FoldValues, false);
    case TForm::DateExact: return QuickDate(value, !v.FoldValues, true);
    default: return false;
  }
}

// Null when `value` fits the type of `v`; else why not, in a few words.
inline const char* WrongValue(const TVersion& v, const TType& type, std::string_view value) {
  return QuickFit(v, type, value) ? nullptr : CheckValue(v, type, value);
}

}  // namespace tagmetry::standard
