// The object templates of the live controls.
#pragma once

#include <vector>

namespace shell {
class PrefabManager;
struct ObjectTemplate;
} // namespace shell

namespace project {

// Sets buttonPrefab to textPrefab on the registry. Every template is a root object with
// the control's Edit, its drag handle (DragPanel) on the root, and the parts the factory
// finds by name or place:
// - button: normalImage on the root, pressedImage "PressedImage", texts "Label" and
//   "LabelActive";
// - toggle: images "Background" and "Checkmark", texts "Label" and "LabelActive";
// - slider: images "Background", "Fill" and "Handle" of its slider widget;
// - 2D pad: the root's image; the pad (Slider2D and its image) a direct child, the handle
//   the pad's first child, the sliding panel under the handle and thirdAxisPanel in it;
// - panel: PanelExtendedFunc on the root, "ContentPanel" a direct child with its image,
//   both layout groups and a toggle group;
// - image and text: the root's image; the text's "Text" below it;
// - hat and three-axis slider: Edit two levels below the root (where touches arrive), with
//   the images "POV", "MiddleImage", "CenterImage", "Handle" and "MultiAxis", "Panel1" to
//   "Panel3", "Fill1" to "Fill3", "Zero1" to "Zero3", "Handle", and the texts
//   "PercentageText1" to "PercentageText3".
// - push and toggle buttons also carry a video widget, an animated-image widget and the hit
//   test over their face;
// - the inventory, the 3D model widget and a model are the widgets' own templates with the
//   control's Edit (and the drag handle, but for a model, which also has buttonExtFunctions
//   for its go-to-screen). The widgets' templates are registered too.
// - tilt control: AcceleroAngle and Edit on the root, the bars "SliderX" and "SliderZ" (each
//   with "Background", "Fill" and "Handle") below it, taking no touches;
// - mouse pad: MousePad and Edit on the root (whose image is the background), the touch area
//   "MouseZone" and the wheel strip "ScrollBar" with their images and pivots at their
//   top-left corners, and the buttons "LeftButton", "MiddleButton", "RightButton",
//   "X1Button", "X2Button", each with its image, its label "Text" and a relay of its press
//   and release to the pad.
// - the multi-position switch: Edit and MultiSwitchRenderer on the root, the drag area a
//   direct child, the positions' list "SwitchPosList"; a position has no Edit: its image
//   and hit test on its root, its label "Label".
//
// Every control's bridge knows its drag handle (Edit::controlDragPanel: the switch's strip,
// else the root's); a bridge below the root selects the root for its context menu.
void installControlTemplates(shell::PrefabManager& prefabs);

// The registry's fields that hold control templates, for steps that dress every control.
std::vector<shell::ObjectTemplate*> controlTemplates(shell::PrefabManager& prefabs);

} // namespace project
