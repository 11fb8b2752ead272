// The loaded project's action blocks as the setter thread offers them server feedback.
#pragma once

#include "actions/ISetterTargets.h"
#include "project/RegistryView.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace project {

// Installed by the project manager. Each batch is applied to one published view of blocks and
// registry, so a project changing meanwhile on the main thread never shows half-changed.
class ProjectSetterTargets : public networkLayer::ISetterTargets {
public:
    explicit ProjectSetterTargets(std::shared_ptr<RegistryViewSlot> views);
    void applySetters(const networkLayer::setterBatch& SCList,
        const std::optional<asio::ip::address>& localAddress) override;

private:
    using controlsByBlock = std::unordered_map<std::int32_t, std::vector<networkLayer::setterControl>>;

    std::shared_ptr<RegistryViewSlot> views;
    // The controls of each block for the last view seen: views change far less often than
    // feedback arrives. Guards the cache only; batches come from the one setter thread.
    std::mutex cacheLock;
    std::shared_ptr<const RegistryView> cachedView;
    std::shared_ptr<const controlsByBlock> cachedControls;
};

} // namespace project
