// Where the continuation rules dropped a '+' (a value ending in '+' before
// CONT loses it and the line break; a CONT line of a lone '+' adds nothing):
// the statistics count the values so, and what lists them marks the places.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tagmetry {

// Stands in a value's bytes where a '+' was dropped: a line end, which no
// value holds, and ASCII, which every character set reads as itself.
inline constexpr char kPlusDropByte = '\n';
// What is shown for it.
inline constexpr std::string_view kPlusDropMark = "\u00AB+\u00BB";

// `value` with kPlusDropByte at each of `drops` (places in the whole value,
// ascending) among its bytes; a value cut to its first bytes (`cut`) takes
// none at its end, where the dropped '+' stood past the cut.
std::string WithPlusDrops(std::string_view value, const std::vector<std::int64_t>& drops, bool cut);
// A decoded value with kPlusDropMark for each kPlusDropByte.
std::string MarkPlusDrops(std::string_view decoded);

}  // namespace tagmetry
