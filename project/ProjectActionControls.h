// The live controls as actions and setters reach them.
#pragma once

#include "actions/IActionControls.h"
#include "engine/Handle.h"
#include "project/RegistryView.h"

#include <memory>

class templateGlobalManager;

namespace project {

// Installed in actionServices by the project manager. controlType and
// controlsUsingActionBlock read the published registry view, so they answer from any
// thread; the others find the control's components on the main thread.
class ProjectActionControls : public networkLayer::IActionControls {
public:
    ProjectActionControls(
        engine::Handle<templateGlobalManager> manager, std::shared_ptr<RegistryViewSlot> views);

    std::optional<networkLayer::ctrlType> controlType(std::int32_t ID) override;
    networkLayer::IUpdatable* updatable(std::int32_t ID, networkLayer::updatableComponent component) override;
    networkLayer::IUpdatable* updatableIn(
        engine::SceneObject& GO, networkLayer::updatableComponent component) override;
    std::optional<bool> toggleState(std::int32_t ID) override;
    std::optional<float> sliderValue(std::int32_t ID) override;
    std::vector<std::int32_t> controlsUsingActionBlock(std::int32_t actionBlockID) override;
    std::optional<std::array<float, 3>> slider2DPosition(std::int32_t ID) override;

private:
    engine::SceneObject* object(std::int32_t ID) const;

    engine::Handle<templateGlobalManager> manager;
    std::shared_ptr<RegistryViewSlot> views;
};

} // namespace project
