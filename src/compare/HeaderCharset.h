// The character set a GEDCOM file declares in its header (1 CHAR).
#pragma once

#include <string>

namespace tagmetry {

// The value of the first "1 CHAR" line of the file's first record, trimmed;
// empty when the header declares none. Looks at the first 1000 lines at most.
// Throws as TReadGed does when the file cannot be read.
std::string HeaderCharset(const std::string& gedPath);

}  // namespace tagmetry
