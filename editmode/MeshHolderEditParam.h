// One model row of the 3D model section: mesh, texture, render mode, scale and tap target of one model.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <memory>

class MeshHolderScript;
class MeshRendererQEV;
class ResourcesManager;
namespace engine {
class MeshCollider;
class MeshFilter;
class MeshRenderer;
} // namespace engine
namespace engine::ui {
class Dropdown;
class InputField;
class Text;
class Toggle;
} // namespace engine::ui
namespace networkLayer {
class templateCtrl;
}

// Made by Renderer3DEditPanel, which fills the model's parts and sets `initialised`. On its
// first frame it takes the model's record and shows its render mode and tap target; a stored
// render mode outside 0..2 shows no entry and writes nothing until the user chooses one.
// Main thread.
class MeshHolderEditParam : public engine::Component {
public:
    engine::Handle<engine::ui::Text> meshHolderParamTitle;
    engine::Handle<engine::ui::InputField> scaleMeshIF;
    // Entries: opaque, fade, transparent (the record's meshMaterial numbering).
    engine::Handle<engine::ui::Dropdown> materialDropdow;
    engine::Handle<engine::ui::Toggle> raycastTargetMesh;
    engine::Handle<ResourcesManager> RM;
    std::shared_ptr<networkLayer::templateCtrl> ctrl;
    engine::Handle<MeshHolderScript> meshHolder;
    engine::Handle<engine::MeshFilter> meshHolderFilter;
    engine::Handle<engine::MeshCollider> meshHolderCollider;
    engine::Handle<engine::MeshRenderer> meshHolderRenderer;
    engine::Handle<MeshRendererQEV> mesRendererScript;
    bool initialised { false };

    void start() override;

    // The mesh picker; it renames the title after the chosen resource.
    void MeshSwap();
    void MeshTextureSwap();
    // 0 opaque, 1 fade, 2 transparent; anything else does nothing.
    void SwapMaterialRenderingModeOpaque(int target);
    // A scale that does not parse, or is 0, is ignored; s gives the local scale (-s, s, s).
    void ChangeMeshScale(engine::ui::InputField* scaleIF);
    void RaycastTarget3DMesh();
    // The light colour is the widget's, not the row's.
    void MeshRendererLightColorSwap() { }
};
