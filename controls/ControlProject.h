// What the live controls need of the project manager (records, action blocks, render layers); the project manager implements it.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class SceneObject;
}

namespace networkLayer {
class actionBlock;
class templateCtrl;
}

// The project manager publishes itself in `instance`; tests install a double. Main thread only.
class ControlProject {
public:
    virtual ~ControlProject() = default;

    // The record registered for a control's object; null for an object that is not a control.
    virtual std::shared_ptr<networkLayer::templateCtrl> getControlData(engine::SceneObject& object) = 0;
    // The loaded project's block of that ID; null for -1, an unknown ID or no project.
    virtual std::shared_ptr<const networkLayer::actionBlock> getActionBlock(std::int32_t ID) = 0;
    // Takes the lowest free layer of the render-layer pool (10 when none is left).
    virtual int AvailableMeshLayer() = 0;
    // Gives a layer above 9 back to the pool.
    virtual void FreedMeshLayer(int layer) = 0;

    static inline ControlProject* instance = nullptr;
};
