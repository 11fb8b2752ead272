// What the UI passes need to know of a component's type, cast once for its life.
#pragma once

#include "engine/Component.h"

namespace engine {
class Canvas;
}

namespace engine::ui {

class CanvasGroup;
class Graphic;
class GraphicRaycaster;
class LayoutController;
class LayoutElement;
class LayoutSource;
class RectMask2D;

// The casts of one component. The UI walks every object each frame; casting through the
// type hierarchy each time costs more than the rest of the walk, and a component's type
// never changes. The cache tells a new component at a reused address from the old one by
// its handle. Main thread only.
struct ComponentRoles {
    engine::Handle<engine::Component> owner;
    Graphic* graphic { nullptr };
    CanvasGroup* canvasGroup { nullptr };
    engine::Canvas* canvas { nullptr };
    RectMask2D* mask { nullptr };
    GraphicRaycaster* raycaster { nullptr };
    LayoutSource* layoutSource { nullptr };
    LayoutController* layoutController { nullptr };
    LayoutElement* layoutElement { nullptr };
};

const ComponentRoles& rolesOf(engine::Component* component);

} // namespace engine::ui
