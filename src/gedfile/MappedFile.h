// Read-only view of a whole file: a memory map, so lines can be views into it.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tagmetry {

// A file that cannot be opened or read; the message names the file and the reason.
class EFileIOError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Asks for huge pages over the whole 2 MiB blocks of [p, p + bytes): large
// working buffers then take one page fault per 2 MiB instead of per 4 KiB.
void AdviseHugePages(const void* p, std::size_t bytes);

class TMappedFile {
 public:
  TMappedFile() = default;
  explicit TMappedFile(const std::string& fileName, bool populate = false);
  ~TMappedFile();
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;
  TMappedFile(TMappedFile&& other) noexcept;
  TMappedFile& operator=(TMappedFile&& other) noexcept;

  std::string_view Bytes() const { return {FData, FSize}; }

 private:
  void Release();
  const char* FData = nullptr;
  std::size_t FSize = 0;
  bool FMapped = false;
};

}  // namespace tagmetry
