// The project manager's place in the app's scene.
#include "project/ProjectSetup.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "project/ResourcesManager.h"
#include "project/controlTemplates.h"
#include "project/templateGlobalManager.h"
#include "shell/PrefabManager.h"

namespace project {

void buildProjectObjects(engine::Scene& scene)
{
    auto* manager = scene.createObject("templateGlobalManagerGO")->addComponent<templateGlobalManager>();
    if (engine::SceneObject* prefabs = scene.find("PrefabManagerGO")) {
        manager->prefabManager = prefabs;
        if (auto* registry = prefabs->getComponent<shell::PrefabManager>())
            installControlTemplates(*registry);
    }
    manager->Canvas_ = scene.find("Canvas");
    manager->networkLayerGO = scene.find("netWorkLayerGO");
    ResourcesManager::create(scene);
}

} // namespace project
