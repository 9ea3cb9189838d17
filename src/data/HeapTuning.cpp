#include "HeapTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void HeapTuning::keepFreedMemory() {
#if defined(__GLIBC__)
    // Also fixes the size from which blocks are mapped on their own at the default 128 KB
    // (the allocator would otherwise raise it as large blocks come and go), so large buffers
    // still go back to the system as soon as they are freed.
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}
