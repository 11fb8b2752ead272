// The UI's event system: UI raycasts as the engine's hit tester, and the selected object.
#pragma once

#include "engine/Component.h"
#include "engine/HitTester.h"
#include "engine/ui/CanvasSet.h"

#include <vector>

namespace engine::ui {

// One per scene; while enabled it is current() and the engine's hit tester, so pointer
// routing sees exactly what the canvases draw. Selection is the pointer router's; the
// accessors here forward to it.
class EventSystem : public engine::Component, public engine::HitTester {
public:
    static EventSystem* current();

    std::vector<RaycastResult> raycastAll(glm::vec2 screenPoint);
    engine::SceneObject* hitTest(glm::vec2 screenPoint) override;

    engine::SceneObject* currentSelectedGameObject() const;
    void setSelectedGameObject(engine::SceneObject* object);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

} // namespace engine::ui
