// What a path names, looked at without opening it (opening a FIFO blocks),
// symbolic links followed by hand so that a dangling one still tells where it
// points.
#pragma once

#include <stdexcept>
#include <string>

namespace tagmetry {

// The path a chain of symbolic links ends at; `path` itself when it is no
// link. The end need not exist (a dangling link). Throws EFileWriteError when
// the chain loops or is too long.
std::string ResolveLinks(const std::string& path);

// Why a file could not be written, without the file's name: the caller adds
// the name in its own words.
class EFileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Empty when an existing path is a regular file, else what it is instead:
// "it is a folder", "it is a device, not a file", "it is a named pipe (FIFO),
// not a file", "it is a socket, not a file".
std::string NotARegularFile(unsigned mode);

// True when both paths name the same file: the same device and inode where
// both exist, else the same path once links are followed and "." and ".."
// are taken out.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tagmetry
