// Process-unique ids that name CPU-side resources in the renderer's GPU caches.
#pragma once

#include <cstdint>

namespace engine {

// Never 0 and never reused; a copy (or the target of an assignment) gets an id of its own,
// so two resources never share a cache entry. The ids start far above the render
// textures' ids, which share the renderer's texture cache keys.
class InstanceId {
public:
    InstanceId()
        : value_(next())
    { }
    InstanceId(const InstanceId&)
        : InstanceId()
    { }
    InstanceId& operator=(const InstanceId&)
    {
        value_ = next();
        return *this;
    }
    std::uint64_t value() const { return value_; }

private:
    static std::uint64_t next();
    std::uint64_t value_;
};

} // namespace engine
