// The edit-mode flags of the control event bridge that action blocks and controls read.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

// Only the static flags live here so far; the per-control component grows around them.
// Written on the main thread, read from any thread (runs on the sequential thread test
// editMode), hence atomic.
class Edit {
public:
    static inline std::atomic<bool> editMode { false };
    // The next click on a control hands its identifier to pickCallback.
    static inline std::atomic<bool> pickMode { false };

    static void setPickCallback(std::function<void(std::int32_t)> callback)
    {
        std::lock_guard lock(pickCallbackLock());
        pickCallbackSlot() = std::move(callback);
    }
    static std::function<void(std::int32_t)> pickCallback()
    {
        std::lock_guard lock(pickCallbackLock());
        return pickCallbackSlot();
    }

private:
    static std::mutex& pickCallbackLock()
    {
        static std::mutex lock;
        return lock;
    }
    static std::function<void(std::int32_t)>& pickCallbackSlot()
    {
        static std::function<void(std::int32_t)> slot;
        return slot;
    }
};
