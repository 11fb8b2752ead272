// The control factory's type table: per control type its template and its three operations.
#pragma once

#include "documents/templateCtrl.h"
#include "project/GOInfos.h"
#include "shell/PrefabManager.h"

#include <cstdint>
#include <memory>
#include <vector>

class templateGlobalManager;

namespace engine {
class SceneObject;
}

namespace project {

struct controlTypeOps {
    using Manager = templateGlobalManager;
    using Ctrl = networkLayer::templateCtrl;
    networkLayer::ctrlType type { networkLayer::ctrlType::NULL_ };
    // The PrefabManager field that holds the type's object template.
    shell::ObjectTemplate shell::PrefabManager::*objectTemplate { nullptr };
    engine::SceneObject* (Manager::*create)(const std::shared_ptr<Ctrl>&, bool isTemplate) { nullptr };
    void (Manager::*load)(engine::SceneObject*, Ctrl&) { nullptr };
    std::shared_ptr<Ctrl> (Manager::*getDataOf)(const GOInfos&, std::vector<std::int32_t>&) { nullptr };
    // Containers other than panels: the record field through which a control names this
    // container, and the object inside it that holds such controls.
    std::int32_t Ctrl::*containerLink { nullptr };
    engine::SceneObject* (*innerContainer)(engine::SceneObject* control) { nullptr };
    // For containers whose children sit two levels below the component that marks them:
    // whether an object carries that component (the registry's walk up tests grandparents).
    bool (*marksGrandparent)(engine::SceneObject* object) { nullptr };
};

// One row per type that can be built; a type without a row builds nothing.
class controlTypeTable {
public:
    static const controlTypeOps* find(networkLayer::ctrlType type);
    static const std::vector<controlTypeOps>& rows();
};

} // namespace project
