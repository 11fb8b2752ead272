// The edit-mode windows' seams, forwarded to the live windows.
#include "editmode/EditWindows.h"

#include "editmode/EditTextPanel.h"
#include "editmode/IPropertySections.h"
#include "editmode/SlidingPanels.h"
#include "engine/Log.h"

namespace editmode {

// Passes each request on to the published property window, the installed screen-button editor or
// the sliding-panel functions, and keeps no state between calls. The targets are looked up on
// every call, so a window that has gone since the last one is noticed.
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
    // An absent window is logged here, unlike in the closing calls, where there is simply nothing
    // left to close.
    if (EditTextPanel* window = EditTextPanel::staticEditTextPanel.get())
        window->ImportOldText();
    else
        engine::logWarning("No property window: the control's properties cannot be shown.");
}

void EditWindows::enterEditMode(engine::SceneObject& allView)
{
    showSlidingPanelButtons(allView);
}

void EditWindows::leaveEditMode(engine::SceneObject& allView)
{
    hideSlidingPanels(allView);
}

void EditWindows::disableSlider2DEditPanel(engine::SceneObject& control)
{
    closeSlidingPanel(control);
}

} // namespace editmode
