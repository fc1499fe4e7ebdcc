#pragma once

// How the process's allocator treats large blocks. Every save reads,
// splices and writes its chapter through buffers of the chapter's size.
// By default glibc maps each such block afresh and unmaps it when freed, so
// every save pays a page fault per 4 KiB of chapter, dearly so on a virtual
// machine; kept in the heap, a freed block serves the next save.
namespace ProcessMemory {

// Blocks up to 32 MiB come from the heap, which gives memory back to the
// system only once 128 MiB of it are free at its top.
void keepLargeBlocks();

} // namespace ProcessMemory
