// Single-byte code pages (Windows-1252, code page 437, Mac Roman, ISO-8859-1)
// decoded through the C library's iconv.
#pragma once

#include <array>
#include <cstdint>

#include "Charset.h"

namespace tagmetry {

// Code points of the bytes 0x80..0xFF in `charset`; U+FFFD for a byte the set
// does not define. Built once per set. Sets that are not single-byte code
// pages give U+FFFD throughout.
const std::array<char32_t, 128>& CodePageHigh(TCharset charset);

}  // namespace tagmetry
