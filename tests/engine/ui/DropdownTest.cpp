// The drop-down's value rules: clamping, notifying only on a change, the silent form, the caption.
#include "engine/ui/Dropdown.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

// Exercises the drop-down in a small UI scene, first through its setters and then through
// simulated clicks. Both tests record onValueChanged in a vector, so the number and order of
// notifications are checked along with the value. In the click test the scene is stepped after
// each click before the list's state is read.
TEST(Dropdown, ValueIsClampedNotifiesOnChangeOnlyAndShowsInTheCaption)
{
    uitest::UiScene s;
    engine::ui::Dropdown* dropdown = nullptr;
    engine::ui::Text* caption = nullptr;
    s.scene().build([&] {
        auto* o = s.scene().createUiObject("Dropdown", &s.canvas());
        dropdown = o->addComponent<engine::ui::Dropdown>();
        caption = s.scene().createUiObject("Label", o)->addComponent<engine::ui::Text>();
        return 0;
    });
    std::vector<int32_t> seen;
    dropdown->onValueChanged.addListener([&](int32_t v) { seen.push_back(v); });
    dropdown->setValue(2);
    EXPECT_EQ(dropdown->value(), 0) << "no options: only 0";
    dropdown->setOptions({ "1.333", "1.778", "Custom" });
    // The caption is attached after the options and takes the current entry's text at once,
    // without waiting for a change of value.
    dropdown->setCaptionText(caption);
    EXPECT_EQ(caption->text(), "1.333");
    // From 0, the first call notifies 1 and the repeat is silent. Then 9 is clamped to the last
    // index, 2, and -4 to 0, which gives the sequence 1, 2, 0.
    dropdown->setValue(1);
    dropdown->setValue(1);
    dropdown->setValue(9);
    dropdown->setValue(-4);
    EXPECT_EQ(seen, (std::vector<int32_t> { 1, 2, 0 }));
    dropdown->setValueWithoutNotify(2);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "Custom");
    EXPECT_EQ(seen.size(), 3u);
    // The value 2 no longer exists with one option, so it drops to 0, and the listener is not
    // told.
    dropdown->setOptions({ "only" });
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Dropdown, ItsListOpensOnAClickAndAChosenEntryNotifiesAndCloses)
{
    uitest::UiScene s;
    engine::ui::Dropdown* dropdown = nullptr;
    int coverClicks = 0;
    s.scene().build([&] {
        auto* o = s.scene().createUiObject("Dropdown", &s.canvas());
        // The anchors share one height, so the offsets of -15 and 15 alone make the control 30
        // units high, centred on the canvas's middle.
        o->rectTransform()->setAnchors({ 0.4f, 0.5f }, { 0.6f, 0.5f });
        o->rectTransform()->setOffsetMin({ 0, -15 });
        o->rectTransform()->setOffsetMax({ 0, 15 });
        o->addComponent<engine::ui::Image>();
        dropdown = o->addComponent<engine::ui::Dropdown>();
        // A later sibling where the list opens, as the next row of a form lies.
        auto* cover = s.scene().createUiObject("Cover", &s.canvas());
        // The cover's top edge ends 15 units below the middle, exactly at the drop-down's lower
        // edge, so the opened list overlaps it. As a later sibling with a button, it would count a
        // click that the list let through.
        cover->rectTransform()->setAnchors({ 0.3f, 0.2f }, { 0.7f, 0.5f });
        cover->rectTransform()->setOffsetMax({ 0, -15 });
        cover->addComponent<engine::ui::Image>();
        cover->addComponent<engine::ui::Button>()->onClick.addListener([&] { ++coverClicks; });
        return 0;
    });
    dropdown->setOptions({ "Opaque", "Fade", "Transparent" });
    // Clearing leaves -1, which is no entry. Without it the value would already be 0 and picking
    // the first entry would not be a change.
    dropdown->clearValue();
    EXPECT_EQ(dropdown->value(), -1);
    std::vector<int32_t> seen;
    dropdown->onValueChanged.addListener([&](int32_t v) { seen.push_back(v); });
    // One frame runs before the first click, so the click is aimed at objects that have been laid
    // out.
    s.step();

    ASSERT_TRUE(s.clickObject(*dropdown->object()));
    s.step();
    ASSERT_TRUE(dropdown->listShown());
    // Below the drop-down, one entry per option.
    engine::SceneObject* entry = dropdown->list()->findChild("Entry0");
    ASSERT_TRUE(entry);
    EXPECT_LT(uitest::UiScene::centreOf(*entry).y, uitest::UiScene::centreOf(*dropdown->object()).y);
    ASSERT_TRUE(s.clickObject(*entry));
    s.step();
    EXPECT_FALSE(dropdown->listShown());
    EXPECT_EQ(seen, (std::vector<int32_t> { 0 })) << "from no choice, the first entry is a change";
    EXPECT_EQ(coverClicks, 0) << "the list lies over what follows the drop-down";

    ASSERT_TRUE(s.clickObject(*dropdown->object()));
    s.step();
    // This pick changes the value from 0 to 2 and closes the list. The next two clicks on the
    // drop-down open and close it again without adding a notification.
    ASSERT_TRUE(s.clickObject(*dropdown->list()->findChild("Entry2")));
    s.step();
    ASSERT_TRUE(s.clickObject(*dropdown->object()));
    s.step();
    ASSERT_TRUE(s.clickObject(*dropdown->object()));
    s.step();
    EXPECT_FALSE(dropdown->listShown()) << "a second click closes it unchanged";
    EXPECT_EQ(seen, (std::vector<int32_t> { 0, 2 }));

    dropdown->setOptions({ "only" });
    EXPECT_EQ(dropdown->list(), nullptr) << "new options make a new list";
}
