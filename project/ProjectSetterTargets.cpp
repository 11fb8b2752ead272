// Offering a batch of server feedback to every action block of one registry view.
#include "project/ProjectSetterTargets.h"

#include <unordered_map>

namespace project {

ProjectSetterTargets::ProjectSetterTargets(std::shared_ptr<RegistryViewSlot> viewsArg)
    : views(std::move(viewsArg))
{ }

void ProjectSetterTargets::applySetters(
    const networkLayer::setterBatch& SCList, const std::optional<asio::ip::address>& localAddress)
{
    const std::shared_ptr<const RegistryView> view = views->load();
    applySetters(*view, SCList, localAddress);
}

void ProjectSetterTargets::applySetters(const RegistryView& view, const networkLayer::setterBatch& SCList,
    const std::optional<asio::ip::address>& localAddress)
{
    // The controls of each block, in registration order, in one walk of the registry.
    std::unordered_map<std::int32_t, std::vector<networkLayer::setterControl>> usingBlock;
    for (const RegistryView::Entry& e : view.entries)
        if (!e.GO.expired())
            usingBlock[e.actionBlockID].push_back({ e.ID, e.type, e.GO });
    static const std::vector<networkLayer::setterControl> none;
    for (const auto& block : view.blocks) {
        if (!block || block->setters.empty())
            continue;
        auto it = usingBlock.find(block->ID);
        block->checkAndExecuteSetters(SCList, it == usingBlock.end() ? none : it->second, localAddress);
    }
}

} // namespace project
