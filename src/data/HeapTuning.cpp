#include "HeapTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void HeapTuning::keepFreedMemory() {
#if defined(__GLIBC__)
    // The PDF writer's two 16 MB buffers of every page come from the heap and stay there:
    // blocks are mapped on their own only from 20 MB up, and the heap is given back to the
    // system only once more than 64 MB of it lie free at its end. Only the part of a buffer a
    // page really fills is ever touched, so the peak grows by that part, not by 32 MB.
    mallopt(M_MMAP_THRESHOLD, 20 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}
