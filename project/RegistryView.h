// A whole, unchanging picture of the live-control registry and the action blocks.
#pragma once

#include "actions/model/actionBlock.h"
#include "documents/base/DocumentEnums.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace project {

// Published by the main thread after every change to the registry or the block list; any
// thread takes the latest one and reads it without a lock while the main thread goes on.
// The blocks are shared with the list and never changed in place (a change swaps in a new
// block), so the picture stays true to the moment it was taken.
struct RegistryView {
    struct Entry {
        std::int32_t ID { -1 };
        networkLayer::ctrlType type { networkLayer::ctrlType::NULL_ };
        std::int32_t actionBlockID { -1 };
        // Dereference on the main thread only.
        engine::Handle<engine::SceneObject> GO;
    };
    std::vector<Entry> entries;
    std::vector<std::shared_ptr<const networkLayer::actionBlock>> blocks;

    // Entries whose object has gone since are skipped (a handle's state reads safely from
    // any thread). The first entry with that ID, or null.
    const Entry* find(std::int32_t ID) const;
    // The IDs of the entries whose actionBlockID is that one, in registration order.
    std::vector<std::int32_t> controlsUsingActionBlock(std::int32_t actionBlockID) const;
    // The first block with that ID, or null.
    std::shared_ptr<const networkLayer::actionBlock> block(std::int32_t ID) const;
};

// The slot the views are published through; shared, so a reader on another thread keeps
// it after the manager is gone.
class RegistryViewSlot {
public:
    RegistryViewSlot()
        : view(std::make_shared<const RegistryView>())
    { }
    std::shared_ptr<const RegistryView> load() const
    {
        std::lock_guard lock(mutex);
        return view;
    }
    void store(std::shared_ptr<const RegistryView> next)
    {
        std::lock_guard lock(mutex);
        view.swap(next);
        // The old view is released outside the lock, with `next`.
    }

private:
    mutable std::mutex mutex;
    std::shared_ptr<const RegistryView> view;
};

} // namespace project
