// The project manager's action blocks as the default-block builders reach them.
#pragma once

#include "actions/IActionBlockHolder.h"
#include "engine/Handle.h"

class templateGlobalManager;

namespace project {

// Installed by the project manager; main thread. Answers none and does nothing once the
// manager is gone.
class ProjectBlockHolder : public networkLayer::IActionBlockHolder {
public:
    explicit ProjectBlockHolder(engine::Handle<templateGlobalManager> manager);
    std::int32_t getNewActionBlockID() override;
    std::shared_ptr<networkLayer::actionBlock> getActionBlock(std::int32_t ID) override;
    void updateActionBlock(std::shared_ptr<networkLayer::actionBlock> block) override;

private:
    engine::Handle<templateGlobalManager> manager;
};

} // namespace project
