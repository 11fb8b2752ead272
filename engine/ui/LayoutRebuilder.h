// The layout pass: rebuilds the layout of rects marked dirty, once per frame.
#pragma once

#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutMath.h"

#include <vector>

namespace engine::ui {

// Widgets mark their rect when something that layout reads changes (text, sizes, group
// settings, children). The pass then rebuilds each marked root: the topmost layout group
// in the unbroken chain of groups above the marked rect. A frame with nothing marked
// costs nothing. Main thread only.
class LayoutRebuilder {
public:
    static void markLayoutForRebuild(engine::RectTransform& rect);
    // Rebuilds the subtree of `rect` now, whether marked or not.
    static void forceRebuildLayoutImmediate(engine::RectTransform& rect);
    // Rebuilds every marked root; called by the engine's layout stage.
    static void runPass();
    static bool hasPendingRebuilds();

    // What an object asks for along an axis, combined from its sources by priority.
    static LayoutSizes sizesOf(const engine::RectTransform& rect, int axis);
    // Whether layout groups skip this child.
    static bool ignoresLayout(const engine::RectTransform& rect);

    // What every layout group shares: the children it places (active, not about to go,
    // with a rect, not ignoring layout) in sibling order; marking its own rect, or its
    // parent's when it stops laying out; and a cheap stand-in for child-added,
    // child-removed and sibling-order callbacks that marks the group when the children it
    // would place are no longer those in `lastChildren`, in that order (updated). A child
    // replaced by a new one, even at the same address, counts as a change.
    static std::vector<engine::RectTransform*> layoutChildren(const engine::SceneObject& group);
    static void markObject(engine::SceneObject* object);
    static void markParent(engine::SceneObject& object);
    static void markWhenChildrenChange(
        engine::SceneObject& group, std::vector<engine::Handle<engine::SceneObject>>& lastChildren);
};

} // namespace engine::ui
