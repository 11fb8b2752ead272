// The edit-mode windows' seams, forwarded to the live windows.
#include "editmode/EditWindows.h"

#include "controls/slider2DEditPanel.h"
#include "editmode/EditTextPanel.h"
#include "editmode/IPropertySections.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace editmode {

void EditWindows::forceCloseEditTextPanel()
{
    if (EditTextPanel* window = EditTextPanel::staticEditTextPanel.get())
        window->ForceClose();
}

void EditWindows::forceCloseScreenButtonEditParam()
{
    if (auto editor = IScreenButtonEditor::instance.load())
        editor->ForceClose();
}

void EditWindows::forceCloseEditors()
{
    forceCloseEditTextPanel();
    forceCloseScreenButtonEditParam();
}

void EditWindows::ImportOldText()
{
    if (EditTextPanel* window = EditTextPanel::staticEditTextPanel.get())
        window->ImportOldText();
    else
        engine::logWarning("No property window: the control's properties cannot be shown.");
}

void EditWindows::enterEditMode(engine::SceneObject& allView)
{
    for (slider2DEditPanel* panel : allView.getComponentsInChildren<slider2DEditPanel>(true))
        panel->disable();
}

void EditWindows::leaveEditMode(engine::SceneObject& allView)
{
    for (slider2DEditPanel* panel : allView.getComponentsInChildren<slider2DEditPanel>(true))
        panel->hideAll();
}

} // namespace editmode
