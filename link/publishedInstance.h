// A static through which a scene-wide component publishes itself to every thread.
#pragma once

#include <atomic>

// Reads as the published instance, or null before publication and after withdrawal. Safe
// to read from any thread; whether the instance may be used from that thread is the
// instance's own contract.
template <class T> class publishedInstance {
public:
    T* load() const { return instance.load(std::memory_order_acquire); }
    T* operator->() const { return load(); }
    operator T*() const { return load(); }
    explicit operator bool() const { return load() != nullptr; }

    void publish(T* self) { instance.store(self, std::memory_order_release); }
    // Clears the static only while it still names `self`, so a newer instance stays.
    void withdraw(T* self)
    {
        T* expected = self;
        instance.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    }

private:
    std::atomic<T*> instance { nullptr };
};
