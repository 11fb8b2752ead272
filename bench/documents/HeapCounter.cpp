// Replaces the global allocation functions with counting ones; kept in its own file so that no
// caller sees their bodies.
#include "HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <pugixml.hpp>

namespace {

// Routes operator new, operator delete and pugixml's memory hooks through one pair of functions
// that keep a live byte total and its peak. Both sides count what malloc_usable_size reports, so a
// free subtracts what its allocation added without a stored size.
std::atomic<std::size_t> live { 0 };
std::atomic<std::size_t> peak { 0 };

void* countedAllocate(std::size_t size)
{
    // malloc(0) may return null, which operator new would turn into bad_alloc.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        return nullptr;
    std::size_t usable = malloc_usable_size(p);
    std::size_t now = live.fetch_add(usable) + usable;
    std::size_t seen = peak.load();
    // A failed exchange reloads seen, so the loop ends once this total or a higher one is stored.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) { }
    return p;
}

void countedFree(void* p)
{
    if (!p)
        return;
    live.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

// Runs during static initialization; pugixml's default functions call malloc directly and would
// bypass the counters.
const bool pugiCounted = [] {
    pugi::set_memory_management_functions(countedAllocate, countedFree);
    return true;
}();

} // namespace

namespace heapCounter {

std::size_t liveBytes()
{
    return live.load();
}

std::size_t peakBytes()
{
    return peak.load();
}

void resetPeak()
{
    peak.store(live.load());
}

} // namespace heapCounter

void* operator new(std::size_t size)
{
    if (void* p = countedAllocate(size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    countedFree(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    countedFree(p);
}
