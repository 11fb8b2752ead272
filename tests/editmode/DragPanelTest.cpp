// Drags on control handles through the pointer: drops, default blocks, and drags cut short.
#include "controls/DragPanel.h"

#include "controls/DragSetAsNewParent.h"
#include "controls/PanelExtendedFunc.h"
#include "editmode/DragHandleDrags.h"
#include "editmode/DragManager.h"
#include "editmode/pointerManager.h"
#include "tests/support/EditModeScene.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;
using networkLayer::joyCtrlMode;

glm::vec2 centreOf(const engine::SceneObject& o)
{
    const auto c = o.rectTransform()->worldCorners();
    return { (c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2 };
}

engine::SceneObject* contentOf(engine::SceneObject* panel)
{
    return panel->getComponent<PanelExtendedFunc>()->contentPanel.get();
}

void expectIdle(EditModeScene& s, engine::SceneObject* panel)
{
    EXPECT_FALSE(s.drags().dragOn());
    EXPECT_FALSE(pointerManager::scanObject);
    for (auto* mark : panel->getComponentsInChildren<DragSetAsNewParent>(true))
        EXPECT_TRUE(mark->setNewParentAllowed) << "the panel's markers are on again";
}

TEST(HandleDrags, AButtonDraggedOntoAPanelGoesIntoItOnTheGridAndOutAgain)
{
    EditModeScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    engine::SceneObject* panel = s.control(EditModeScene::panelID);
    engine::SceneObject* screen = button->parent();
    s.input().drag(centreOf(*button), centreOf(*panel) + glm::vec2(3.3f, -2.1f), 6);
    s.step();
    ASSERT_EQ(button->parent(), contentOf(panel));
    expectIdle(s, panel);
    float W = 0, H = 0;
    s.settings().GetAllviewSeize(W, H);
    const auto own = button->rectTransform()->worldCorners()[1];
    const auto outer = contentOf(panel)->rectTransform()->worldCorners()[1];
    EXPECT_NEAR(std::remainder(own.x - outer.x, W * 0.02f), 0, 1e-2);
    EXPECT_NEAR(std::remainder(outer.y - own.y, H * 0.02f), 0, 1e-2);

    // Out again onto empty screen space at the bottom right.
    const glm::vec2 empty = glm::vec2(screen->rectTransform()->worldCorners()[3]) + glm::vec2(-40, 40);
    s.input().drag(centreOf(*button), empty, 6);
    s.step();
    EXPECT_EQ(button->parent(), screen);
    expectIdle(s, panel);
    // The project had no input modes: the button stays without a block.
    EXPECT_EQ(button->getComponent<Edit>()->ctrlData->actionBlockID, -1);
}

TEST(HandleDrags, APlacedControlWithoutABlockGetsTheDefaultBlockAtTheDropEnd)
{
    EditModeScene s;
    auto project = livetest::projectOf({ livetest::control(1, ctrlType::BUTTON, -1) }, {});
    project->type = networkLayer::templateType::KEYBOARD;
    s.load(project);
    s.switchEditMode(true);
    engine::SceneObject* button = s.control(1);
    s.input().drag(centreOf(*button), centreOf(*button) + glm::vec2(60, -30), 4);
    s.step();
    const std::int32_t block = button->getComponent<Edit>()->ctrlData->actionBlockID;
    ASSERT_NE(block, -1);
    auto made = s.manager().getActionBlock(block);
    ASSERT_NE(made, nullptr);
}

TEST(HandleDrags, TheDefaultBlocksModeFollowsTheFirstMatchingRow)
{
    using T = ctrlType;
    constexpr std::int32_t J = 1, P = 2, K = 4;
    struct Case {
        T type;
        std::int32_t bits;
        std::optional<joyCtrlMode> mode;
        bool asks;
    };
    const Case cases[] {
        { T::BUTTON, K, joyCtrlMode::KEYBOARD, false },
        { T::BUTTON, J | K, joyCtrlMode::KEYBOARD, false },
        { T::BUTTON, J, joyCtrlMode::VJOY, false },
        { T::BUTTON, P, joyCtrlMode::TARVIC, false },
        { T::BUTTON, 0, std::nullopt, false },
        { T::SLIDER_1D, K, std::nullopt, false },
        { T::SLIDER_1D, J | K, joyCtrlMode::VJOY, false },
        { T::INVENTORY_BLOCKS, J | K, std::nullopt, false },
        { T::INVENTORY_BLOCKS, P, joyCtrlMode::TARVIC, false },
        { T::MOUSE_PAD, K | P, joyCtrlMode::MOUSE, true },
        { T::MOUSE_PAD, P, joyCtrlMode::TARVIC, true },
        { T::MOUSE_PAD, J, std::nullopt, false },
        { T::GAUGE, K | P, joyCtrlMode::TARVIC, false },
    };
    for (const Case& c : cases) {
        bool asks = !c.asks;
        EXPECT_EQ(DragHandleDrags::defaultBlockMode(c.type, c.bits, asks), c.mode)
            << static_cast<int>(c.type) << " bits " << c.bits;
        if (c.mode) {
            EXPECT_EQ(asks, c.asks) << static_cast<int>(c.type) << " bits " << c.bits;
        }
    }
}

// A second finger's drag is ignored with its moves and end; edit mode ending or the control
// going ends the drag with the groups and markers back.
TEST(HandleDrags, ADragCutShortEndsAsADropWouldAndASecondFingerIsIgnored)
{
    EditModeScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    engine::SceneObject* panel = s.control(EditModeScene::panelID);
    const glm::vec3 panelAt = panel->transform().position();
    s.input().press(centreOf(*button), 0);
    s.step();
    s.input().move(centreOf(*button) + glm::vec2(40, -20), 0);
    s.step();
    s.input().move(centreOf(*button) + glm::vec2(80, -40), 0);
    s.step();
    ASSERT_TRUE(s.drags().dragOn());
    s.input().drag(centreOf(*panel), centreOf(*panel) + glm::vec2(100, 100), 4, 1);
    EXPECT_EQ(panel->transform().position(), panelAt) << "the second finger moves nothing";
    EXPECT_TRUE(s.drags().dragOn());
    EXPECT_EQ(s.drags().panelRectTransform.get(), button->rectTransform());

    s.switchEditMode(false);
    EXPECT_FALSE(s.drags().dragOn());
    EXPECT_FALSE(pointerManager::scanObject);
    s.input().release(0);
    s.step();

    s.switchEditMode(true);
    s.input().press(centreOf(*panel), 0);
    s.step();
    s.input().move(centreOf(*panel) + glm::vec2(40, -20), 0);
    s.step();
    s.input().move(centreOf(*panel) + glm::vec2(80, -40), 0);
    s.step();
    ASSERT_TRUE(s.drags().dragOn());
    panel->destroy();
    s.step(2);
    EXPECT_FALSE(s.drags().dragOn());
    EXPECT_FALSE(pointerManager::scanObject);
    s.input().release(0);
    s.step();
    EXPECT_FALSE(s.drags().dragOn());
}

} // namespace
