// The counter behind instance ids.
#include "engine/gfx/InstanceId.h"

#include <atomic>

namespace engine {

std::uint64_t InstanceId::next()
{
    static std::atomic<std::uint64_t> counter { 1ull << 40 };
    return counter.fetch_add(1, std::memory_order_relaxed);
}

} // namespace engine
