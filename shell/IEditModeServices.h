// What the edit-mode switch needs of the control bridge's flags and of the edit-mode windows.
#pragma once

#include "link/installedInstance.h"

namespace engine {
class SceneObject;
}

namespace shell {

// The global edit-mode flags; the live controls implement it (their Edit statics) and app/
// installs it. Written on the main thread; inEditMode() is read from any thread (a block run,
// on the sequential thread as well, waits for play mode). Unset, the panel is in play mode.
class IEditFlags {
public:
    virtual ~IEditFlags() = default;
    virtual void setEditMode(bool on) = 0;
    virtual bool inEditMode() const = 0;
    // Drops a pending request of the action editors to pick a control.
    virtual void clearPickRequest() = 0;

    static inline installedInstance<IEditFlags> instance;
};

// The windows of the layout editor that the switch closes or sets up; the edit-mode
// subsystem implements it. Unset, these steps are skipped. Main thread.
class IEditModeWindows {
public:
    virtual ~IEditModeWindows() = default;
    // Hides the property window and the screen-button editor with their colour pickers.
    virtual void forceCloseEditors() = 0;
    // Every 2D-slider edit panel under `allView`, inactive ones included: on entering edit
    // mode its sliding panel is hidden and its "show" button shown; on leaving, the panel
    // and both buttons are hidden.
    virtual void enterEditMode(engine::SceneObject& allView) = 0;
    virtual void leaveEditMode(engine::SceneObject& allView) = 0;
    // Closes the edit panel of the first 2D slider in `control` (inactive ones included),
    // if it has one; a drag of the control begins with it.
    virtual void disableSlider2DEditPanel(engine::SceneObject& control) = 0;

    static inline installedInstance<IEditModeWindows> instance;
};

} // namespace shell
