// Offering a batch of server feedback to every action block of one registry view.
#include "project/ProjectSetterTargets.h"

#include "actions/model/setterBatchIndex.h"

#include <unordered_map>

namespace project {

ProjectSetterTargets::ProjectSetterTargets(std::shared_ptr<RegistryViewSlot> viewsArg)
    : views(std::move(viewsArg))
{ }

void ProjectSetterTargets::applySetters(
    const networkLayer::setterBatch& SCList, const std::optional<asio::ip::address>& localAddress)
{
    // One view for the whole batch, so a project changing meanwhile never shows half-changed.
    const std::shared_ptr<const RegistryView> view = views->load();
    std::shared_ptr<const controlsByBlock> users;
    {
        std::lock_guard lock(cacheLock);
        if (cachedView != view) {
            // The controls of each block, in registration order, in one walk of the registry.
            auto fresh = std::make_shared<controlsByBlock>();
            for (const RegistryView::Entry& e : view->entries)
                if (!e.GO.expired())
                    (*fresh)[e.actionBlockID].push_back({ e.ID, e.type, e.GO });
            cachedView = view;
            cachedControls = std::move(fresh);
        }
        users = cachedControls;
    }
    const networkLayer::setterBatchIndex index(SCList);
    static const std::vector<networkLayer::setterControl> none;
    for (const auto& block : view->blocks) {
        if (!block || block->setters.empty())
            continue;
        auto it = users->find(block->ID);
        block->checkAndExecuteSetters(SCList, it == users->end() ? none : it->second, localAddress, &index);
    }
}

} // namespace project
