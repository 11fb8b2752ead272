// The project manager as the model widgets and the inventory reach it: records, blocks and the render-layer pool.
#pragma once

#include "controls/ControlProject.h"
#include "engine/Handle.h"

class templateGlobalManager;

namespace project {

// Installed by the project manager while it lives; every call goes to it. A gone manager
// answers no record, no block and layer 10.
class ProjectControlSeam : public ControlProject {
public:
    explicit ProjectControlSeam(engine::Handle<templateGlobalManager> manager);

    std::shared_ptr<networkLayer::templateCtrl> getControlData(engine::SceneObject& object) override;
    std::shared_ptr<const networkLayer::actionBlock> getActionBlock(std::int32_t ID) override;
    int AvailableMeshLayer() override;
    void FreedMeshLayer(int layer) override;

private:
    engine::Handle<templateGlobalManager> manager;
};

} // namespace project
