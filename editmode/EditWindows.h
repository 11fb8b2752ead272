// The edit-mode windows as the project manager, the edit-mode switch and the context menu reach them.
#pragma once

#include "editmode/IPropertyWindow.h"
#include "project/ProjectSeams.h"
#include "shell/IEditModeServices.h"

namespace editmode {

// Forwards to the property window published in EditTextPanel::staticEditTextPanel and to the
// installed screen-button editor; a window not there is skipped. Installed by app/. Main thread.
class EditWindows : public project::IEditWindows, public shell::IEditModeWindows, public IPropertyWindow {
public:
    void forceCloseEditTextPanel() override;
    void forceCloseScreenButtonEditParam() override;
    void forceCloseEditors() override;
    // Every two-axis slider's sliding-panel buttons under `allView`: on entering, the show
    // button alone; on leaving, none and no panel.
    void enterEditMode(engine::SceneObject& allView) override;
    void leaveEditMode(engine::SceneObject& allView) override;
    // A drag of the control begins by closing its two-axis slider's sliding panel.
    void disableSlider2DEditPanel(engine::SceneObject& control) override;
    void ImportOldText() override;
};

} // namespace editmode
