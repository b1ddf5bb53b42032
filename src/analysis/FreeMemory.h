// Hands memory freed by other threads back to the system: their heaps would
// otherwise keep it while this process goes on with less.
#pragma once

namespace tagmetry {

void ReleaseFreeMemory();

}  // namespace tagmetry
