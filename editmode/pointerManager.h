// The drop-target search of edit mode: the container under the finger of a drag.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/ui/CanvasSet.h"

#include <glm/glm.hpp>
#include <vector>

// One instance, published in PM at its first frame; the tracking state is static. Late in
// every frame of a tracked drag it finds the deepest usable object under the drag's pointer
// and asks the drag manager to move the control into it.
//
// Usable: an object with an allowing DragSetAsNewParent or with DragSetScreen, or the
// content object of such a panel or 2D pad (their children live there, and it covers
// them). Neither the tracked control nor anything inside it is ever chosen. Where no
// usable object is hit (a screen has no picture of its own), the active screen under the
// pointer is the target. Main thread only.
class pointerManager : public engine::Component {
public:
    struct data {
        data* parent { nullptr };
        engine::SceneObject* GO { nullptr };
        std::vector<data*> childList;
    };
    struct depthData {
        data* dat { nullptr };
        int depth { 0 };
    };

    static inline engine::Handle<pointerManager> PM;
    static inline engine::Handle<engine::SceneObject> scanObject;
    static inline std::vector<engine::Handle<engine::SceneObject>> GOToIgnore;

    static void startTracking(engine::SceneObject& GO);
    // Runs the search once more at the drag's last pointer, then stops tracking.
    static void endTracking();

    static engine::SceneObject* getTopUsableParent(const std::vector<engine::ui::RaycastResult>& hits);
    // The first usable object from GO up; null when there is none.
    static engine::SceneObject* getParentPanel(engine::SceneObject* GO);
    // The object a control dropped on the usable `target` becomes a child of.
    static engine::SceneObject* contentOf(engine::SceneObject* target);
    static bool isUsable(const engine::SceneObject* GO);

    void start() override;
    void onDestroy() override;
    void lateUpdate() override;

    // One search at the screen point `position`.
    void search(glm::vec2 position);

private:
    static bool ignored(const engine::SceneObject* GO);
};
