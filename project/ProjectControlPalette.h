// The project manager's palette as the server commands reach it.
#pragma once

#include "connection/IControlPalette.h"
#include "engine/Handle.h"

class templateGlobalManager;

namespace project {

// Installed by the project manager; main thread. Does nothing once the manager is gone.
class ProjectControlPalette : public networkLayer::IControlPalette {
public:
    explicit ProjectControlPalette(engine::Handle<templateGlobalManager> manager);
    void addCtrlTemplate(std::shared_ptr<networkLayer::templateCtrl> ctrl,
        std::shared_ptr<networkLayer::actionBlock> AB) override;
    void addComplexTemplate(std::shared_ptr<networkLayer::templateCtrl> ctrl,
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> children,
        std::vector<std::shared_ptr<networkLayer::actionBlock>> ABList) override;
    void clearControlTemplates() override;

private:
    engine::Handle<templateGlobalManager> manager;
};

} // namespace project
