// Opening a file to read only when it is a regular file, without ever
// blocking: opening a FIFO waits for a writer, and a device may never answer.
#pragma once

#include <sys/stat.h>

#include <string>

namespace tagmetry {

// The open descriptor, with `st` filled in; -1 when the path cannot be opened
// or is not a regular file, and `why` says which ("No such file or
// directory", "Is a directory", "not a regular file").
int OpenRegularFile(const std::string& path, struct stat& st, std::string& why);

}  // namespace tagmetry
