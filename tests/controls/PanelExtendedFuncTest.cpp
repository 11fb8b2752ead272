// Linked panels: the load rule, pages opened by their toggle, and links that cannot hide them.
#include "controls/PanelExtendedFunc.h"

#include "controls/MeshRendererQEV.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/controls/LiveScene.h"

using namespace livetest;
using networkLayer::ctrlType;

namespace {

// Checks that a panel follows the control named in its linkedGOID, and that a link which could
// never reopen the panel leaves it visible. The tests build records, load them into a fresh
// LiveScene and click through real pointer routing, or emit the model widget's signal directly.
// They then read the panel's activeSelf. The helper's panel has ID 2, so the controls it links to
// use other IDs, and a link of -1 means no link. The last test asks the panel component about its
// layout groups instead.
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
    // The panel must match the toggle's starting state as soon as the load ends, before any click.
    // Two clicks then prove both directions: normally off gives hidden, shown, hidden.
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
    // Hiding the panel in these cases would strand it: a push button or a missing control never
    // opens it, and a toggle inside it would vanish along with it.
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
        // Placing the toggle on panel 2 makes it a child of the panel it is linked to, which the
        // isChildOf check confirms before the clicks.
        if (r.clickLinked)
            controls[0]->onPanelID = 2;
        controls.insert(controls.begin(), panelLinkedTo(1));
        s.load(projectOf(controls, {}));
        engine::SceneObject* panel = s.control(2);
        EXPECT_TRUE(panel->activeSelf());
        if (r.clickLinked) {
            ASSERT_TRUE(s.control(1)->isChildOf(panel));
            // Two clicks take the toggle through both of its states, and neither may hide the
            // panel.
            ASSERT_TRUE(s.clickObject(*s.control(1)));
            ASSERT_TRUE(s.clickObject(*s.control(1)));
            EXPECT_TRUE(panel->activeSelf());
        }
    }
}

TEST(LinkedPanel, FollowsTheTapsOnItsModelPart)
{
    LiveScene s;
    auto model = control(1, ctrlType::MESH_RENDERER, -1);
    auto part = control(3, ctrlType::MESH_HOLDER, -1);
    part->onMeshRenderer3DID = 1;
    part->childPos = 0;
    s.load(projectOf({ model, part, panelLinkedTo(3) }, {}));
    engine::SceneObject* panel = s.control(2);
    auto* widget = s.control(1)->getComponent<MeshRendererQEV>();
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(panel->activeSelf()) << "a model's panel starts hidden";
    widget->OnActivateLinkedPanel.emit(3, false);
    EXPECT_TRUE(panel->activeSelf()) << "a tap on the part opens it";
    widget->OnActivateLinkedPanel.emit(3, false);
    EXPECT_FALSE(panel->activeSelf()) << "and the next closes it";
    // The panel is opened again first; otherwise the tap on part 4 would find it already hidden
    // and prove nothing.
    widget->OnActivateLinkedPanel.emit(3, false);
    widget->OnActivateLinkedPanel.emit(4, false);
    EXPECT_FALSE(panel->activeSelf()) << "a tap on another part closes it";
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
    // The panel's own object is not one of its children, so the lookup gives -1.
    EXPECT_EQ(ext->getIndexOfChildControl(s.control(2)), -1);
    // With the vertical group gone, after a frame for the destruction to take effect, the pair is
    // incomplete and getLayoutGroups fails, yet auto layout still counts as active.
    v->destroy();
    s.step();
    EXPECT_FALSE(ext->getLayoutGroups(h, v));
    EXPECT_TRUE(ext->autoLayoutActive());
}

} // namespace
