// What the shell's layout components need of the project manager.
#pragma once

#include "documents/screenData.h"

#include <vector>

namespace engine {
class RectTransform;
}

namespace shell {

// The project manager (templateGlobalManager) implements these and publishes itself in
// `instance`; tests install a double. The names are the project manager's own.
class ProjectScreens {
public:
    virtual ~ProjectScreens() = default;

    // Folds the rect's offsets into its anchors relative to its parent's size, offsets 0;
    // under a screen panel or "allView" the anchors are also clamped to the screen.
    virtual void SetAnchor(engine::RectTransform& panelRectTransform) = 0;
    virtual std::vector<networkLayer::screenData> getCurrentScreenDataList() = 0;
    virtual void updateScreens(const std::vector<networkLayer::screenData>& list) = 0;

    static inline ProjectScreens* instance = nullptr;
};

} // namespace shell
