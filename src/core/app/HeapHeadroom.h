#pragma once

// Asks the C library to grow and trim its heaps in steps of a few megabytes instead of page by page. Call
// once at the start of main(). A large datafile is read on two threads, and the second thread's heap
// otherwise grows a page at a time as the file's texts are made; each step takes the process's memory map
// for itself and stalls the other thread while it provides pages for records (measured: 136 stalls for a
// 42 MB file instead of about 20, and a tenth more time to open it). The cost is up to the step's size of
// freed memory kept at the top of each heap.
void KeepHeapHeadroom();
