// A workbook written where one of its GEDCOM files lies would destroy that
// file: the one rule every save follows, the report's and the window's.
#pragma once

#include <string>
#include <vector>

namespace tagmetry {

// Empty when a workbook may be written to `target`; else why not, naming the
// target: it is one of `inputs`, by its own name, through a symbolic link or
// as a hard link, and it need not exist yet. One input is the file being read,
// several are files being compared.
std::string RefuseInputTarget(const std::string& target, const std::vector<std::string>& inputs);

}  // namespace tagmetry
