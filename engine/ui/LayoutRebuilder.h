// The layout pass: rebuilds the layout of rects marked dirty, once per frame.
#pragma once

#include "engine/RectTransform.h"
#include "engine/ui/LayoutMath.h"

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
};

} // namespace engine::ui
