// The small toggle and button parts of the app's windows, clicked through the real pointer routing.
#include "controls/AddButton.h"
#include "controls/ComboToggle.h"
#include "controls/TabToggleButton.h"
#include "controls/ToggleListButton.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/WidgetBuilders.h"
#include "tests/support/UiScene.h"

namespace {

namespace widgets = shell::widgets;

// Checks small window parts that show or hide other objects as a toggle flips, and one that fills
// itself with a built object. Each test builds its widgets, wires the part's fields by hand, steps
// the scene once or twice and then clicks through the pointer. Visibility is read from each
// object's own active flag. The helpers build a toggle in the middle of the screen and small child
// panels for it to switch.
class WindowParts : public ::testing::Test {
protected:
    // A toggle over the middle of the screen.
    engine::ui::Toggle* toggle(const char* name)
    {
        engine::SceneObject* o
            = widgets::panel(ui.scene(), name, &ui.canvas(), glm::vec2(0.4f), glm::vec2(0.6f));
        o->addComponent<engine::ui::Image>();
        return o->addComponent<engine::ui::Toggle>();
    }
    // A part of the toggle that the pointer passes through.
    engine::SceneObject* part(engine::ui::Toggle* t, const char* name)
    {
        // Anchored to the parent toggle, so the part covers a tenth of its width and height, in
        // one corner.
        return widgets::panel(ui.scene(), name, t->object(), glm::vec2(0), glm::vec2(0.1f));
    }
    bool shown(engine::Component* c) { return c->object()->activeSelf(); }
    bool shown(engine::SceneObject* o) { return o->activeSelf(); }
    testing::AssertionResult click(engine::ui::Toggle* t) { return ui.clickObject(*t->object()); }

    uitest::UiScene ui;
};

TEST_F(WindowParts, ComboTogglePanelAndBackgroundFollowTheToggleAndEnablingResyncsIt)
{
    engine::ui::Toggle* t = nullptr;
    ComboToggle* combo = nullptr;
    engine::SceneObject* panel = nullptr;
    ui.scene().build([&] {
        t = toggle("Combo");
        combo = t->object()->addComponent<ComboToggle>();
        combo->comboToggle = t;
        panel = part(t, "ComboPanel");
        // Hidden to begin with, to agree with a toggle that starts off.
        panel->setActive(false);
        combo->comboPanel = panel;
        combo->background = part(t, "Background")->addComponent<engine::ui::Image>();
        // The test connects the toggle to the part itself. The listener ignores the new value, and
        // ToggleActivate() takes no argument.
        t->onValueChanged.addListener([combo](bool) { combo->ToggleActivate(); });
        return 0;
    });
    ui.step();
    ASSERT_TRUE(click(t));
    EXPECT_TRUE(shown(panel));
    // The background is the panel's opposite: exactly one of the two is shown after each click.
    EXPECT_FALSE(shown(combo->background.get()));
    ASSERT_TRUE(click(t));
    EXPECT_FALSE(shown(panel));
    EXPECT_TRUE(shown(combo->background.get()));
    // The panel opened by other means while the toggle was away: back, the toggle agrees.
    t->object()->setActive(false);
    // Changes the panel behind the toggle's back. The toggle is inactive and gets no click, so the
    // two now disagree.
    panel->setActive(true);
    t->object()->setActive(true);
    // Enabling the toggle's object is enough to turn it on to match the open panel. No frame is
    // stepped in between.
    EXPECT_TRUE(t->isOn());
}

TEST_F(WindowParts, TabToggleShowsTheActiveLabelAndCheckmarkOnlyWhileOn)
{
    engine::ui::Toggle* t = nullptr;
    TabToggleButton* tab = nullptr;
    ui.scene().build([&] {
        t = toggle("Tab");
        tab = t->object()->addComponent<TabToggleButton>();
        tab->labelTxt = widgets::text(
            ui.scene(), "Label", t->object(), "Tab", 12, engine::ui::TextAnchor::MiddleCenter);
        tab->labelActiveTxt = widgets::text(
            ui.scene(), "LabelActive", t->object(), "Tab", 12, engine::ui::TextAnchor::MiddleCenter);
        tab->backgroundImg = part(t, "Background")->addComponent<engine::ui::Image>();
        tab->checkmarkImg = part(t, "Checkmark")->addComponent<engine::ui::Image>();
        return 0;
    });
    ui.step();
    // The test never sets this field, so the part must have found the toggle on its own object by
    // now.
    EXPECT_EQ(tab->toggle.get(), t) << "the toggle of its own object";
    // The toggle starts off and each click flips it, so the third pass shows that the active look
    // also comes back after being hidden once.
    for (bool on : { true, false, true }) {
        ASSERT_TRUE(click(t));
        EXPECT_EQ(t->isOn(), on);
        EXPECT_EQ(shown(tab->labelActiveTxt.get()), on);
        EXPECT_EQ(shown(tab->checkmarkImg.get()), on);
        // The plain label and background are shown exactly when their active counterparts are not,
        // so the two sets never overlap.
        EXPECT_EQ(shown(tab->labelTxt.get()), !on);
        EXPECT_EQ(shown(tab->backgroundImg.get()), !on);
    }
}

TEST_F(WindowParts, ListToggleFlipsItsContentAndAddButtonPutsOneInstanceUnderItself)
{
    engine::ui::Toggle* t = nullptr;
    engine::SceneObject* content = nullptr;
    AddButton* add = nullptr;
    int built = 0;
    ui.scene().build([&] {
        t = toggle("List");
        auto* list = t->object()->addComponent<ToggleListButton>();
        content = widgets::panel(ui.scene(), "Content", &ui.canvas(), glm::vec2(0), glm::vec2(0.1f));
        list->contentPanel = content;
        // As with the combo part, the flip happens only because this listener calls it on each
        // change.
        t->onValueChanged.addListener([list](bool) { list->ActivateContentPanelToggle(); });
        engine::SceneObject* holder
            = widgets::panel(ui.scene(), "Holder", &ui.canvas(), glm::vec2(0.8f), glm::vec2(0.9f));
        add = holder->addComponent<AddButton>();
        // The factory the part calls to make its content. It counts its calls and gives the object
        // no parent, so ending up under the holder is the part's own work.
        add->instButt = [&built](engine::Scene& scene) {
            ++built;
            engine::SceneObject* made = scene.createUiObject("Made");
            // An unusual position used as a marker: if placing the object under the holder reset
            // its layout, 7 and 9 would be lost.
            made->rectTransform()->setAnchoredPosition({ 7, 9 });
            return made;
        };
        return 0;
    });
    ui.step(2);
    // The content starts out active, so the first click hides it. It flips on every change and
    // does not copy the toggle's state.
    for (bool active : { false, true, false }) {
        ASSERT_TRUE(click(t));
        EXPECT_EQ(content->activeSelf(), active);
    }
    // Nothing clicked the holder, and the frames and clicks since the build have not produced a
    // second instance.
    EXPECT_EQ(built, 1);
    // Stops the test if the count is wrong, because child(0) is read next.
    ASSERT_EQ(add->object()->children().size(), 1u);
    EXPECT_EQ(add->object()->child(0)->rectTransform()->anchoredPosition(), glm::vec2(7, 9))
        << "its local layout kept";
}

} // namespace
