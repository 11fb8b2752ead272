// Test double of the edit-mode windows: records the controls whose 2D-slider panel was closed.
#pragma once

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "shell/IEditModeServices.h"

#include <vector>

namespace testsupport {

class EditModeWindowsDouble : public shell::IEditModeWindows {
public:
    void forceCloseEditors() override { ++closes; }
    void enterEditMode(engine::SceneObject&) override { }
    void leaveEditMode(engine::SceneObject&) override { }
    void disableSlider2DEditPanel(engine::SceneObject& control) override
    {
        panelsClosedFor.emplace_back(&control);
    }

    int closes { 0 };
    std::vector<engine::Handle<engine::SceneObject>> panelsClosedFor;
};

} // namespace testsupport
