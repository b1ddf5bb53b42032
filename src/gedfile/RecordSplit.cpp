#include "RecordSplit.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "GedLine.h"

namespace tagmetry {

namespace {

// The first record start in [from, from + window), or -1. `from` >= 1: the
// byte before it tells whether a line starts there.
std::int64_t RecordStartNear(const TGedFile& file, std::int64_t from, std::size_t window) {
  const std::int64_t at = from - 1;
  const auto n = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(window), file.Size() - at));
  std::string buf(n, '\0');
  file.ReadAt(at, buf.data(), n);
  const bool toEnd = at + static_cast<std::int64_t>(n) == file.Size();
  for (std::size_t q = 1; q < n; ++q) {
    // A line starts after LF, and after a CR that is not the first half of CR LF.
    const char prev = buf[q - 1];
    if (prev != '\n' && !(prev == '\r' && buf[q] != '\n')) continue;
    std::size_t e = q;
    while (e < n && buf[e] != '\n' && buf[e] != '\r') ++e;
    // Only a whole line can be told: its label may hide a CONC tag further on.
    if (e == n && !toEnd) return -1;
    if (StartsRecord(std::string_view(buf.data() + q, e - q))) return at + static_cast<std::int64_t>(q);
    q = e;
  }
  return -1;
}

}  // namespace

std::vector<std::int64_t> SplitAtRecords(const TGedFile& file, std::int64_t partBytes) {
  const std::int64_t size = file.Size();
  partBytes = std::max<std::int64_t>(partBytes, 1);
  const auto window = static_cast<std::size_t>(std::clamp<std::int64_t>(partBytes, 64 << 10, 1 << 20));
  std::vector<std::int64_t> bounds{0};
  for (std::int64_t t = partBytes; t < size; t += partBytes) {
    if (t <= bounds.back()) continue;
    const std::int64_t p = RecordStartNear(file, t, window);
    if (p > bounds.back() && p < size) bounds.push_back(p);
  }
  bounds.push_back(size);
  return bounds;
}

}  // namespace tagmetry
