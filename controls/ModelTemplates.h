// Object templates of the 3D model widget and of one model.
#pragma once

#include "shell/PrefabManager.h"

namespace controls {

// "MeshRendererQEV": the widget image with a canvas group, "RenderTexture" (the raw image
// showing the camera's texture, pivot at its top-left corner), "MeshHolderList" (the models'
// parent, at the centre) and "CameraRig" with "PortalCamera", "DirectionalLight" and
// "XRayLight" (off until a model fades).
shell::ObjectTemplate meshRendererTemplate();
// "MeshHolder": a model with mesh filter, collider, renderer (an opaque material of its own)
// and its MeshHolderScript.
shell::ObjectTemplate meshHolderTemplate();

} // namespace controls
