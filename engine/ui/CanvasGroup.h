// Alpha, interactability and raycast blocking shared by a whole subtree.
#pragma once

#include "engine/Component.h"

namespace engine::ui {

// Groups nest: alphas multiply, and any group that turns interactable or blocksRaycasts
// off turns them off below it, up to a group that ignores its parents.
class CanvasGroup : public engine::Component {
public:
    float alpha { 1.0f };
    bool interactable { true };
    bool blocksRaycasts { true };
    bool ignoreParentGroups { false };

    // Whether the groups above and on `object` let widgets there react to input.
    static bool allowsInteraction(const engine::SceneObject* object);
    static bool allowsRaycasts(const engine::SceneObject* object);
    static float alphaAt(const engine::SceneObject* object);

    void onEnable() override { ++liveGroups; }
    void onDisable() override { --liveGroups; }

private:
    // With no group enabled anywhere, the walks above are skipped.
    static inline int liveGroups = 0;
};

} // namespace engine::ui
