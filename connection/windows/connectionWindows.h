// Steps the connection's windows share: making a window from its template and finding their peers.
#pragma once

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "shell/PrefabManager.h"

#include <string_view>

namespace networkLayer {

// A new, hidden instance of the scene registry's template `which`, or null with a log line
// when there is no registry or the template is not set.
engine::SceneObject* makeHiddenWindow(
    engine::Scene& scene, shell::ObjectTemplate shell::PrefabManager::*which);

// `object` when it is set, else the active object of that name, else null.
engine::SceneObject* objectOrNamed(
    engine::Scene& scene, const engine::Handle<engine::SceneObject>& object, std::string_view name);

} // namespace networkLayer
