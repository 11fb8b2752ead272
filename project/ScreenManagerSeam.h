// The live controls' screen manager as the project manager reaches it.
#pragma once

#include "controls/ScreenManager.h"
#include "engine/Component.h"
#include "project/ProjectSeams.h"

namespace project {

// On the screen manager's object; the project manager's SM points at it.
class ScreenManagerSeam : public engine::Component, public IScreenManager {
public:
    engine::SceneObject* screen(std::int32_t n) override
    {
        ScreenManager* m = manager();
        return m && n >= 1 && n <= 6 ? m->screen[static_cast<std::size_t>(n - 1)].get() : nullptr;
    }
    std::int32_t getActiveScreenIndex() override
    {
        ScreenManager* m = manager();
        return m ? m->getActiveScreenIndex() : 0;
    }
    void setLoadOnScreenNextLoad(std::int32_t n) override { ScreenManager::loadOnScreenNextLoad = n; }
    void loadScreenData(const std::vector<std::shared_ptr<networkLayer::screenData>>& list) override
    {
        if (ScreenManager* m = manager())
            m->loadScreenData(list);
    }
    void activateAllControls(std::function<void()> then) override
    {
        if (ScreenManager* m = manager())
            m->activateAllControls(std::move(then));
    }

private:
    ScreenManager* manager() const { return getComponent<ScreenManager>(); }
};

} // namespace project
