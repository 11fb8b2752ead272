// Test fixture: the shell scene plus the project manager, the control templates and six screens.
#pragma once

#include "controls/Edit.h"
#include "documents/template_.h"
#include "engine/RectTransform.h"
#include "project/ProjectSeams.h"
#include "project/controlTemplates.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ShellScene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

// The screens seam over six real panels "Screen1Panel" to "Screen6Panel" under "allView".
// The post-activation step waits until the test calls finishActivation(), as the screen
// manager's waits two frames.
class FakeScreenManager : public project::IScreenManager {
public:
    engine::SceneObject* panels[6] {};
    std::int32_t nextLoadScreen { 0 };
    std::vector<std::size_t> loadedScreenLists;
    std::vector<std::function<void()>> pendingSteps;

    engine::SceneObject* screen(std::int32_t n) override
    {
        return n >= 1 && n <= 6 ? panels[n - 1] : nullptr;
    }
    std::int32_t getActiveScreenIndex() override
    {
        for (int i = 0; i < 6; ++i)
            if (panels[i] && panels[i]->activeSelf())
                return i + 1;
        return 0;
    }
    void setLoadOnScreenNextLoad(std::int32_t s) override { nextLoadScreen = s; }
    void loadScreenData(const std::vector<std::shared_ptr<networkLayer::screenData>>& list) override
    {
        loadedScreenLists.push_back(list.size());
    }
    void activateAllControls(std::function<void()> then) override { pendingSteps.push_back(std::move(then)); }

    // Runs the steps that were waiting, oldest first.
    void finishActivation()
    {
        auto steps = std::move(pendingSteps);
        pendingSteps.clear();
        for (auto& s : steps)
            s();
    }
    // Shows screen n alone.
    void show(std::int32_t n)
    {
        for (int i = 0; i < 6; ++i)
            panels[i]->setActive(i + 1 == n);
    }
};

// The edit-mode switch, the edit windows and the grid, as one recorder of calls.
class EditSeams : public project::IEditModeApply,
                  public project::IEditWindows,
                  public project::IGridSettings {
public:
    std::vector<std::string> calls;
    void postProcessEditMode() override { calls.push_back("postProcessEditMode"); }
    void forceCloseEditTextPanel() override { calls.push_back("EditTextPanel.ForceClose"); }
    void forceCloseScreenButtonEditParam() override { calls.push_back("ScreenButtonEditParam.ForceClose"); }
    void setGrid(bool on, float step) override
    {
        calls.push_back(
            std::string("grid ") + (on ? "on " : "off ") + std::to_string(static_cast<int>(step)));
    }
};

class ProjectScene : public ShellScene {
public:
    explicit ProjectScene(glm::ivec2 screenSize = { 1280, 800 })
        : ShellScene(screenSize)
    {
        project::installControlTemplates(prefabs());
        scene().build([&] {
            engine::SceneObject* all = scene().createUiObject("allView", &canvas());
            all->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
            all->rectTransform()->setSizeDelta(glm::vec2(0));
            for (int i = 0; i < 6; ++i) {
                engine::SceneObject* p
                    = scene().createUiObject("Screen" + std::to_string(i + 1) + "Panel", all);
                p->rectTransform()->setAnchors(glm::vec2(0), glm::vec2(1));
                p->rectTransform()->setSizeDelta(glm::vec2(0));
                screens.panels[i] = p;
            }
            manager_ = scene().createObject("templateGlobalManagerGO")->addComponent<templateGlobalManager>();
            return 0;
        });
        manager_->SM = &screens;
        manager_->MBS = &edit;
        manager_->editWindows = &edit;
        manager_->grid = &edit;
        step();
    }

    templateGlobalManager& manager() { return *manager_; }

    // Loads with forceLoad on and finishes the activation.
    void load(std::shared_ptr<networkLayer::template_> project)
    {
        manager_->loadSpecifiedTemplate(std::move(project), true);
        screens.finishActivation();
    }

    // The control object registered under that ID, or null.
    engine::SceneObject* control(std::int32_t ID)
    {
        engine::SceneObject* GO = nullptr;
        std::shared_ptr<networkLayer::templateCtrl> ctrl;
        manager_->getControlData(ID, GO, ctrl);
        return GO;
    }

    FakeScreenManager screens;
    EditSeams edit;

private:
    templateGlobalManager* manager_ { nullptr };
};

// A control record with the fields load order needs.
inline std::shared_ptr<networkLayer::templateCtrl> record(std::int32_t ID, networkLayer::ctrlType type,
    std::int32_t screen = 1, std::int32_t childPos = -1, std::int32_t onPanelID = -1,
    std::int32_t onSlider2DID = -1)
{
    auto c = std::make_shared<networkLayer::templateCtrl>();
    c->ID = ID;
    c->type = type;
    c->screen = screen;
    c->childPos = childPos;
    c->onPanelID = onPanelID;
    c->onSlider2DID = onSlider2DID;
    c->anchMin = { 0.1f, 0.1f };
    c->anchMax = { 0.3f, 0.3f };
    return c;
}

inline std::shared_ptr<networkLayer::template_> projectOf(
    std::vector<std::shared_ptr<networkLayer::templateCtrl>> controls, const char* name = "P",
    const char* gameName = "G")
{
    auto p = std::make_shared<networkLayer::template_>();
    p->ID = 1;
    p->name = name;
    p->gameName = gameName;
    p->controlList = std::move(controls);
    return p;
}

} // namespace uitest
