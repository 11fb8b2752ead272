// The button grid drawn offscreen: a used entry in the used tint, a free one white.
#include "engine/render/Image.h"
#include "engine/ui/CanvasSet.h"
#include "tests/editors/SimpleActionPanelScene.h"
#include "tests/engine/render/GlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::render::testing::GlTest;
using namespace paneltest;

// Draws the open button grid of the action panel offscreen and checks pixels of the result. Two
// button controls on joystick 1 use outputs 5 and 9. With control 1 shown, the grid is opened, the
// scene's draw commands are collected into a list, and the captured image is sampled inside two
// entries.
class PanelGridLook : public GlTest { };

std::shared_ptr<networkLayer::actionBlock> button(std::int32_t ID, int jbutton)
{
    const std::string f
        = "jctrlMode=\"1\" jctrlType=\"0\" joyid1=\"1\" jbutton=\"" + std::to_string(jbutton) + "\"";
    return blockXml(ID,
        "<actionNode trigger=\"1\"><action type=\"1\" " + f
            + "/></actionNode><actionNode trigger=\"2\"><action type=\"2\" " + f + "/></actionNode>");
}

TEST_P(PanelGridLook, AUsedEntryIsDrawnInTheTint)
{
    PanelScene s;
    auto a = uitest::record(1, ctrlType::BUTTON);
    auto b = uitest::record(2, ctrlType::BUTTON);
    a->actionBlockID = 11;
    b->actionBlockID = 12;
    auto project = uitest::projectOf({ a, b });
    project->actionBlockList = { button(11, 5), button(12, 9) };
    s.loadAndShow(project, 1);
    ASSERT_TRUE(s.click(s.root(), "buttonButton1"));
    s.step(2);
    const glm::ivec2 size = s.platform().screenSize();
    engine::render::DrawList list;
    engine::ui::collectDrawCommands(s.scene(), list);
    const engine::render::Image image = capture(list, size.x, size.y);
    ASSERT_EQ(image.width(), size.x);
    // c[0] and c[2] are opposite corners, so the sample lies 3 pixels in from the entry's side at
    // half its height, inside the entry but close to its edge.
    auto sample = [&](const std::string& name) {
        const auto c = s.entry("buttonButtonBlock1", name)->rectTransform()->worldCorners();
        return image.at(static_cast<int>(c[0].x) + 3, static_cast<int>((c[0].y + c[2].y) / 2));
    };
    // Entry 9 belongs to control 2, not the one shown, so it is used without being the current
    // choice. No control uses 20.
    EXPECT_TRUE(engine::render::testing::near(sample("9"), { 255, 144, 103, 255 }));
    EXPECT_TRUE(engine::render::testing::near(sample("20"), { 255, 255, 255, 255 }));
}

TARVIC_GL_FLAVORS(PanelGridLook);

} // namespace
