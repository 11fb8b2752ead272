// The resource registry as the server commands reach it.
#pragma once

#include "connection/IResourceRegistry.h"
#include "engine/Handle.h"
#include "project/ResourceSeams.h"

#include <memory>

class templateGlobalManager;

namespace project {

// Installed by the project manager. Any thread: the list goes to the manager's mailbox,
// and the manager, while it lives, starts its reload at its next frame. Dropping every
// resource (main thread) goes to the manager at once, which registers the built-in sprites
// again, so the demo's base templates find their pictures.
class ResourceRegistrySeam : public networkLayer::IResourceRegistry {
public:
    ResourceRegistrySeam(
        std::shared_ptr<ResourceMailbox> mailbox, engine::Handle<templateGlobalManager> manager);

    void clearAndAppendResources(std::vector<std::shared_ptr<networkLayer::resource>> list) override;
    void clearAllResources() override;

private:
    std::shared_ptr<ResourceMailbox> mailbox;
    engine::Handle<templateGlobalManager> manager;
};

} // namespace project
