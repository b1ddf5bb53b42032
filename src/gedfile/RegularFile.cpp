/*
 * Opens a path for reading and keeps it only if it is a regular file: the caller gets a descriptor
 * to close, or -1 with the reason in `why`.
 */
#include "RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tagmetry {

int OpenRegularFile(const std::string& path, struct stat& st, std::string& why) {
  // O_NONBLOCK: opening a FIFO without it waits for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    // Read before close, which may change errno.
    why = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace tagmetry
