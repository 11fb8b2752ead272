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

namespace {

constexpr glm::vec2 kMinimumLayout { 600.0f, 400.0f };

} // namespace

void buildShellObjects(engine::Scene& scene)
{
    engine::SceneObject* canvas = scene.find("Canvas");
    if (!canvas) {
        canvas = scene.createUiObject("Canvas");
        canvas->addComponent<engine::Canvas>();
    }
    // The windows and menus are laid out for at least this room; a smaller display shows
    // them scaled down whole.
    if (auto* c = canvas->getComponent<engine::Canvas>())
        c->setMinimumSize(kMinimumLayout);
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
