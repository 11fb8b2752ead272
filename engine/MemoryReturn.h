// Start-up setting that makes large freed blocks go back to the system instead of staying with the allocator.
#pragma once

namespace engine {

// glibc's allocator raises its mmap threshold each time a large mmapped block is freed, so a
// buffer freed and made again (a render target per project load, a decoded picture) ends up on
// the heap, where freeing it keeps the pages. Fixing the threshold keeps such buffers mmapped:
// freeing one unmaps it. Call once, first thing in main, before other threads start. Elsewhere
// than on glibc it does nothing.
void returnLargeFreedBlocksToSystem();

// The threshold fixed by returnLargeFreedBlocksToSystem(), in bytes.
constexpr int largeBlockBytes = 256 * 1024;

} // namespace engine
