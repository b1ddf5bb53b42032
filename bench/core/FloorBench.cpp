// What reading a file costs before any analysis: the floors the analysis is
// measured against.
//   bench_floor FILE [repeats]
// Prints the best time of: streaming the file through one reused 1 MiB buffer
// counting line ends, and mapping it and counting line ends.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Jumps from one line end to the next with memchr and steps past each. For "a\nb\n" it finds
// offsets 1 and 3, then searches zero bytes, gets null and returns 2.
long CountEnds(const char* p, std::size_t n) {
  long ends = 0;
  for (const char* end = p + n; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))); ++p)
    ++ends;
  return ends;
}

// Returns -1 if the file can't be opened. A line end is a single byte, so none is split between
// two buffers and the counts of the pieces simply add up.
long Streamed(const char* file) {
  const int fd = ::open(file, O_RDONLY);
  if (fd < 0) return -1;
  constexpr std::size_t kBuf = 1 << 20;
  std::unique_ptr<char[]> buf(new char[kBuf]);
  long ends = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buf.get(), kBuf);
    if (got <= 0) break;
    ends += CountEnds(buf.get(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return ends;
}

long Mapped(const char* file) {
  const int fd = ::open(file, O_RDONLY);
  if (fd < 0) return -1;
  struct stat st {};
  ::fstat(fd, &st);
  const auto size = static_cast<std::size_t>(st.st_size);
  // mmap refuses a length of zero, so an empty file is left unmapped with a null pointer and
  // counts as 0. A mapping stays valid after its descriptor is closed.
  void* m = size ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
  ::close(fd);
  if (m == MAP_FAILED) return -1;
  const long ends = m ? CountEnds(static_cast<const char*>(m), size) : 0;
  if (m) ::munmap(m, size);
  return ends;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_floor FILE [repeats]\n");
    return 2;
  }
  const int repeats = argc > 2 ? std::stoi(argv[2]) : 5;
  double bestStream = 1e9, bestMap = 1e9;
  long ends = 0;
  for (int i = 0; i < repeats; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    ends = Streamed(argv[1]);
    bestStream = std::min(bestStream, Seconds(t0));
    t0 = std::chrono::steady_clock::now();
    // The two ways check each other. For a file that can't be opened both give -1, so nothing is
    // reported here and the exit code below becomes 1.
    if (Mapped(argv[1]) != ends) std::fprintf(stderr, "counts differ\n");
    bestMap = std::min(bestMap, Seconds(t0));
  }
  std::printf("%ld line ends\n", ends);
  std::printf("streamed, 1 MiB buffer  %.3f s\n", bestStream);
  std::printf("mapped                  %.3f s\n", bestMap);
  return ends < 0 ? 1 : 0;
}
