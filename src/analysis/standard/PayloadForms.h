// Whether a line's value has the form its type asks for: dates, ages, times,
// whole numbers, enumerations, Y or nothing, pointers. Free text is not judged.
#pragma once

#include <string_view>

#include "StandardTables.h"

namespace tagmetry::standard {

// True when the form of `type` is one that is judged.
constexpr bool IsCheckedForm(TForm form) { return form != TForm::Text; }
// Null when `value` fits the type of `v`; else why not, in a few words.
const char* WrongValue(const TVersion& v, const TType& type, std::string_view value);

}  // namespace tagmetry::standard
