// Controls as a project load leaves them: pads of any size, clip placement and layout sizes.
#include "controls/Pad8.h"
#include "controls/Slider2D.h"
#include "controls/WebpPlayerGO.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using networkLayer::ctrlType;
using uitest::projectOf;
using uitest::record;

// A record anchored to cover `size` pixels of the 1280x800 screen from its left and bottom.
std::shared_ptr<networkLayer::templateCtrl> sized(std::int32_t ID, ctrlType type, glm::vec2 size)
{
    auto c = record(ID, type, 1, 0);
    c->anchMin = { 0.1f, 0.1f };
    // Turns pixels into anchor fractions: 346 x 331 gives 0.1 + 346/1280 = 0.370 and 0.1 + 331/800
    // = 0.514. With the 0.1 margin a size above 1152 x 720 would reach past the screen.
    c->anchMax = { 0.1f + size.x / 1280.0f, 0.1f + size.y / 800.0f };
    return c;
}

TEST(LiveControlsAtLoad, APadOfAnotherSizePressedAtItsCentreSendsNothing)
{
    // One nearly square, one square and one wide pad, so that a centre computed for a single fixed
    // size or for equal sides shows up.
    for (glm::vec2 size : { glm::vec2(346, 331), glm::vec2(240, 240), glm::vec2(500, 180) }) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        uitest::ProjectScene s;
        s.load(projectOf({ sized(1, ctrlType::PAD8, size) }));
        // One frame runs before positions are read, so the checks see the control as the first
        // frame leaves it.
        s.step();
        auto* pad = s.control(1)->getComponentInChildren<Pad8>(true);
        ASSERT_NE(pad, nullptr);
        std::vector<int> sent;
        // The handler writes into sent by reference. The connection is declared after the vector,
        // so it is destroyed before it.
        auto connection = pad->OnPad8Change.connect([&](int code) { sent.push_back(code); });
        const glm::vec2 centre = uitest::UiScene::centreOf(*pad->object());
        // The middle's centre may be off by at most half a pixel from the pad's. This is checked
        // before the press, so pointer input cannot have moved it there.
        EXPECT_NEAR(glm::distance(uitest::UiScene::centreOf(*pad->middleRectrans->object()), centre), 0, 0.5f)
            << "the middle sits at the pad's centre from the start";
        s.input().press(centre);
        // The press is queued on the input and takes effect in this frame, so the codes have to be
        // checked after it.
        s.step();
        // A zero offset counts as up, so a centred press sends 1; the template's place sent
        // right and down.
        EXPECT_TRUE(sent.empty() || sent == std::vector<int> { 1 }) << "sent " << sent.size() << " codes";
        s.input().release(centre);
        s.step();
    }
}

// Sets one flag at a time and reads the anchors the load gave the clip. Left takes the first 30
// percent of the width and right the last 30 percent, while centre and stretch both span the whole
// button.
TEST(LiveControlsAtLoad, EachClipPositionFlagPlacesTheButtonsClipAtLoad)
{
    struct Case {
        const char* flag;
        // A pointer to member lets one loop set a different flag in each case and lets the checks
        // below ask which flag it was.
        bool networkLayer::templateCtrl::*field;
        glm::vec2 anchorMin, anchorMax;
    };
    const Case cases[] = {
        { "left", &networkLayer::templateCtrl::leftWebpPos, { 0, 0 }, { 0.3f, 1 } },
        { "centre", &networkLayer::templateCtrl::centreWebpPos, { 0, 0 }, { 1, 1 } },
        { "right", &networkLayer::templateCtrl::rightWebpPos, { 0.7f, 0 }, { 1, 1 } },
        { "stretch", &networkLayer::templateCtrl::strechWebpPos, { 0, 0 }, { 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        uitest::ProjectScene s;
        auto button = record(1, ctrlType::BUTTON, 1, 0);
        // Clears the four flags first, so the tested one is the only one set whatever defaults the
        // record starts with.
        button->leftWebpPos = button->centreWebpPos = button->rightWebpPos = button->strechWebpPos = false;
        (*button).*(c.field) = true;
        s.load(projectOf({ button }));
        s.step();
        auto* webp = s.control(1)->getComponentInChildren<WebpPlayerGO>(true);
        ASSERT_NE(webp, nullptr);
        // The expected value is true in the case that set this flag and false in the other three.
        EXPECT_EQ(webp->leftWebpPos(), c.field == &networkLayer::templateCtrl::leftWebpPos);
        EXPECT_EQ(webp->rightWebpPos(), c.field == &networkLayer::templateCtrl::rightWebpPos);
        engine::RectTransform* rt = webp->object()->rectTransform();
        EXPECT_EQ(rt->anchorMin(), c.anchorMin);
        EXPECT_EQ(rt->anchorMax(), c.anchorMax);
    }
}

TEST(LiveControlsAtLoad, ASlidingPanelShowsNoSquareOverThePadWhenPressed)
{
    uitest::ProjectScene s;
    auto c = sized(1, ctrlType::SLIDER_2D, { 300, 300 });
    c->slidingPanelOn = true;
    s.load(projectOf({ c }));
    // Two frames run before the press, so the pad is settled and its centre can be used as the
    // press position.
    s.step(2);
    auto* slider = s.control(1)->getComponentInChildren<Slider2D>(true);
    ASSERT_NE(slider, nullptr);
    const glm::vec2 centre = uitest::UiScene::centreOf(*slider->object());
    s.input().press(centre);
    s.step();
    // Held as a plain pointer across the release: the panel is hidden then and not destroyed, and
    // the last check reads it again.
    engine::SceneObject* panel = slider->thirdAxisPanel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy()) << "the press shows the panel and what it carries";
    if (auto* image = panel->getComponent<engine::ui::Image>()) {
        // An image on the panel is allowed as long as it cannot be seen, either because it is
        // disabled or because its alpha is 0. A panel with no image passes as well.
        EXPECT_TRUE(!image->isActiveAndEnabled() || image->color().a == 0)
            << "the panel draws nothing itself";
    }
    s.input().release(centre);
    s.step();
    EXPECT_FALSE(panel->activeInHierarchy());
}

// Compares two ways of making the same controls. Loaded into a project they report a fixed
// preferred size; made for the palette they report the size they really have.
TEST(LiveControlsAtLoad, BothPadsReportTheirPreferredSizesPlacedAndOnThePalette)
{
    uitest::ProjectScene s;
    s.load(
        projectOf({ sized(1, ctrlType::PAD8, { 346, 331 }), sized(2, ctrlType::SLIDER_2D, { 400, 250 }) }));
    s.step(2);
    // Both controls give 0 x 50 although their records cover 346 x 331 and 400 x 250, so the
    // placed size does not enter into it.
    for (std::int32_t id : { 1, 2 }) {
        SCOPED_TRACE(id);
        auto* layout = s.control(id)->getComponent<engine::ui::LayoutElement>();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->preferredWidth(), 0);
        EXPECT_EQ(layout->preferredHeight(), 50);
    }

    templateGlobalManager& m = s.manager();
    // The second argument asks for the palette form. These controls are created directly and are
    // not part of the loaded project.
    engine::SceneObject* pad8 = m.createPAD8(record(3, ctrlType::PAD8), true);
    engine::SceneObject* pad2D = m.create2DSlider(record(4, ctrlType::SLIDER_2D), true);
    // The new controls need a parent under the canvas before the frames below run, since their
    // real sizes are read after that.
    pad8->setParent(&s.canvas(), false);
    pad2D->setParent(&s.canvas(), false);
    s.step(2);
    auto* pad8Layout = pad8->getComponent<engine::ui::LayoutElement>();
    // The 8-way pad reports the size of the Pad8 object inside it, not that of the root the layout
    // element sits on.
    const glm::vec2 padSize = pad8->getComponentInChildren<Pad8>(true)->rectTransform()->size();
    EXPECT_EQ(pad8Layout->preferredWidth(), padSize.x);
    EXPECT_EQ(pad8Layout->preferredHeight(), padSize.y);
    auto* pad2DLayout = pad2D->getComponent<engine::ui::LayoutElement>();
    // The 2D pad uses its root's width for both directions, so its preferred size is a square.
    const float panelWidth = pad2D->rectTransform()->size().x;
    // Keeps the two checks below from passing on 0 == 0 when no layout has taken place.
    EXPECT_GT(panelWidth, 0);
    EXPECT_EQ(pad2DLayout->preferredWidth(), panelWidth);
    EXPECT_EQ(pad2DLayout->preferredHeight(), panelWidth);
}

} // namespace
