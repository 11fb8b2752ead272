// Hands received resource lists to the project manager's next frame.
#include "project/ResourceRegistrySeam.h"

#include "project/templateGlobalManager.h"

namespace project {

// Received lists are only left in the mailbox, so that call returns before anything is registered,
// while clearing acts on the manager directly and does nothing once the handle no longer yields
// one.
ResourceRegistrySeam::ResourceRegistrySeam(
    std::shared_ptr<ResourceMailbox> mailbox, engine::Handle<templateGlobalManager> manager)
    : mailbox(std::move(mailbox))
    , manager(std::move(manager))
{ }

void ResourceRegistrySeam::clearAllResources()
{
    if (templateGlobalManager* m = manager.get())
        m->clearAllResources();
}

void ResourceRegistrySeam::clearAndAppendResources(std::vector<std::shared_ptr<networkLayer::resource>> list)
{
    mailbox->post({ false, std::move(list) });
}

} // namespace project
