// The resource registry as the server commands reach it.
#pragma once

#include "connection/IResourceRegistry.h"
#include "project/ResourceSeams.h"

#include <memory>

namespace project {

// Installed by the project manager. Any thread: the list goes to the manager's mailbox,
// and the manager, while it lives, starts its reload at its next frame.
class ResourceRegistrySeam : public networkLayer::IResourceRegistry {
public:
    explicit ResourceRegistrySeam(std::shared_ptr<ResourceMailbox> mailbox);

    void clearAndAppendResources(std::vector<std::shared_ptr<networkLayer::resource>> list) override;

private:
    std::shared_ptr<ResourceMailbox> mailbox;
};

} // namespace project
