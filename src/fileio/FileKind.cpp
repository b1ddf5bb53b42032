/*
 * Works on paths through lstat, readlink and stat, so nothing is opened. The link walk hands back
 * the first path that is no link, and the same-file test falls back on that walk when either path
 * cannot be stat'ed.
 */
#include "FileKind.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace tagmetry {

std::string ResolveLinks(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path p(path);
  // The kernel gives up after 40 links; so do we, as it would on open.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    // Any lstat failure also ends the walk, so a missing end comes back as a path, not an error.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p.string();
    // One spare byte exposes truncation: for a size of 10 the buffer holds 11, and reading 11
    // means the link grew.
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
    if (n < 0) throw EFileWriteError(std::strerror(errno));
    if (static_cast<std::size_t>(n) >= buf.size()) throw EFileWriteError("the link changed while it was read");
    const fs::path to(std::string(buf.data(), static_cast<std::size_t>(n)));
    // A relative target counts from the link's own folder: /a/b/l to ../c gives /a/b/../c.
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  throw EFileWriteError(std::strerror(ELOOP));
}

std::string NotARegularFile(unsigned mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  if (S_ISFIFO(mode)) return "it is a named pipe (FIFO), not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  return "it is not a regular file";
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  std::string ra, rb;
  try {
    ra = ResolveLinks(a);
    rb = ResolveLinks(b);
  } catch (const EFileWriteError&) {
    return a == b;
  }
  std::error_code ea, eb;
  // Resolves the part that exists and tidies the rest textually, so files not yet created can
  // match.
  const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(ra), ea);
  const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(rb), eb);
  if (ea || eb) return ra == rb;
  return ca == cb;
}

}  // namespace tagmetry
