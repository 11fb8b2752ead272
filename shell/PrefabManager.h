// The registry of object templates: named builder functions that make fresh scene trees.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Scene.h"

#include <functional>
#include <string>
#include <vector>

namespace shell {

// What a window or row looks up by name in a template, and the component it must find
// there; the template test walks these.
struct TemplatePart {
    // ToggleGroupPanel: a panel that holds rows and their toggle group.
    enum class Kind { Text, Button, InputField, Slider, Toggle, ToggleGroupPanel };
    std::string name;
    Kind kind;
};

// A reference to a template: the builder, never a live object. instantiate() runs the
// builder inside one build scope, so the new tree gets awake and onEnable only once it is
// complete; the result is a new root object.
struct ObjectTemplate {
    std::string name;
    std::function<engine::SceneObject*(engine::Scene&)> build;
    std::vector<TemplatePart> parts;

    explicit operator bool() const { return static_cast<bool>(build); }
    engine::SceneObject* instantiate(engine::Scene& scene) const;
};

// The scene's one template registry, published in PMStatic when it awakes. The shell's
// own templates are filled in at construction; other subsystems set theirs (the fields
// below them) when the app is put together, so this folder never depends on theirs.
class PrefabManager : public engine::Component {
public:
    static inline engine::Handle<PrefabManager> PMStatic;

    PrefabManager();

    ObjectTemplate MessageBoxShadingPanel;
    ObjectTemplate InputShadingPanel;
    ObjectTemplate quantityShadingPanel;
    ObjectTemplate ToggleSelector;
    ObjectTemplate passwordPanel;
    ObjectTemplate pcSelectWindow;
    // Set by the action editors.
    ObjectTemplate SelectorShadingPanel;
    ObjectTemplate SelectorLargeShadingPanel;
    ObjectTemplate ListSelectorShadingPanel;
    ObjectTemplate EMTagsSelectorShadingPanel;
    ObjectTemplate SelectorActivatorShadingPanel;
    ObjectTemplate macroShadingPanel;
    ObjectTemplate PanelActionNode;
    ObjectTemplate PanelAction;
    ObjectTemplate SettersShadingPanel;
    ObjectTemplate PanelSetter;
    ObjectTemplate AxisValueModifierShadingPanel;
    ObjectTemplate PanelValueModifier;
    // The live controls of types 1 to 9, set by the project manager's control templates.
    ObjectTemplate buttonPrefab;
    ObjectTemplate togglePrefab;
    ObjectTemplate sliderPrefab;
    ObjectTemplate slider2DPrefab;
    ObjectTemplate panelPrefab;
    ObjectTemplate imagePrefab;
    ObjectTemplate POVPrefab;
    ObjectTemplate multiAxisPrefab;
    ObjectTemplate textPrefab;
    ObjectTemplate gaugePrefab;
    ObjectTemplate ScreenManagerShadingPanel;
    // Set by the live controls.
    ObjectTemplate InventoryButton;
    ObjectTemplate InventoryEmpty;
    ObjectTemplate InventoryTab;
    ObjectTemplate InventoryBlock;
    ObjectTemplate MeshRendererQEV;
    ObjectTemplate MeshHolder;
    // The eight-way pad (type 12) and the safety button (13), set with the project
    // manager's control templates.
    ObjectTemplate pad8Prefab;
    ObjectTemplate safetyButton;
    // The tilt control (type 10) and the mouse pad (15), set with the project manager's
    // control templates.
    ObjectTemplate acceleroPrefab;
    ObjectTemplate mousePad;
    // The multi-position switch (type 18) and one of its positions (19).
    ObjectTemplate MultiSwitchRendererPrefab;
    ObjectTemplate MultiSwitchPositionPrefab;

    // Every template that is set, for walks over all of them.
    std::vector<const ObjectTemplate*> templates() const;

    void awake() override;
    void onDestroy() override;
};

} // namespace shell
