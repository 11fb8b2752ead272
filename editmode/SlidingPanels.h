// Edit mode's show/hide of the two-axis sliders' sliding panels, over a view or one control.
#pragma once

namespace engine {
class SceneObject;
}

namespace editmode {

// Every two-axis slider under `allView` (inactive ones included): on entering edit mode its
// panel is put away and its show button shown; on leaving, the panel and both buttons hide.
void showSlidingPanelButtons(engine::SceneObject& allView);
void hideSlidingPanels(engine::SceneObject& allView);

// The first two-axis slider in `control` (inactive ones included) puts its panel away, as a
// drag of the control begins; a control without one is left alone.
void closeSlidingPanel(engine::SceneObject& control);

} // namespace editmode
