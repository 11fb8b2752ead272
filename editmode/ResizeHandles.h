// The resize handles that edit mode adds to the control templates.
#pragma once

#include "documents/base/DocumentEnums.h"

namespace shell {
class PrefabManager;
}
namespace engine {
class SceneObject;
}

class ResizePanel;

namespace editmode {

// The name of the handle's object, the last child of a control's root.
inline constexpr const char* resizeHandleName = "ResizeHandle";

// Makes every control template that has a drag handle build a resize handle as well: a small
// square centred on the root's bottom-right corner, shown in edit mode only (tag "EditMode"), set as the
// drag handle's associatedResizePanel. Run once the control templates are installed; a template
// that is not set, or already has a handle, is left as it is. Multi-position switch positions
// (laid out by their switch) and model parts (moved with their widget) get none.
void installResizeHandles(shell::PrefabManager& prefabs);

// Adds the handle with the values of that control type to a built control root; null when the
// root has no drag handle.
ResizePanel* addResizeHandle(engine::SceneObject& root, networkLayer::ctrlType type);

} // namespace editmode
