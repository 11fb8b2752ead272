// Binds the top bar's Game, Projects and Save buttons and gives the connection its buttons and progress bar.
#include "app/TopBarWiring.h"

#include "connection/networkLayer.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "project/saveTemplateButtonScript.h"
#include "shell/IGameWindow.h"
#include "shell/IProjectWindow.h"
#include "shell/WidgetBuilders.h"
#include "shell/WindowOrder.h"

namespace app {

namespace {

// Gives null both when nothing stands at `path` and when the object there has no Button, so
// callers need just one check.
engine::ui::Button* buttonAt(engine::Scene& scene, const char* path)
{
    engine::SceneObject* o = scene.find(path);
    return o ? o->getComponent<engine::ui::Button>() : nullptr;
}

// A bar across the middle of the screen's top, below the top bar, with its title above it.
void buildProgressBar(engine::Scene& scene, networkLayer::Component& nl)
{
    // Without a canvas no bar is made, and the connection's two bar handles stay as they were.
    engine::SceneObject* canvas = scene.find("Canvas");
    if (!canvas)
        return;
    engine::ui::Slider* bar = shell::widgets::slider(scene, "ResourceBare", canvas);
    auto* rt = bar->object()->rectTransform();
    // Both anchors lie on the canvas's top edge, so the offsets below count down from it: the bar
    // runs from 86 to 110 units under the top, 24 high. Across it takes 30 % to 70 % of the width,
    // 384 to 896 on a canvas 1280 wide.
    rt->setAnchors({ 0.3f, 1 }, { 0.7f, 1 });
    rt->setOffsetMin({ 0, -110 });
    rt->setOffsetMax({ 0, -86 });
    bar->setMinValue(0);
    bar->setMaxValue(1);
    bar->setValueWithoutNotify(0);
    // It shows progress; a touch must not move it.
    bar->setInteractable(false);
    // Over the windows that start a download; touches go through it to what lies below.
    shell::widgets::windowLayer(*bar->object(), shell::windowOrder::progress, false);
    engine::ui::Text* title
        = shell::widgets::text(scene, "Title", bar->object(), "", 18, engine::ui::TextAnchor::MiddleCenter);
    auto* trt = title->object()->rectTransform();
    // Anchored to the bar's own top edge and as wide as the bar, so the title fills the 22 units
    // above it, 64 to 86 below the canvas's top.
    trt->setAnchors({ 0, 1 }, { 1, 1 });
    trt->setOffsetMin({ 0, 0 });
    trt->setOffsetMax({ 0, 22 });
    title->setRaycastTarget(false);
    // The title is a child of the bar, so this hides both.
    bar->object()->setActive(false);
    nl.sliderResourceBare = engine::Handle<engine::ui::Slider>(bar);
    nl.ressourcebareTitle = engine::Handle<engine::ui::Text>(title);
}

} // namespace

void wireTopBar(engine::Scene& scene)
{
    engine::ui::Button* game = buttonAt(scene, "Canvas/TopBar/GameButton");
    engine::ui::Button* projects = buttonAt(scene, "Canvas/TopBar/ProjectsButton");
    engine::ui::Button* save = buttonAt(scene, "Canvas/TopBar/SaveButton");
    if (game)
        game->onClick.addListener([] {
            // Looked up at each press, not while wiring: a press does nothing as long as no window
            // is installed.
            if (auto window = shell::IGameWindow::instance.load())
                window->activateWindow();
        });
    if (projects)
        projects->onClick.addListener([] {
            if (auto window = shell::IProjectWindow::instance.load())
                window->activateWindow();
        });
    if (save) {
        auto* script = save->object()->addComponent<saveTemplateButtonScript>();
        script->networkLayerGO = engine::Handle<engine::SceneObject>(scene.find("netWorkLayerGO"));
        script->globalTemplateGO = engine::Handle<engine::SceneObject>(scene.find("templateGlobalManagerGO"));
        // Called by hand, after both handles are set.
        script->awake();
        // The listener keeps a handle instead of the raw pointer, so a click after the script is
        // gone does nothing.
        engine::Handle<saveTemplateButtonScript> handle(script);
        save->onClick.addListener([handle] {
            if (auto* s = handle.get())
                s->saveClick();
        });
    }
    engine::SceneObject* holder = scene.find("netWorkLayerGO");
    auto* nl = holder ? holder->getComponent<networkLayer::Component>() : nullptr;
    // The click listeners are already bound here; without the connection component only the
    // handover and the bar are left out.
    if (!nl)
        return;
    nl->GameSelectionButton = engine::Handle<engine::ui::Button>(game);
    nl->ProjectsButton = engine::Handle<engine::ui::Button>(projects);
    nl->saveProjectButton = engine::Handle<engine::ui::Button>(save);
    buildProgressBar(scene, *nl);
}

} // namespace app
