/*
 * Maps a regular file read-only and unmaps it when its owner goes. The constructor checks type and
 * size before mapping, and a failure after the open closes the descriptor and throws through Fail.
 * Success closes it too, as a mapping outlives its descriptor. Moves empty the source, so one
 * object alone unmaps.
 */
#include "MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tagmetry {

namespace {
[[noreturn]] void Fail(const std::string& fileName, const std::string& reason) {
  throw EFileIOError("Cannot read file \"" + fileName + "\": " + reason);
}
}  // namespace

TMappedFile::TMappedFile(const std::string& fileName, bool populate) {
  int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(fileName, std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, since close may overwrite errno.
    int e = errno;
    ::close(fd);
    Fail(fileName, std::strerror(e));
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    Fail(fileName, std::strerror(EISDIR));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(fileName, "not a regular file");
  }
  FSize = static_cast<std::size_t>(st.st_size);
  // mmap refuses a length of zero, so an empty file keeps a null FData and FMapped false.
  if (FSize > 0) {
    void* p = ::mmap(nullptr, FSize, PROT_READ, MAP_PRIVATE | (populate ? MAP_POPULATE : 0), fd, 0);
    if (p == MAP_FAILED) {
      int e = errno;
      ::close(fd);
      Fail(fileName, std::strerror(e));
    }
    ::madvise(p, FSize, MADV_SEQUENTIAL);
    FData = static_cast<const char*>(p);
    FMapped = true;
  }
  ::close(fd);
}

void AdviseHugePages(const void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHuge = 2u << 20;
  // Begin rounds up and end down: 6 MiB starting at 3 MiB gives [4, 8) MiB. A buffer without a
  // whole block gives end <= begin and no call.
  const auto begin = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHuge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

TMappedFile::~TMappedFile() { Release(); }

TMappedFile::TMappedFile(TMappedFile&& other) noexcept
    : FData(std::exchange(other.FData, nullptr)),
      FSize(std::exchange(other.FSize, 0)),
      FMapped(std::exchange(other.FMapped, false)) {}

TMappedFile& TMappedFile::operator=(TMappedFile&& other) noexcept {
  if (this != &other) {
    Release();
    FData = std::exchange(other.FData, nullptr);
    FSize = std::exchange(other.FSize, 0);
    FMapped = std::exchange(other.FMapped, false);
  }
  return *this;
}

void TMappedFile::Release() {
  if (FMapped) ::munmap(const_cast<char*>(FData), FSize);
  FData = nullptr;
  FSize = 0;
  FMapped = false;
}

}  // namespace tagmetry
