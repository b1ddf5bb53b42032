/*
 * Asks glibc to trim its heap; elsewhere the call does nothing.
 */
#include "FreeMemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tagmetry {

void ReleaseFreeMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace tagmetry
