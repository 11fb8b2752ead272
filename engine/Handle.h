// Weak handles: references to scene objects and components that outlive a call.
#pragma once

#include "engine/Trackable.h"

#include <memory>
#include <type_traits>

namespace engine {

// A handle reads empty (get() returns null, bool false) once its target has been
// destroyed. Copy it freely, queue it to other threads, keep it in statics; only
// dereference it on the main thread, where objects are destroyed.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) { }
    Handle(T* target)
        : ptr(target)
    {
        if (target)
            token = static_cast<const Trackable*>(target)->lifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other)
        : Handle(other.get())
    { }

    T* get() const { return token && token->alive.load(std::memory_order_acquire) ? ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }
    void reset() { *this = Handle(); }

    // Two handles are equal when they were made for the same target; a handle to a
    // destroyed target equals an empty one.
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr { nullptr };
    std::shared_ptr<LifeToken> token;
};

// Narrows a handle to a derived type; empty when the target is of another type.
template <class To, class From> Handle<To> handleCast(const Handle<From>& from)
{
    return Handle<To>(dynamic_cast<To*>(from.get()));
}

} // namespace engine
