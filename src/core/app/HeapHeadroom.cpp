#include "core/app/HeapHeadroom.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepHeapHeadroom()
{
#if defined(__GLIBC__)
    constexpr int Step = 4 << 20;
    mallopt(M_TOP_PAD, Step);
    mallopt(M_MMAP_THRESHOLD, Step);
#endif
}
