// Placing the colour picker panel and handing its presets to the project manager.
#include "app/ColorPickerWiring.h"

#include "editmode/ColorPickerPanel.h"
#include "editmode/EditTextPanel.h"
#include "editmode/PresetColorPanel.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "project/templateGlobalManager.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"

namespace app {

void buildColorPicker(engine::Scene& scene, EditTextPanel* propertyWindow)
{
    engine::SceneObject* canvas = scene.find("Canvas");
    templateGlobalManager* manager = templateGlobalManager::TGMStatic.load();
    if (!canvas || !manager)
        return;
    // The picker belongs on the property window's picker panel, which the window shows and
    // hides; without the window it gets a hidden holder of its own.
    engine::SceneObject* holder = propertyWindow ? propertyWindow->pickerPanel.get() : nullptr;
    if (holder) {
        engine::RectTransform* rt = holder->rectTransform();
        rt->setAnchors({ 1, 1 }, { 1, 1 });
        rt->setPivot({ 0, 1 });
        rt->setAnchoredPosition({ 8, 0 });
        rt->setSizeDelta({ 440, 400 });
    } else {
        holder = scene.build([&] {
            engine::SceneObject* o = scene.createUiObject("ColorPickerPanel", canvas);
            engine::RectTransform* rt = o->rectTransform();
            rt->setAnchors({ 0, 1 }, { 0, 1 });
            rt->setPivot({ 0, 1 });
            rt->setAnchoredPosition(glm::vec2(0));
            rt->setSizeDelta({ 440, 400 });
            shell::widgets::windowLayer(*o, shell::windowOrder::window);
            o->setActive(false);
            return o;
        });
    }
    engine::SceneObject* root = buildColorPickerPanel(scene, holder);
    auto* presets = root->getComponentInChildren<PresetColorPanel>(true);
    manager->presetColors = presets;
    manager->presetColorPanel = presets ? presets->object()->handle() : engine::Handle<engine::SceneObject>();
}

} // namespace app
