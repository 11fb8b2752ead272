// Puts the editors of push buttons, toggles, safety buttons, images and panels, the repeat and
// alpha-hit-test settings and the linked-panel action into the property window's sections.
#pragma once

class EditTextPanel;

namespace editmode {

// Once, right after buildPropertyWindow; each section takes its widgets and its height.
void buildButtonSections(EditTextPanel& window);

} // namespace editmode
