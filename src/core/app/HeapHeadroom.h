#pragma once

// Asks the C library to grow its heaps a few megabytes at a time instead of page by page, and to take
// requests below the same size from the heaps. Call once at the start of main().
//
// A large datafile is read on two threads. Page by page, the second thread's heap grows with each few texts
// it makes, and each step takes the process's memory map for itself and stalls the other thread while it
// provides pages for records (measured: 136 stalls for a 42 MB file instead of about 20, and a tenth more time
// to open it). Setting the step fixes the size from which requests are mapped on their own; left at its
// start value, the log reader's runs of records would each be mapped and unmapped (a fifth more time to open
// a 200 MB log file), so it is set to the step's size too. The cost is up to the step's size of freed memory
// kept at the top of each heap.
void KeepHeapHeadroom();
