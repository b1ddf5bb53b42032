/*
 * Rounds the range inward to whole 2 MiB blocks and ignores madvise's result, as the advice never
 * alters the contents; smaller ranges may hold none.
 */
#include "HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace tagmetry {

void AdviseHugePages(const void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHuge = 2u << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kHuge - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace tagmetry
