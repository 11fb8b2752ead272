// Fixing glibc's mmap and trim thresholds.
#include "engine/MemoryReturn.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void returnLargeFreedBlocksToSystem()
{
#if defined(__GLIBC__)
    // Setting either threshold turns off glibc's dynamic adjustment of both.
    // Under a sanitizer's allocator both calls do nothing, which is fine there.
    mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, 2 * largeBlockBytes);
#endif
}

} // namespace engine
