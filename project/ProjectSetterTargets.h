// The loaded project's action blocks as the setter thread offers them server feedback.
#pragma once

#include "actions/ISetterTargets.h"
#include "project/RegistryView.h"

#include <memory>

namespace project {

// Installed by the project manager. Each batch is applied to one published view of blocks and
// registry, so a project changing meanwhile on the main thread never shows half-changed.
class ProjectSetterTargets : public networkLayer::ISetterTargets {
public:
    explicit ProjectSetterTargets(std::shared_ptr<RegistryViewSlot> views);
    void applySetters(const networkLayer::setterBatch& SCList,
        const std::optional<asio::ip::address>& localAddress) override;
    // The same on a given view.
    static void applySetters(const RegistryView& view, const networkLayer::setterBatch& SCList,
        const std::optional<asio::ip::address>& localAddress);

private:
    std::shared_ptr<RegistryViewSlot> views;
};

} // namespace project
