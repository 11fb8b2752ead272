// The drop-down's value rules: clamping, notifying only on a change, the silent form, the caption.
#include "engine/ui/Dropdown.h"

#include "engine/ui/Text.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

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
    dropdown->setCaptionText(caption);
    EXPECT_EQ(caption->text(), "1.333");
    dropdown->setValue(1);
    dropdown->setValue(1);
    dropdown->setValue(9);
    dropdown->setValue(-4);
    EXPECT_EQ(seen, (std::vector<int32_t> { 1, 2, 0 }));
    dropdown->setValueWithoutNotify(2);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "Custom");
    EXPECT_EQ(seen.size(), 3u);
    dropdown->setOptions({ "only" });
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(seen.size(), 3u);
}
