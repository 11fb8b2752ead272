// The component that joins a live control's object to its record, and the edit-mode flags.
#pragma once

#include "documents/templateCtrl.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

// One on every control template. ctrlData is the very record the registry (or the palette)
// holds for the object, shared, so a change made through either is seen through the other.
// The statics are written on the main thread and read from any thread (runs on the
// sequential thread test editMode), hence atomic.
class Edit : public engine::Component {
public:
    std::shared_ptr<networkLayer::templateCtrl> ctrlData;

    static inline std::atomic<bool> editMode { false };
    // The next click on a control hands its identifier to pickCallback.
    static inline std::atomic<bool> pickMode { false };
    // The control whose context menu or property window is open; main thread only.
    static inline engine::Handle<engine::SceneObject> contextualMenuParent;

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
