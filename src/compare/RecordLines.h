// The lines of one record as a file writes them, found by its label: for
// showing a record of two compared files side by side.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "TextDecoder.h"

namespace tagmetry {

// Lines shown of one record at most; a longer record ends with a line that
// says how many more it has.
constexpr std::size_t kRecordLinesShown = 5000;

// The lines of the record labelled `label` (letter case ignored, the first
// such record) in `path`, read in `text`'s character set: "0 @I1@ INDI",
// "1 NAME Ann /Lee/", a value's continuation lines as CONT lines after it.
// Empty when no record has the label. Throws as TReadGed does for a file that
// cannot be read.
std::vector<std::string> RecordLines(const std::string& path, std::string_view label, const TTextDecoder& text,
                                     std::size_t maxLines = kRecordLinesShown);

}  // namespace tagmetry
