// Linked panels: the load rule, pages opened by their toggle, and links that cannot hide them.
#include "controls/PanelExtendedFunc.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/controls/LiveScene.h"

using namespace livetest;
using networkLayer::ctrlType;

namespace {

std::shared_ptr<networkLayer::templateCtrl> panelLinkedTo(std::int32_t linked)
{
    auto p = control(2, ctrlType::PANEL, -1);
    p->anchMin = { 0.5f, 0.2f };
    p->anchMax = { 0.9f, 0.8f };
    p->linkedGOID = linked;
    return p;
}

TEST(LinkedPanel, FollowsItsToggleFromTheLoadOn)
{
    struct row {
        const char* what;
        bool normallyOn;
        bool shownAfterLoad;
    } rows[] = {
        { "normally off", false, false },
        { "normally on", true, true },
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        LiveScene s;
        auto toggle = control(1, ctrlType::TOGGLE_BUTTON, -1);
        toggle->toggleNormallyOn = r.normallyOn;
        s.load(projectOf({ toggle, panelLinkedTo(1) }, {}));
        engine::SceneObject* panel = s.control(2);
        EXPECT_EQ(panel->activeSelf(), r.shownAfterLoad);
        ASSERT_TRUE(s.clickObject(*s.control(1)));
        EXPECT_EQ(panel->activeSelf(), !r.shownAfterLoad);
        ASSERT_TRUE(s.clickObject(*s.control(1)));
        EXPECT_EQ(panel->activeSelf(), r.shownAfterLoad);
    }
}

TEST(LinkedPanel, StaysShownWhenItsLinkCannotOpenIt)
{
    struct row {
        const char* what;
        std::vector<std::shared_ptr<networkLayer::templateCtrl>> others;
        bool clickLinked;
    } rows[] = {
        { "linked to a push button", { control(1, ctrlType::BUTTON, -1) }, false },
        { "linked to nothing", {}, false },
        { "its toggle sits inside it", { control(1, ctrlType::TOGGLE_BUTTON, -1) }, true },
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        LiveScene s;
        auto controls = r.others;
        if (r.clickLinked)
            controls[0]->onPanelID = 2;
        controls.insert(controls.begin(), panelLinkedTo(1));
        s.load(projectOf(controls, {}));
        engine::SceneObject* panel = s.control(2);
        EXPECT_TRUE(panel->activeSelf());
        if (r.clickLinked) {
            ASSERT_TRUE(s.control(1)->isChildOf(panel));
            ASSERT_TRUE(s.clickObject(*s.control(1)));
            ASSERT_TRUE(s.clickObject(*s.control(1)));
            EXPECT_TRUE(panel->activeSelf());
        }
    }
}

TEST(Panel, LayoutQueries)
{
    LiveScene s;
    auto p = panelLinkedTo(-1);
    p->panelHorizontalStack = true;
    s.load(projectOf({ p }, {}));
    auto* ext = s.control(2)->getComponent<PanelExtendedFunc>();
    engine::ui::HorizontalLayoutGroup* h = nullptr;
    engine::ui::VerticalLayoutGroup* v = nullptr;
    EXPECT_TRUE(ext->autoLayoutActive());
    EXPECT_TRUE(ext->getLayoutGroups(h, v));
    EXPECT_EQ(ext->childControlCount(), 0);
    EXPECT_EQ(ext->getIndexOfChildControl(s.control(2)), -1);
    v->destroy();
    s.step();
    EXPECT_FALSE(ext->getLayoutGroups(h, v));
    EXPECT_TRUE(ext->autoLayoutActive());
}

} // namespace
