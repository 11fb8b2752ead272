// The shell's part of the app's scene.
#include "shell/ShellSetup.h"

#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "link/multiThreadManager.h"
#include "shell/MessageBoxWarningBox.h"
#include "shell/PrefabManager.h"
#include "shell/SkinSpriteHolder.h"

#include <memory>

namespace shell {

void buildShellObjects(engine::Scene& scene)
{
    if (!scene.find("Canvas")) {
        engine::SceneObject* canvas = scene.createUiObject("Canvas");
        canvas->addComponent<engine::Canvas>();
    }
    scene.createObject("EventSystem")->addComponent<engine::ui::EventSystem>();
    scene.createObject("PrefabManagerGO")->addComponent<PrefabManager>();
    scene.createObject("SkinSpriteHolderGO")->addComponent<SkinSpriteHolder>();
}

void connectWarningBox(engine::Scene& scene)
{
    if (multiThreadManager* queues = multiThreadManager::MTMStatic.load())
        queues->setWarningBox(std::make_shared<MessageBoxWarningBox>(scene));
}

} // namespace shell
