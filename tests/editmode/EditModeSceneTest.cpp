// The edit-mode fixture stands as later edit-mode suites expect it.
#include "tests/support/EditModeScene.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

// Pins the starting state that other suites build on: edit mode on, the palette visible with its
// entries, and the project's button and panel present. Leaving edit mode must clear the static
// flag and hide the palette again.
TEST(EditModeScene, StartsInEditModeWithThePaletteShownAndTheProjectOnScreen1)
{
    EditModeScene s;
    EXPECT_TRUE(Edit::editMode);
    ASSERT_NE(s.palette(), nullptr);
    EXPECT_TRUE(s.palette()->activeInHierarchy());
    for (ctrlType type : { ctrlType::BUTTON, ctrlType::PANEL, ctrlType::SLIDER_2D })
        EXPECT_NE(s.paletteEntry(type), nullptr) << static_cast<int>(type);
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeInHierarchy());
    ASSERT_NE(s.control(EditModeScene::panelID), nullptr);

    s.switchEditMode(false);
    EXPECT_FALSE(Edit::editMode);
    EXPECT_FALSE(s.palette()->activeInHierarchy());
}

} // namespace
