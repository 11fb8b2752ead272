// The edit-mode colour picker of the app's scene and the project manager's preset seam.
#pragma once

class EditTextPanel;

namespace engine {
class Scene;
}

namespace app {

// After the project manager stands: the picker with its presets (editmode/ColorPickerPanel.h)
// on the property window's picker panel, or without the window on "ColorPickerPanel" under
// "Canvas", hidden, on a window layer over the controls.
// Its preset view becomes the project manager's presetColors and presetColorPanel, so a
// resource reload rebuilds the swatches while the picker is hidden. The property window
// shows the panel as its picker panel. Skipped without "Canvas" or the project manager.
void buildColorPicker(engine::Scene& scene, EditTextPanel* propertyWindow);

} // namespace app
