/*
 * Raises glibc's mmap and trim thresholds, keeping large freed blocks in the heap.
 */
#include "platform/sys/ProcessMemory.h"

#include <malloc.h>

namespace ProcessMemory {

void keepLargeBlocks()
{
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
}

} // namespace ProcessMemory
