// Alpha, interactability and raycast blocking shared by a whole subtree.
#pragma once

#include "engine/Component.h"

#include <unordered_map>
#include <vector>

namespace engine::ui {

// Groups nest: alphas multiply, and any group that turns interactable or blocksRaycasts
// off turns them off below it, up to a group that ignores its parents. The fields are
// plain members; the UI's layout pass looks at them every frame (takeChanges) and marks
// the redraw when one changed, so a fade may write alpha directly.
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

    void onEnable() override;
    void onDisable() override;

    // True when a field of an enabled group changed since the last call. Main thread.
    static bool takeChanges();

private:
    struct Fields {
        float alpha;
        bool interactable, blocksRaycasts, ignoreParentGroups;
    };
    Fields fields() const { return { alpha, interactable, blocksRaycasts, ignoreParentGroups }; }
    Fields seen_ {};
    static inline std::vector<CanvasGroup*> enabledGroups;
    // How many enabled groups each object carries, for the walks above.
    static inline std::unordered_map<const engine::SceneObject*, int> carriers;

    // With no group enabled anywhere, the walks above are skipped.
    static inline int liveGroups = 0;
};

} // namespace engine::ui
