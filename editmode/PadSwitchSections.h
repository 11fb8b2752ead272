// Builds the editors of the hat switch, eight-way pad, mouse pad and multi-position switch
// into their sections of the property window.
#pragma once

class EditTextPanel;

namespace editmode {

// Fills the sections "POVParam", "PadParam", "MousePadParam" and "MultiSwitchRendererParam"
// of a window made by buildPropertyWindow with their widgets and editor components, and sets
// each section's height. A section object that is gone is skipped.
void buildPadAndSwitchSections(EditTextPanel& window);

} // namespace editmode
