// One 3D model of a model widget: its mesh, collider, renderer and go-to-screen.
#pragma once

#include "controls/PickerSeams.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/scene3d/MeshCollider.h"
#include "engine/scene3d/MeshFilter.h"
#include "engine/scene3d/MeshRenderer.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace networkLayer {
class templateCtrl;
}

// On its first frame the collider is rebuilt from the current mesh; whenever the model is
// re-parented it takes its new parent's render layer, so a model dropped into a widget joins
// that widget's layer. The mesh and mesh-texture pickers change the model through
// IMeshHolderTarget and IMeshTextureTarget; a part that is not set takes nothing.
class MeshHolderScript : public engine::Component, public IMeshHolderTarget, public IMeshTextureTarget {
public:
    engine::Handle<engine::MeshFilter> meshHolderFilter;
    engine::Handle<engine::MeshCollider> meshHolderCollider;
    engine::Handle<engine::MeshRenderer> meshHolderRenderer;
    int meshHolderRenderMode { 0 };
    // The model's go-to-screen, as its push-button part carries it.
    bool ScreenNavToggle { false };
    std::int32_t ToScreen { 0 };

    // The model's record (the project manager's), or null when it is not registered.
    std::shared_ptr<networkLayer::templateCtrl> MeshHolderHit(const engine::RaycastHit& MeshHit) const;

    std::shared_ptr<engine::Mesh> mesh() override;
    void setMesh(std::shared_ptr<engine::Mesh> mesh) override;
    void setColliderMesh(std::shared_ptr<engine::Mesh> mesh) override;
    std::shared_ptr<engine::Texture2D> mainTexture() override;
    void useMaterialCopy(std::shared_ptr<engine::Texture2D> mainTexture) override;

    void start() override;
    void onParentChanged() override;
};
