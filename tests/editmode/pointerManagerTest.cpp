// The drop-target search over the edit-mode scene: which container a dragged control goes into.
#include "editmode/pointerManager.h"

#include "controls/DragSetAsNewParent.h"
#include "controls/PanelExtendedFunc.h"
#include "editmode/DragManager.h"
#include "tests/support/EditModeScene.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using edittest::EditModeScene;
using networkLayer::ctrlType;

glm::vec2 centreOf(const engine::SceneObject& o)
{
    const auto c = o.rectTransform()->worldCorners();
    return { (c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2 };
}

std::shared_ptr<networkLayer::templateCtrl> at(
    std::int32_t ID, ctrlType type, glm::vec2 min, glm::vec2 max, std::int32_t onPanel = -1)
{
    auto c = livetest::control(ID, type, -1);
    c->anchMin = { min.x, min.y };
    c->anchMax = { max.x, max.y };
    c->onPanelID = onPanel;
    return c;
}

// Control 1 is dragged; the pointer rests on control `over` (0: empty screen space at the
// bottom right of screen 1) for a frame, then the drag ends there. `into` names the control
// whose content holds it then (0: screen 1).
TEST(DropTargets, TheDeepestFrontMostUsableContainerUnderThePointerTakesTheControl)
{
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> project;
        std::int32_t over;
        std::int32_t into;
    };
    const glm::vec2 low { 0.05f, 0.05f }, high { 0.15f, 0.15f };
    const Case cases[] {
        { "a panel on the screen",
            { at(1, ctrlType::BUTTON, low, high), at(2, ctrlType::PANEL, { 0.4f, 0.4f }, { 0.7f, 0.7f }) }, 2,
            2 },
        { "empty screen space",
            { at(1, ctrlType::BUTTON, low, high, 2), at(2, ctrlType::PANEL, { 0.4f, 0.4f }, { 0.7f, 0.7f }) },
            0, 0 },
        { "the panel it is in",
            { at(1, ctrlType::BUTTON, { 0.1f, 0.1f }, { 0.2f, 0.2f }, 2),
                at(2, ctrlType::PANEL, { 0.4f, 0.4f }, { 0.7f, 0.7f }) },
            2, 2 },
        { "a panel in a panel",
            { at(1, ctrlType::BUTTON, low, high), at(2, ctrlType::PANEL, { 0.3f, 0.3f }, { 0.9f, 0.9f }),
                at(3, ctrlType::PANEL, { 0.3f, 0.3f }, { 0.7f, 0.7f }, 2) },
            3, 3 },
        { "two panels overlapping: the later drawn",
            { at(1, ctrlType::BUTTON, low, high), at(2, ctrlType::PANEL, { 0.3f, 0.3f }, { 0.7f, 0.7f }),
                at(3, ctrlType::PANEL, { 0.35f, 0.35f }, { 0.75f, 0.75f }) },
            3, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditModeScene s;
        s.load(livetest::projectOf(c.project, {}));
        s.switchEditMode(true);
        engine::SceneObject* button = s.control(1);
        ASSERT_NE(button, nullptr);
        engine::SceneObject* screen = s.scene().find("Canvas/allView/Screen1Panel");
        ASSERT_NE(screen, nullptr);
        const auto contentOf = [&](std::int32_t ID) {
            return ID == 0 ? screen : s.control(ID)->getComponent<PanelExtendedFunc>()->contentPanel.get();
        };
        const glm::vec2 target = c.over == 0
            ? glm::vec2(screen->rectTransform()->worldCorners()[3]) + glm::vec2(-10, 10)
            : centreOf(*s.control(c.over));
        DragManager& drags = s.drags();
        drags.SetClickedObject(*button->rectTransform(), centreOf(*button), nullptr);
        drags.pointerPosition = target;
        s.step();
        EXPECT_EQ(button->parent(), contentOf(c.into)) << button->parent()->name();
        drags.EndDrag();
        EXPECT_EQ(button->parent(), contentOf(c.into));
        EXPECT_FALSE(drags.dragOn());
        EXPECT_FALSE(pointerManager::scanObject);
    }
}

// The end of the drag searches once more: a pointer that reached the panel in the last
// frame still drops the control there.
TEST(DropTargets, TheEndOfTheDragSearchesOnceMore)
{
    EditModeScene s;
    engine::SceneObject* button = s.control(EditModeScene::buttonID);
    engine::SceneObject* panel = s.control(EditModeScene::panelID);
    DragManager& drags = s.drags();
    drags.SetClickedObject(*button->rectTransform(), centreOf(*button), nullptr);
    drags.pointerPosition = centreOf(*panel);
    drags.EndDrag();
    EXPECT_EQ(button->parent(), panel->getComponent<PanelExtendedFunc>()->contentPanel.get());
}

// A panel dragged over its own inside, however deep, stays on its screen.
TEST(DropTargets, AControlIsNeverChosenAsItsOwnContainer)
{
    EditModeScene s;
    s.load(livetest::projectOf({ at(2, ctrlType::PANEL, { 0.2f, 0.2f }, { 0.8f, 0.8f }),
                                   at(3, ctrlType::PANEL, { 0.3f, 0.3f }, { 0.7f, 0.7f }, 2) },
        {}));
    s.switchEditMode(true);
    engine::SceneObject* outer = s.control(2);
    engine::SceneObject* inner = s.control(3);
    engine::SceneObject* screen = outer->parent();
    // Markers inside the dragged control switched on, as a fresh copy has them.
    for (auto* mark : outer->getComponentsInChildren<DragSetAsNewParent>(true))
        mark->setNewParentAllowed = true;
    DragManager& drags = s.drags();
    drags.SetClickedObject(*outer->rectTransform(), centreOf(*outer), nullptr);
    drags.pointerPosition = centreOf(*inner);
    s.step();
    drags.EndDrag();
    EXPECT_EQ(outer->parent(), screen);
    EXPECT_EQ(inner->parent(), outer->getComponent<PanelExtendedFunc>()->contentPanel.get());
}

} // namespace
