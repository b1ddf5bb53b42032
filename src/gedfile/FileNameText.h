// File names as text. A name is bytes; shown or written into a report, it is
// read as the system's locale reads file names, and a byte that does not read
// stays visible as an escape instead of becoming some other letter.
#pragma once

#include <string>
#include <string_view>

namespace tagmetry {

// `name` as UTF-8 text, read in the character set of the locale (LC_ALL,
// LC_CTYPE, LANG): UTF-8 in a UTF-8 locale, and also where no locale is set
// or it names plain ASCII (file names on this system are UTF-8 by custom).
// Each byte that does not decode, and each control byte, is written as \xNN
// (two upper-case hex digits); a backslash stands as it is.
std::string FileNameText(std::string_view name);
// The same with the character set named, as iconv names it ("ISO-8859-15").
std::string FileNameText(std::string_view name, const std::string& charset);

}  // namespace tagmetry
