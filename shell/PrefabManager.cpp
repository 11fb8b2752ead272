// Template instantiation and the registry's publication.
#include "shell/PrefabManager.h"

#include "engine/SceneObject.h"
#include "shell/ShellTemplates.h"

namespace shell {

// Turns stored builder functions into scene trees and publishes the registry that holds them. The
// constructor fills the shell's own templates, awake() makes the registry reachable through
// PMStatic, and instantiate() then builds a fresh tree on each call. A template without a builder
// yields null, so callers have to check the result.
engine::SceneObject* ObjectTemplate::instantiate(engine::Scene& scene) const
{
    if (!build)
        return nullptr;
    return scene.build([&] { return build(scene); });
}

PrefabManager::PrefabManager()
{
    MessageBoxShadingPanel = messageBoxTemplate();
    InputShadingPanel = inputWindowTemplate();
    quantityShadingPanel = quantityWindowTemplate();
    ToggleSelector = toggleSelectorTemplate();
    passwordPanel = passwordWindowTemplate();
    pcSelectWindow = pcSelectWindowTemplate();
    SelectorShadingPanel = selectorTemplate(false);
    SelectorLargeShadingPanel = selectorTemplate(true);
}

// The pointers lead to this registry's own members, so they must not outlive it. The list is kept
// by hand: a new template field has to be added here to be walked.
std::vector<const ObjectTemplate*> PrefabManager::templates() const
{
    std::vector<const ObjectTemplate*> out;
    for (const ObjectTemplate* t :
        { &MessageBoxShadingPanel, &InputShadingPanel, &quantityShadingPanel, &ToggleSelector, &passwordPanel,
            &pcSelectWindow, &SelectorShadingPanel, &SelectorLargeShadingPanel, &ListSelectorShadingPanel,
            &EMTagsSelectorShadingPanel, &SelectorActivatorShadingPanel, &macroShadingPanel, &PanelActionNode,
            &PanelAction, &SettersShadingPanel, &PanelSetter, &AxisValueModifierShadingPanel,
            &PanelValueModifier, &buttonPrefab, &togglePrefab, &sliderPrefab, &slider2DPrefab, &panelPrefab,
            &imagePrefab, &POVPrefab, &multiAxisPrefab, &textPrefab, &gaugePrefab, &ScreenManagerShadingPanel,
            &InventoryButton, &InventoryEmpty, &InventoryTab, &InventoryBlock, &MeshRendererQEV, &MeshHolder,
            &pad8Prefab, &safetyButton, &acceleroPrefab, &mousePad, &MultiSwitchRendererPrefab,
            &MultiSwitchPositionPrefab })
        if (*t)
            out.push_back(t);
    return out;
}

// The registry that awakes last is the published one.
void PrefabManager::awake()
{
    PMStatic = engine::Handle<PrefabManager>(this);
}

void PrefabManager::onDestroy()
{
    // Destroying a replaced registry must not withdraw its successor.
    if (PMStatic.get() == this)
        PMStatic.reset();
}

} // namespace shell
