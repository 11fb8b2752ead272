// The resource registry as the server commands reach it.
#pragma once

#include "connection/IResourceRegistry.h"
#include "engine/Handle.h"

class templateGlobalManager;

namespace project {

// Installed by the project manager. Any thread: the list is handed to the main thread,
// where the manager, if it still lives, starts its reload.
class ResourceRegistrySeam : public networkLayer::IResourceRegistry {
public:
    explicit ResourceRegistrySeam(engine::Handle<templateGlobalManager> manager);

    void clearAndAppendResources(std::vector<std::shared_ptr<networkLayer::resource>> list) override;

private:
    engine::Handle<templateGlobalManager> manager;
};

} // namespace project
