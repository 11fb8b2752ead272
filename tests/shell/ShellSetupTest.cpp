// The shell's objects in an app scene, and the content-panel switch.
#include "shell/ShellSetup.h"

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "shell/LayoutComponents.h"
#include "shell/PrefabManager.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

// The UiScene fixture brings its own canvas, so buildShellObjects runs in a scene that already has
// one. A count of one root named Canvas afterwards shows that it was reused and not doubled.
TEST(ShellSetup, PublishesTheTemplatesAndKeepsAnExistingCanvas)
{
    uitest::UiScene s;
    s.scene().build([&] {
        shell::buildShellObjects(s.scene());
        return 0;
    });
    // The checks wait for one step, so the test makes no claim that PMStatic is set as soon as the
    // build returns.
    s.step();
    ASSERT_NE(shell::PrefabManager::PMStatic.get(), nullptr);
    int canvases = 0;
    // The comparison adds 0 or 1 for each root. Children are not searched, so a Canvas nested
    // under another object would not be counted.
    for (auto* root : s.scene().rootObjects())
        canvases += root->name() == "Canvas";
    EXPECT_EQ(canvases, 1);
}

// One toggle drives both methods: its on state is the condition for switching, and the method
// called decides which panel becomes the view's content.
TEST(SwapContentPanels, OnlyAToggleThatIsOnSwitchesTheView)
{
    uitest::UiScene s;
    shell::SwapContentPanels* swap = nullptr;
    engine::ui::Toggle* toggle = nullptr;
    engine::ui::ScrollRect* view = nullptr;
    s.scene().build([&] {
        engine::SceneObject* viewObject = s.scene().createUiObject("View", &s.canvas());
        view = viewObject->addComponent<engine::ui::ScrollRect>();
        engine::SceneObject* templates = s.scene().createUiObject("Templates", viewObject);
        engine::SceneObject* assignments = s.scene().createUiObject("Assignments", viewObject);
        swap = viewObject->addComponent<shell::SwapContentPanels>();
        swap->scrollRect = engine::Handle<engine::ui::ScrollRect>(view);
        swap->templateContentPanel = engine::Handle<engine::SceneObject>(templates);
        swap->assignmentContentPanel = engine::Handle<engine::SceneObject>(assignments);
        toggle = s.scene().createUiObject("Toggle", &s.canvas())->addComponent<engine::ui::Toggle>();
        return 0;
    });
    s.step();
    // The new toggle has not been switched on yet, so this call must leave the template panel
    // active.
    swap->ActivateAssignmentContent(*toggle);
    EXPECT_TRUE(swap->templateContentPanel->activeSelf()) << "a toggle that is off changes nothing";
    toggle->setIsOn(true);
    swap->ActivateAssignmentContent(*toggle);
    EXPECT_EQ(view->content(), swap->assignmentContentPanel->rectTransform());
    EXPECT_FALSE(swap->templateContentPanel->activeSelf());
    // The toggle is still on, so the way back needs no second change of state.
    swap->ActivateTemplateContent(*toggle);
    EXPECT_EQ(view->content(), swap->templateContentPanel->rectTransform());
    EXPECT_FALSE(swap->assignmentContentPanel->activeSelf());
}
