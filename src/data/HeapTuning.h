#pragma once

// Process-wide settings of the C library's allocator, made once at start-up.
class HeapTuning {
public:
    // Writing a PDF compresses every page through a fresh zlib stream of a few hundred KB.
    // With the allocator's defaults the freed stream is handed back to the system at once
    // and asked for again, zeroed, for the next page: for 2,500 pages of report cards that
    // churn cost as much as the compression itself. Keeping up to 8 MB of freed memory in
    // the process ends it and adds at most that much to the peak.
    static void keepFreedMemory();
};
