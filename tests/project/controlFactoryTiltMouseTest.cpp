// The factory for the tilt control and the mouse pad: texture slots part by part, labels,
// numbers that are not finite, and the palette entries of both.
#include "controls/AcceleroAngle.h"
#include "controls/MousePad.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "project/templateGlobalManager.h"
#include "tests/support/ProjectScene.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using networkLayer::ctrlType;
using networkLayer::templateCtrl;
using networkLayer::texturetype;
using uitest::projectOf;
using uitest::record;

// Every call makes a separate object, so comparing pointers is enough to tell which resource an
// image got. The texture is null and the rect is empty because the tests compare identity and
// never look at pixels.
std::shared_ptr<engine::Sprite> sprite()
{
    return std::make_shared<engine::Sprite>(
        nullptr, engine::PixelRect {}, glm::vec2(0.5f), 100.0f, glm::vec4(0));
}

// A registry holding one image resource per name asked for.
class TiltMouseFactory : public ::testing::Test {
protected:
    // Returns the same pointer that the registry entry holds, so a test can later check an image
    // for exactly this sprite. The tests call it before loading a project whose textures refer to
    // the name. Registering a name again replaces its earlier entry.
    std::shared_ptr<engine::Sprite> registered(const char* name)
    {
        auto res = std::make_shared<networkLayer::resource>();
        res->name = name;
        res->sprite = sprite();
        s.manager().allResources[name] = res;
        return res->sprite;
    }
    // Searches in two steps because both bars use the same child names: "Fill" alone would not say
    // whether SliderZ or SliderX is meant. A missing part, child or Image gives nullptr, but GO
    // itself must not be null.
    engine::ui::Image* imageOf(engine::SceneObject* GO, const char* part, const char* name)
    {
        engine::SceneObject* p = GO->findPart(part);
        engine::SceneObject* o = p ? p->findPart(name) : nullptr;
        return o ? o->getComponent<engine::ui::Image>() : nullptr;
    }
    // Reads the live control back into template form, so a test can compare what would be kept
    // with what it loaded. The control must already exist in the scene. The call needs the blocks
    // list, but its contents are dropped here.
    std::shared_ptr<templateCtrl> back(std::int32_t ID)
    {
        std::vector<std::int32_t> blocks;
        return s.manager().getDataOfControl(*s.manager().getFullControlData(s.control(ID)), blocks);
    }

    // GoogleTest builds a new fixture for each test, so each one gets its own ProjectScene.
    uitest::ProjectScene s;
};

TEST_F(TiltMouseFactory, TheZBarTakesTheSlotsNumberedOneAndTheXBarThoseNumberedTwo)
{
    // Six different sprites, one per slot, so that a swap between bars or between parts shows up.
    // For example, AXIS_FULL_2 names "F2", which must end up on the Fill of SliderX and nowhere
    // else in the table below.
    const std::pair<texturetype, const char*> slots[]
        = { { texturetype::AXIS_EMPTY_1, "E1" }, { texturetype::AXIS_FULL_1, "F1" },
              { texturetype::HANDLE_1, "H1" }, { texturetype::AXIS_EMPTY_2, "E2" },
              { texturetype::AXIS_FULL_2, "F2" }, { texturetype::HANDLE_2, "H2" } };
    auto c = record(1, ctrlType::ACCELERO);
    std::map<std::string, std::shared_ptr<engine::Sprite>> shown;
    for (auto [slot, name] : slots) {
        shown[name] = registered(name);
        c->textures[slot] = { name, false };
    }
    s.load(projectOf({ c }));
    engine::SceneObject* GO = s.control(1);
    const std::tuple<const char*, const char*, const char*> parts[]
        = { { "SliderZ", "Background", "E1" }, { "SliderZ", "Fill", "F1" }, { "SliderZ", "Handle", "H1" },
              { "SliderX", "Background", "E2" }, { "SliderX", "Fill", "F2" }, { "SliderX", "Handle", "H2" } };
    for (auto [bar, part, name] : parts) {
        engine::ui::Image* img = imageOf(GO, bar, part);
        // Stops the test here, since the next line dereferences the image.
        ASSERT_NE(img, nullptr) << bar << "/" << part;
        EXPECT_EQ(img->sprite(), shown[name]) << bar << "/" << part;
    }
}

TEST_F(TiltMouseFactory, ATiltSettingThatIsNotFiniteKeepsTheTemplatesValue)
{
    auto c = record(1, ctrlType::ACCELERO);
    c->AcceleroXRange = std::numeric_limits<float>::quiet_NaN();
    // A finite value between the two bad ones shows that rejecting a setting does not discard its
    // neighbours.
    c->AcceleroZRange = 0.4f;
    c->AcceleroZCenter = std::numeric_limits<float>::infinity();
    s.load(projectOf({ c }));
    auto* tilt = s.control(1)->getComponent<AcceleroAngle>();
    // Zero is the template's value for both rejected fields. NaN compares unequal to everything,
    // itself included, so this check would fail if it had got through.
    EXPECT_EQ(tilt->rangeX, 0);
    EXPECT_EQ(tilt->centerZ, 0);
    EXPECT_FLOAT_EQ(tilt->rangeZ, 0.4f);
    EXPECT_TRUE(s.logged("AcceleroXRange is not a finite number"));
}

TEST_F(TiltMouseFactory, EachMouseButtonTakesItsOwnSlotAndTheStripTakesTheHandleSlot)
{
    auto c = record(1, ctrlType::MOUSE_PAD);
    const auto x2 = registered("X2Look");
    const auto strip = registered("StripLook");
    // Only two slots are filled, so the other buttons show whether a texture spreads beyond its
    // own part.
    c->textures[texturetype::MOUSE_BUTTON_X2] = { "X2Look", false };
    c->textures[texturetype::HANDLE_1] = { "StripLook", false };
    s.load(projectOf({ c }));
    auto* pad = s.control(1)->getComponent<MousePad>();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->X2Button->object()->getComponent<engine::ui::Image>()->sprite(), x2);
    EXPECT_EQ(pad->scrollBar->sprite(), strip);
    // The raw pointers give the braced list a single element type to loop over.
    for (auto* other :
        { pad->LeftButton.get(), pad->MiddleButton.get(), pad->RightButton.get(), pad->X1Button.get() })
        EXPECT_NE(other->object()->getComponent<engine::ui::Image>()->sprite(), x2)
            << other->object()->name();
    // HANDLE_1 is also a slot of the tilt control; on the mouse pad it must reach the scroll strip
    // but neither the background nor the pad image.
    EXPECT_NE(pad->background->sprite(), strip);
    EXPECT_NE(pad->PadImage->sprite(), strip);
}

TEST_F(TiltMouseFactory, MouseButtonLabelsComeBackAsLoadedEmptyOnesIncluded)
{
    auto c = record(1, ctrlType::MOUSE_PAD);
    c->mouseButtonLeftText = "Fire";
    // An empty label is a real value: it must stay empty on the button and when read back, not
    // turn into a default text.
    c->mouseButtonMiddleText = "";
    c->mouseButtonRightText = "Aim";
    c->mouseButtonX1Text = "Back";
    c->mouseButtonX2Text = "";
    s.load(projectOf({ c }));
    auto* pad = s.control(1)->getComponent<MousePad>();
    EXPECT_EQ(pad->LeftButton->object()->getComponentInChildren<engine::ui::Text>()->text(), "Fire");
    EXPECT_EQ(pad->MiddleButton->object()->getComponentInChildren<engine::ui::Text>()->text(), "");
    // The scene check above covers one filled and one empty label; reading back covers all five.
    auto saved = back(1);
    EXPECT_EQ(saved->mouseButtonLeftText, "Fire");
    EXPECT_EQ(saved->mouseButtonMiddleText, "");
    EXPECT_EQ(saved->mouseButtonRightText, "Aim");
    EXPECT_EQ(saved->mouseButtonX1Text, "Back");
    EXPECT_EQ(saved->mouseButtonX2Text, "");
}

TEST_F(TiltMouseFactory, BothFileIntoTheirPalettePanels)
{
    s.load(projectOf({}));
    templateGlobalManager& m = s.manager();
    for (ctrlType type : { ctrlType::ACCELERO, ctrlType::MOUSE_PAD }) {
        // Taken anew for each type, because the list has already grown by one when the second type
        // is added.
        const std::size_t before = m.templateControlList.size();
        m.addCtrlTemplate(record(-1, type), nullptr);
        // Must hold before back() is used, otherwise the last entry could belong to something else
        // or not exist.
        ASSERT_EQ(m.templateControlList.size(), before + 1) << static_cast<int>(type);
        EXPECT_EQ(m.templateControlList.back().GO->parent(), m.templatePanelOf(type)->get())
            << static_cast<int>(type);
    }
}

} // namespace
