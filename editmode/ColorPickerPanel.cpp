// The colour picker panel's objects and the preset swatch template.
#include "editmode/ColorPickerPanel.h"

#include "editmode/ColorPresetToggle.h"
#include "editmode/PresetColorPanel.h"
#include "editmode/SwichPickerMode.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HSVPicker.h"
#include "engine/ui/HSVPickerBuilder.h"
#include "engine/ui/Image.h"
#include "shell/WidgetBuilders.h"

#include <functional>
#include <string>

namespace {

// Top-left placement, y downwards, as the picker's own parts are placed.
engine::SceneObject* placed(engine::SceneObject* o, glm::vec2 topLeft, glm::vec2 size)
{
    // Anchor and pivot both sit at the parent's top-left corner, where the engine's y grows
    // upwards, so the downward offset is negated: { 10, 280 } becomes an anchored position of (10,
    // -280).
    engine::RectTransform* rt = o->rectTransform();
    rt->setAnchors({ 0, 1 }, { 0, 1 });
    rt->setPivot({ 0, 1 });
    rt->setAnchoredPosition({ topLeft.x, -topLeft.y });
    rt->setSizeDelta(size);
    return o;
}

// Binds a click to a member function through a handle instead of a raw pointer, so a click that
// comes after the target is gone does nothing.
template <class T> void onClick(engine::ui::Button* button, T* target, void (T::*handler)())
{
    button->onClick.addListener([h = engine::Handle<T>(target), handler] {
        if (T* t = h.get())
            (t->*handler)();
    });
}

// The caption is restyled through the button's child named "Text"; without that child or its text
// component the button is still placed and returned.
engine::ui::Button* smallButton(engine::Scene& scene, const char* name, engine::SceneObject* parent,
    const char* label, glm::vec2 topLeft, glm::vec2 size)
{
    engine::ui::Button* b = shell::widgets::button(scene, name, parent, label);
    placed(b->object(), topLeft, size);
    if (auto* text = b->object()->findChild("Text"))
        if (auto* t = text->getComponent<engine::ui::Text>()) {
            t->setFontSize(18);
            t->setColor({ 0, 0, 0, 1 });
        }
    return b;
}

} // namespace

// Returns a recipe: no object exists until build is run with a scene. The image and the toggle
// must share one object, because SendSelf reads the colour from the image beside it.
shell::ObjectTemplate colorPresetTemplate()
{
    shell::ObjectTemplate t;
    t.name = "ColorPreset";
    t.build = [](engine::Scene& scene) {
        engine::SceneObject* o = scene.createUiObject("ColorPreset");
        o->rectTransform()->setSizeDelta({ 30, 30 });
        auto* image = o->addComponent<engine::ui::Image>();
        auto* button = o->addComponent<engine::ui::Button>();
        button->setTargetGraphic(image);
        onClick(button, o->addComponent<ColorPresetToggle>(), &ColorPresetToggle::SendSelf);
        return o;
    };
    return t;
}

// Builds the picker first, since the preset panel keeps a pointer to it and the view is parented
// to its root.
engine::SceneObject* buildColorPickerPanel(engine::Scene& scene, engine::SceneObject* parent)
{
    engine::ui::HSVPicker* picker = engine::ui::buildHSVPicker(scene, parent);
    engine::SceneObject* root = picker->object();
    scene.build([&] {
        engine::SceneObject* view
            = placed(scene.createUiObject("PresetColorPanel", root), { 10, 280 }, { 420, 110 });
        auto* panel = view->addComponent<PresetColorPanel>();
        panel->picker = picker;
        // The panel receives the swatch recipe; no swatch is created by this function.
        panel->colorPresetToggle = colorPresetTemplate();

        engine::SceneObject* grid = placed(scene.createUiObject("ColorGrid", view), { 0, 0 }, { 300, 110 });
        auto* layout = grid->addComponent<engine::ui::GridLayoutGroup>();
        // The cell matches the swatch's 30 by 30 size. With gaps of 4, eight cells take 268 of the
        // 300 width, and a ninth would need 302.
        layout->setCellSize({ 30, 30 });
        layout->setSpacing({ 4, 4 });

        engine::SceneObject* apply
            = placed(scene.createUiObject("ApplyColorButton", view), { 310, 0 }, { 50, 50 });
        auto* applyImage = apply->addComponent<engine::ui::Image>();
        auto* applyButton = apply->addComponent<engine::ui::Button>();
        applyButton->setTargetGraphic(applyImage);
        onClick(applyButton, panel, &PresetColorPanel::ApplyColor);
        // The three stacked buttons are 34 high with gaps of 4, so they start at 0, 38 and 76 and
        // end at 110, the view's height; 370 + 50 likewise meets its width of 420.
        onClick(smallButton(scene, "NewColorButton", view, "New", { 370, 0 }, { 50, 34 }), panel,
            &PresetColorPanel::NewColorPreset);
        onClick(smallButton(scene, "ReplaceColorButton", view, "Set", { 370, 38 }, { 50, 34 }), panel,
            &PresetColorPanel::ReplaceColor);
        onClick(smallButton(scene, "DelColorButton", view, "Del", { 370, 76 }, { 50, 34 }), panel,
            &PresetColorPanel::DelColor);
        view->setActive(false);

        // The switch and its button belong to the root and not to the preset view, so hiding that
        // view doesn't take them away with it.
        auto* mode = root->addComponent<SwichPickerMode>();
        mode->rgbaPanel = root->findChild("RGBA");
        mode->presetColorPanel = view;
        onClick(smallButton(scene, "PickerModeButton", root, "Presets", { 330, 120 }, { 100, 40 }), mode,
            &SwichPickerMode::PickerModeSelector);
        return 0;
    });
    return root;
}
