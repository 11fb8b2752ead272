// The project manager's place in the app's scene.
#include "project/ProjectSetup.h"

#include "controls/MainView.h"
#include "controls/screenManagerWindow.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "project/ResourcesManager.h"
#include "project/ScreenManagerSeam.h"
#include "project/controlTemplates.h"
#include "project/templateGlobalManager.h"
#include "shell/PrefabManager.h"

namespace project {

// Creates the project manager's object and then fills in its references to the rest of the scene.
// The manager comes first because the later steps store into it. Each lookup may fail on its own:
// a missing object leaves its part unset and the build goes on. Only the screen seam and the
// buttons depend on buildMainView returning a screen manager.
void buildProjectObjects(engine::Scene& scene)
{
    auto* manager = scene.createObject("templateGlobalManagerGO")->addComponent<templateGlobalManager>();
    if (engine::SceneObject* prefabs = scene.find("PrefabManagerGO")) {
        manager->prefabManager = prefabs;
        if (auto* registry = prefabs->getComponent<shell::PrefabManager>()) {
            installControlTemplates(*registry);
            registry->ScreenManagerShadingPanel = screenManagerWindowTemplate();
        }
    }
    manager->Canvas_ = scene.find("Canvas");
    manager->networkLayerGO = scene.find("netWorkLayerGO");
    ResourcesManager::create(scene);
    if (ScreenManager* screens = controls::buildMainView(scene)) {
        manager->SM = screens->object()->addComponent<ScreenManagerSeam>();
        auto button = [&](const char* path) -> engine::ui::Button* {
            engine::SceneObject* o = scene.find(path);
            // A path with no object, or an object without a Button, yields null, so the manager's
            // button fields may be null after setup.
            return o ? o->getComponent<engine::ui::Button>() : nullptr;
        };
        manager->editButton = button("Canvas/TopBar/EditButton");
        manager->GameSelectionButton = button("Canvas/TopBar/GameButton");
        manager->ProjectsButton = button("Canvas/TopBar/ProjectsButton");
        manager->saveProjectButton = button("Canvas/TopBar/SaveButton");
        if (engine::SceneObject* show = screens->showTopBarButton.get())
            manager->showTopBarButton = show->getComponent<engine::ui::Button>();
    }
}

} // namespace project
