// Builds the property window's clip, animated-image, 3D model and inventory sections into their objects.
#pragma once

class EditTextPanel;

namespace shell {
struct ObjectTemplate;
}

namespace editmode {

// Puts VideoClipEditData, WebpEditData, Renderer3DEditPanel and InventoryBlocksEditData with
// their buttons, fields and toggles on the window's videoClipParam, webpClipParam,
// MeshRenderer3DParam and InventoryBlockParam sections and sizes those sections. A section
// object the window lacks is skipped.
void buildClipModelInventorySections(EditTextPanel& window);

// The model row template of the 3D model section: a root carrying MeshHolderEditParam.
shell::ObjectTemplate meshHolderRowTemplate();

} // namespace editmode
