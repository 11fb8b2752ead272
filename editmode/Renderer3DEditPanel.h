// The property window's 3D model section: motion, light and background of the widget, one row per model.
#pragma once

#include "editmode/IPropertySections.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "shell/PrefabManager.h"

#include <vector>

class MeshHolderEditParam;
class MeshRendererQEV;
class ResourcesManager;
class templateGlobalManager;
namespace engine {
class RectTransform;
}
namespace engine::ui {
class Image;
class InputField;
class Toggle;
} // namespace engine::ui

// On the window's "MeshRenderer3DParam" section; Init runs when the window opens on a 3D
// model widget. The rows of the last Init are destroyed at the next one, so a second opening
// shows each model once. Unparsable numbers change nothing. Without a model template,
// Add3DModel changes nothing (the manager logs why). Main thread.
class Renderer3DEditPanel : public engine::Component, public editmode::IPropertySection {
public:
    // Builds one row; its root carries MeshHolderEditParam.
    shell::ObjectTemplate MeshHolderEditMenu;
    engine::Handle<engine::SceneObject> MeshRendererEditMenu;
    engine::Handle<engine::RectTransform> MHLTR;
    std::vector<engine::Handle<engine::SceneObject>> MHEPTBD;
    engine::Handle<MeshRendererQEV> editedMeshrenderer;
    engine::Handle<engine::ui::Image> BackgroundColorButtonImage, LightColorButtonImage;
    engine::Handle<engine::ui::Toggle> animationTB;
    engine::Handle<engine::ui::InputField> animationDelay, rotationX, rotationY, rotationZ, dragForce,
        dragRotationSpeed;
    engine::Handle<templateGlobalManager> TGM;
    engine::Handle<ResourcesManager> RM;
    // With rowHeight set, the section's height follows its rows.
    float sectionBaseHeight { 0 };
    float rowHeight { 0 };

    void start() override;

    void Init(networkLayer::ctrlType type) override;
    void Init();
    void Add3DModel();
    void AminationToggle();
    void AnimationDelay();
    void AmimationRotationSpeedX();
    void AmimationRotationSpeedY();
    void AmimationRotationSpeedZ();
    void AnimationDragForce();
    void AnimationDragSpeed();
    void SetBackgroundColor();
    void ImageSwapBackground();
    void SetLightingColor();

private:
    void findManagers();
    MeshHolderEditParam* makeRow(engine::SceneObject& model);
    void fitHeight();
    void readFloat(const engine::Handle<engine::ui::InputField>& field, float MeshRendererQEV::*value);
};
