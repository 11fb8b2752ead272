// Closing the windows an editor window opened.
#include "editors/OwnedWindows.h"

#include "shell/SelectorScript.h"

#include <algorithm>

namespace editors {

// Handles of windows already gone are dropped on each call, so the list does not grow with every
// picker opened; a null window only prunes.
void OwnedWindows::track(engine::SceneObject* window)
{
    std::erase_if(windows_, [](const auto& h) { return !h || h->isDestroyPending(); });
    if (window)
        windows_.emplace_back(window);
}

void OwnedWindows::closeAll()
{
    // The member is emptied before the loop, so a track() call made while a window closes cannot
    // disturb the iteration.
    auto windows = std::move(windows_);
    windows_.clear();
    for (auto& h : windows) {
        engine::SceneObject* w = h.get();
        if (!w || w->isDestroyPending())
            continue;
        auto* cached = w->getComponent<shell::SelectorScript>();
        if (cached && cached->nameInCache) {
            if (w->activeSelf())
                cached->CancelClick();
        } else {
            w->destroy();
        }
    }
}

} // namespace editors
