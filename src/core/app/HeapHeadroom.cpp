#include "app/HeapHeadroom.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepHeapHeadroom()
{
#if defined(__GLIBC__)
    mallopt(M_TOP_PAD, 4 << 20);
#endif
}
