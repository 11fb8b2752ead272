// The edit menu, the Edit button's switch and the Param dialog's screens button.
#include "app/EditMenu.h"

#include "app/PaletteView.h"
#include "controls/DragPanel.h"
#include "controls/screenManagerWindow.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shell/HardwareManager.h"
#include "shell/UISkin.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"
#include "shell/menuButtonScript.h"

namespace app {

namespace {

namespace widgets = shell::widgets;

// Builds the edit menu as a hidden panel in the room of the screens and connects it to the objects
// that show and place it. buildEditMenu finds its anchor objects first, then stacks title, Param
// button and palette from the top down, and last hands the finished menu to the Edit button's
// script and the device settings. HardwareManager must already stand at that point, or the menu
// gets no placement by it and the Param dialog no Screens button. Click listeners look their
// targets up when clicked, so a target that is gone makes the click do nothing.
engine::ui::Button* menuButton(engine::Scene& scene, const std::string& name, engine::SceneObject* parent,
    const std::string& label, glm::vec2 min, glm::vec2 max)
{
    engine::ui::Button* b = widgets::button(scene, name, parent, label);
    auto* rt = b->object()->rectTransform();
    rt->setAnchors(min, max);
    rt->setOffsetMin(glm::vec2(4));
    rt->setOffsetMax(glm::vec2(-4));
    b->object()->addComponent<shell::UISkin>()->type = shell::UISkin::skinType::WINDOW_BUTTON_OTHER;
    return b;
}

// The Param dialog's button that opens the screen settings window above the dialog.
void addScreensButton(engine::Scene& scene, shell::HardwareManager& settings)
{
    engine::SceneObject* dialog = settings.ParamShadingPanel.get();
    engine::SceneObject* window = dialog ? dialog->findChild("Window") : nullptr;
    if (!window)
        return;
    // A band over the right half of the window, a tenth of its height: in a window 400 high it
    // runs from 68 to 108, and the 4-unit insets leave a button 32 high.
    engine::ui::Button* b
        = menuButton(scene, "ScreensButton", window, "Screens", { 0.5f, 0.17f }, { 1, 0.27f });
    auto* script = b->object()->addComponent<screensButtonScript>();
    script->resolutionBlock = settings.ResoHiddenPanel;
    script->skinBlock = settings.SkinHiddenPanel;
    // The dialog itself is passed here, not the scene's "Canvas" object.
    script->canvasTransform = engine::Handle<engine::SceneObject>(dialog);
    // The listener keeps a handle instead of the raw pointer, because it can outlive the script.
    engine::Handle<screensButtonScript> handle(script);
    b->onClick.addListener([handle] {
        if (auto* s = handle.get())
            s->editScreens();
    });
}

} // namespace

void buildEditMenu(engine::Scene& scene)
{
    engine::SceneObject* canvas = scene.find("Canvas");
    engine::SceneObject* allView = scene.find("Canvas/allView");
    engine::SceneObject* edit = scene.find("Canvas/TopBar/EditButton");
    // Checked before anything is created, so a missing part leaves no half-built menu behind.
    if (!canvas || !allView || !edit)
        return;
    // One build for the whole menu, so that the components' awake runs when all its parts are in
    // place.
    scene.build([&] {
        // The same room as the screens, so the menu never covers the top bar's Edit button.
        engine::SceneObject* area = widgets::panel(scene, "EditMenuArea", canvas, glm::vec2(0), glm::vec2(1),
            allView->rectTransform()->offsetMin(), allView->rectTransform()->offsetMax());
        // The right 28 percent of the area at first: 280 units of a width of 1000.
        engine::SceneObject* menu = widgets::panel(scene, "templatePanel", area, { 0.72f, 0 }, { 1, 1 });
        // A control moved under the menu must not take the menu's touches.
        widgets::windowLayer(*menu, shell::windowOrder::editMenu);
        menu->addComponent<engine::ui::Image>()->setColor({ 0.9f, 0.9f, 0.92f, 0.95f });
        menu->addComponent<shell::UISkin>()->type = shell::UISkin::skinType::TEMPLATE_PANEL;
        // Dragged by its title and margins to another place; it never goes into a container.
        menu->addComponent<DragPanel>()->allowSetParent = false;
        auto* title = widgets::text(scene, "Title", menu, "Edit", 24, engine::ui::TextAnchor::MiddleCenter);
        auto* titleRect = title->object()->rectTransform();
        titleRect->setAnchors({ 0, 1 }, { 1, 1 });
        titleRect->setOffsetMin({ 0, -48 });
        titleRect->setOffsetMax(glm::vec2(0));
        title->object()->addComponent<shell::UISkin>()->type = shell::UISkin::skinType::TEMPLATE_PANEL_TEXT;
        engine::ui::Button* param = widgets::button(scene, "ParamButton", menu, "Param");
        auto* paramRect = param->object()->rectTransform();
        paramRect->setAnchors({ 0, 1 }, { 1, 1 });
        // Offsets count down from the menu's top edge: the title takes 0 to 48, this button 56 to
        // 104, and the palette starts at 112, which keeps gaps of 8. Changing one height means
        // moving everything below it.
        paramRect->setOffsetMin({ 8, -104 });
        paramRect->setOffsetMax({ -8, -56 });
        param->object()->addComponent<shell::UISkin>()->type = shell::UISkin::skinType::TEMPLATE_PANEL_BUTTON;
        param->onClick.addListener([] {
            if (shell::HardwareManager* settings = shell::HardwareManager::hMStatic.get())
                settings->Init();
        });
        buildPaletteView(scene, menu, 112);
        menu->setActive(false);

        auto* button = edit->addComponent<shell::menuButtonScript>();
        button->templatePanel = engine::Handle<engine::SceneObject>(menu);
        button->allView = engine::Handle<engine::SceneObject>(allView);
        if (shell::HardwareManager* settings = shell::HardwareManager::hMStatic.get()) {
            settings->editMenu = engine::Handle<engine::RectTransform>(menu->rectTransform());
            addScreensButton(scene, *settings);
        }
        return 0;
    });
}

} // namespace app
