// Window creation and peer lookup for the connection's windows.
#include "connection/windows/connectionWindows.h"

#include "engine/Log.h"
#include "engine/Scene.h"

namespace networkLayer {

// Creates a window from a registry template and finds the objects that windows work with. The
// template is chosen by a pointer to member, so one function serves any ObjectTemplate of
// PrefabManager.
engine::SceneObject* makeHiddenWindow(
    engine::Scene& scene, shell::ObjectTemplate shell::PrefabManager::*which)
{
    shell::PrefabManager* registry = shell::PrefabManager::PMStatic.get();
    if (!registry || !(registry->*which)) {
        engine::logError("No window template to open the connection's window with.");
        return nullptr;
    }
    engine::SceneObject* window = (registry->*which).instantiate(scene);
    if (window)
        window->setActive(false);
    return window;
}

engine::SceneObject* objectOrNamed(
    engine::Scene& scene, const engine::Handle<engine::SceneObject>& object, std::string_view name)
{
    // A set handle wins without a search; otherwise the name is looked up on each call, and the
    // result is not stored here.
    if (auto* o = object.get())
        return o;
    return scene.find(name);
}

} // namespace networkLayer
