#pragma once

// Process-wide settings of the C library's allocator, made once at start-up.
class HeapTuning {
public:
    // Writing a PDF compresses every page through a fresh zlib stream and reads the page
    // back through a 16 MB buffer. With the allocator's defaults each of these is mapped
    // from the system, touched page by page and handed back, for every page: for 2,500
    // pages of report cards that churn cost about as much as the compression itself.
    // Keeping them in the process ends it; what a page really touches stays resident.
    static void keepFreedMemory();
};
