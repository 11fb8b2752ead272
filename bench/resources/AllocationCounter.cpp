// Wraps malloc and friends to follow the heap's size; every library's allocations count.
#include "bench/resources/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARVIC_NO_COUNTING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARVIC_NO_COUNTING 1
#endif
#endif

namespace {
// Follows the live heap from the start of the program; the other two describe the window that
// resetPeak opens.
std::atomic<std::int64_t> current { 0 };
std::atomic<std::int64_t> base { 0 };
std::atomic<std::int64_t> peak { 0 };
} // namespace

#ifndef TARVIC_NO_COUNTING
namespace {
void grew(void* p)
{
    if (!p)
        return;
    // fetch_add returns the old total, so the size is added again to get the new one. The usable
    // size is counted because shrank can read the same figure back from the pointer.
    const std::int64_t now
        = current.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p))) + malloc_usable_size(p);
    std::int64_t seen = peak.load();
    // A failed exchange reloads seen, so the loop ends once this total is stored or another thread
    // has stored one at least as high.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) { }
}
void shrank(void* p)
{
    if (p)
        current.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)));
}
} // namespace

extern "C" {
// The C library's own entry points; calling malloc from its wrapper would recurse without end.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t size)
{
    void* p = __libc_malloc(size);
    grew(p);
    return p;
}
void* calloc(std::size_t n, std::size_t size)
{
    void* p = __libc_calloc(n, size);
    grew(p);
    return p;
}
void* realloc(void* old, std::size_t size)
{
    // Has to come first, since the old block's size cannot be read once realloc has released it.
    shrank(old);
    void* p = __libc_realloc(old, size);
    // Null with a nonzero size means failure: the old block is still alive and is counted again.
    grew(p ? p : (size ? old : nullptr));
    return p;
}
void free(void* p)
{
    shrank(p);
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size)
{
    void* p = __libc_memalign(alignment, size);
    grew(p);
    return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size)
{
    void* p = memalign(alignment, size);
    if (!p)
        return 12;
    *out = p;
    return 0;
}
}
#endif

namespace bench {

bool allocationCounting()
{
#ifdef TARVIC_NO_COUNTING
    return false;
#else
    return true;
#endif
}

void resetPeak()
{
    base = current.load();
    peak = base.load();
}

std::int64_t peakBytes()
{
    // Starting at 10 MB and peaking at 14 MB gives 4 MB.
    return allocationCounting() ? peak.load() - base.load() : 0;
}

} // namespace bench
