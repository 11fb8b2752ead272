// What the multi-position switch needs of the project manager, which implements it.
#pragma once

#include "documents/templateCtrl.h"

namespace engine {
class SceneObject;
}

// What the switch needs of the project manager beyond LiveControlProject, which implements
// it and publishes itself. Main thread only; null while no project manager stands.
class MultiSwitchProject {
public:
    virtual ~MultiSwitchProject() = default;
    // A new position cloned from the hidden position template, placed in `list` at that
    // sibling index; with `createBasicAB` registered and given a default block. None when
    // the palette holds no position template.
    virtual engine::SceneObject* addSwitchPosition(
        engine::SceneObject* list, int siblingIndex, bool createBasicAB)
        = 0;
    // Makes a default block for the record's type (silently, in the project's output mode),
    // appends it to the project and names it in the record.
    virtual void giveDefaultActionBlock(networkLayer::templateCtrl& ctrl) = 0;
    virtual bool isRegisteredControl(engine::SceneObject* GO) = 0;
    // Unregisters and destroys the control object.
    virtual void removeSwitchControl(engine::SceneObject* GO) = 0;

    static inline MultiSwitchProject* instance = nullptr;
};
