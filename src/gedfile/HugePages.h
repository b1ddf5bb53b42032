// Large working buffers backed by 2 MiB pages where the system allows it.
#pragma once

#include <cstddef>

namespace tagmetry {

// Asks for huge pages over the whole 2 MiB blocks of [p, p + bytes): large
// working buffers then take one page fault per 2 MiB instead of per 4 KiB.
void AdviseHugePages(const void* p, std::size_t bytes);

}  // namespace tagmetry
