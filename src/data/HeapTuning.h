#pragma once

// Process-wide settings of the C library's allocator, made once at start-up.
class HeapTuning {
public:
    // Writing a PDF compresses every page through a fresh zlib stream of a few hundred KB.
    // With the allocator's defaults each of those is handed back to the system when freed
    // and asked for again, zeroed, for the next page: for 2,500 pages of report cards that
    // churn cost as much as the compression itself. Keeping up to 64 MB of freed memory in
    // the process (and serving blocks under 4 MB from it) ends the churn; the peak a report
    // needs stays what it was.
    static void keepFreedMemory();
};
