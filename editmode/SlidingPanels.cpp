// The two-axis sliders' sliding panels as edit mode starts, ends and drags.
#include "editmode/SlidingPanels.h"

#include "controls/slider2DEditPanel.h"
#include "engine/SceneObject.h"

namespace editmode {

void showSlidingPanelButtons(engine::SceneObject& allView)
{
    for (slider2DEditPanel* panel : allView.getComponentsInChildren<slider2DEditPanel>(true))
        panel->disable();
}

void hideSlidingPanels(engine::SceneObject& allView)
{
    for (slider2DEditPanel* panel : allView.getComponentsInChildren<slider2DEditPanel>(true))
        panel->hideAll();
}

void closeSlidingPanel(engine::SceneObject& control)
{
    if (auto* panel = control.getComponentInChildren<slider2DEditPanel>(true))
        panel->disable();
}

} // namespace editmode
