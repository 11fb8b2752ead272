// Hands received resource lists to the project manager on the main thread.
#include "project/ResourceRegistrySeam.h"

#include "link/multiThreadManager.h"
#include "project/templateGlobalManager.h"

namespace project {

ResourceRegistrySeam::ResourceRegistrySeam(engine::Handle<templateGlobalManager> manager)
    : manager(std::move(manager))
{ }

void ResourceRegistrySeam::clearAndAppendResources(std::vector<std::shared_ptr<networkLayer::resource>> list)
{
    auto start = [manager = manager, list = std::move(list)]() mutable {
        if (auto* m = manager.get())
            m->clearAndAppendResources(std::move(list));
    };
    if (multiThreadManager* queues = multiThreadManager::MTMStatic.load(); queues && !queues->isMainThread())
        queues->enqueueActionOnMainThread(std::move(start));
    else
        start();
}

} // namespace project
