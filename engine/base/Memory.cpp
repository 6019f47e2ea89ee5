#include "engine/base/Memory.h"

#include <cstdlib>  // brings in the C library's own macros

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void keepLargeBlocksSeparate(unsigned long bytes) {
#if defined(__GLIBC__)
    // Setting the mapping threshold fixes it (no dynamic raise); trimming follows it.
    mallopt(M_MMAP_THRESHOLD, int(bytes));
    mallopt(M_TRIM_THRESHOLD, int(bytes));
#else
    (void)bytes;
#endif
}

void returnFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
