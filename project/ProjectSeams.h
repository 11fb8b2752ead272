// What the project manager asks of subsystems that are built on top of it; app/ wires them.
#pragma once

#include "documents/base/DocumentEnums.h"
#include "documents/screenData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class SceneObject;
}

namespace project {

// The six screens (the live controls' screen manager implements it).
class IScreenManager {
public:
    virtual ~IScreenManager() = default;
    // The panel object of screen n ("Screen1Panel" to "Screen6Panel"), null outside 1..6.
    virtual engine::SceneObject* screen(std::int32_t n) = 0;
    // 1 to 6 for the first active screen, 0 when none is.
    virtual std::int32_t getActiveScreenIndex() = 0;
    // The screen shown after the next activation of a project's controls.
    virtual void setLoadOnScreenNextLoad(std::int32_t screen) = 0;
    virtual void loadScreenData(const std::vector<std::shared_ptr<networkLayer::screenData>>& list) = 0;
    // Shows every screen and control; two frames later, on the main thread, anchors the
    // controls, shows the chosen screen and runs `then`.
    virtual void activateAllControls(std::function<void()> then) = 0;
};

// The edit-mode switch of the shell (menuButtonScript), beyond what shell::IEditModeSwitch
// offers the server commands.
class IEditModeApply {
public:
    virtual ~IEditModeApply() = default;
    // Applies the current edit-mode state to the scene (objects reserved for edit mode,
    // Edit::editMode, pick mode).
    virtual void postProcessEditMode() = 0;
};

// The property window and the screen-button editor of edit mode.
class IEditWindows {
public:
    virtual ~IEditWindows() = default;
    virtual void forceCloseEditTextPanel() = 0;
    virtual void forceCloseScreenButtonEditParam() = 0;
};

// Edit mode's grid (HardwareManager.gridOn and gridStep).
class IGridSettings {
public:
    virtual ~IGridSettings() = default;
    virtual void setGrid(bool on, float step) = 0;
};

// The display and grid settings a saved project records (HardwareManager's resSetting,
// gridOn and gridStep).
class IHardwareSettings {
public:
    virtual ~IHardwareSettings() = default;
    virtual networkLayer::resolutionSetting resSetting() = 0;
    virtual bool gridOn() = 0;
    virtual float gridStep() = 0;
};

} // namespace project
