// The tilt control on a loaded project: samples through the hardware manager, the mapping,
// its rest position when hidden, and silence in edit mode and on a desktop.
#include "controls/AcceleroAngle.h"

#include "controls/Edit.h"
#include "engine/ui/Slider.h"
#include "shell/HardwareManager.h"
#include "tests/controls/LiveScene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

using namespace livetest;
using networkLayer::ctrlType;

namespace {

class Tilt : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.scene().build([&] {
            hardware = s.scene().createObject("HardwareManagerGO")->addComponent<shell::HardwareManager>();
            return 0;
        });
        s.step();
    }
    // Centre 0.5, the given range, full smoothing weight: each sample counts at once.
    void load(float range = 1, bool invert = false, bool handheld = true)
    {
        s.platform().setHandheld(handheld);
        auto c = control(1, ctrlType::ACCELERO, 10);
        c->AcceleroXCenter = c->AcceleroZCenter = 0.5f;
        c->AcceleroXRange = c->AcceleroZRange = range;
        c->AcceleroXSmooth = c->AcceleroZSmooth = 1;
        c->AcceleroXInvert = invert;
        s.load(projectOf({ c }, { axisBlock(10) }));
        tilt = s.control(1)->getComponentInChildren<AcceleroAngle>(true);
        ASSERT_NE(tilt, nullptr);
        events = tilt->OnValueChanged.connect([this](float x, float z) { seen.push_back({ x, z }); });
    }
    float xFor(float g)
    {
        s.platform().setAcceleration({ g, 0, 0 });
        s.step(2);
        return tilt->newXVal;
    }

    LiveScene s;
    shell::HardwareManager* hardware { nullptr };
    AcceleroAngle* tilt { nullptr };
    std::vector<glm::vec2> seen;
    engine::ScopedConnection events;
};

TEST_F(Tilt, TiltsMapThroughTheBandAroundItsCentre)
{
    struct Case {
        float range;
        bool invert;
        float g;
        float expected;
    };
    const Case cases[] = {
        { 1, false, 0, 0.5f },
        { 1, false, 0.5f, 0.75f },
        { 1, false, -1, 0 },
        { 0.5f, false, 0.5f, 1 },
        { 0.5f, false, -0.5f, 0 },
        { 1, true, 0, 0.5f },
        { 1, true, 0.5f, 0.25f },
        { 1, true, -1, 1 },
        // A band of width 0 is a step at its centre: no division by zero, no NaN.
        { 0, false, -0.01f, 0 },
        { 0, false, 0, 1 },
        { 0, false, 0.3f, 1 },
    };
    for (const Case& c : cases) {
        tilt = nullptr;
        load(c.range, c.invert);
        EXPECT_FLOAT_EQ(xFor(c.g), c.expected) << c.range << " " << c.invert << " " << c.g;
        EXPECT_FLOAT_EQ(tilt->sliderX->value(), c.expected);
        EXPECT_TRUE(std::isfinite(tilt->newZVal));
    }
    // A reading that is not a number is skipped: the last one holds.
    EXPECT_FLOAT_EQ(xFor(std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST_F(Tilt, EachFrameReachesTheLinkAndHidingSendsTheRestPositionOnce)
{
    s.handOverEachRun();
    load();
    EXPECT_EQ(hardware->activeAcceleroCTRlTemplate, 1);
    xFor(0.5f);
    {
        std::unique_lock lock(s.link->mutex);
        EXPECT_TRUE(s.link->changed.wait_for(lock, std::chrono::seconds(10), [&] {
            return std::any_of(s.link->sent.begin(), s.link->sent.end(),
                [](const sentCommand& c) { return c.command.value == 0.75f; });
        }));
        // What came before (the flat device's 0.5) is not the rest position.
        s.link->sent.clear();
    }

    seen.clear();
    s.control(1)->setActive(false);
    s.step(3);
    EXPECT_EQ(seen, (std::vector<glm::vec2> { { 0.5f, 0.5f } }));
    EXPECT_EQ(hardware->activeAcceleroCTRlTemplate, 0);
    // The frames before reported 0.75; the rest position reaches the link once, and last.
    std::unique_lock lock(s.link->mutex);
    EXPECT_TRUE(s.link->changed.wait_for(lock, std::chrono::seconds(10),
        [&] { return !s.link->sent.empty() && s.link->sent.back().command.value == 0.5f; }));
    EXPECT_EQ(std::count_if(s.link->sent.begin(), s.link->sent.end(),
                  [](const sentCommand& c) {
                      return c.command.value == 0.5f && c.command.jaxis == networkLayer::axis::X;
                  }),
        1);
}

TEST_F(Tilt, EditModeAndADesktopSendNothing)
{
    load();
    Edit::editMode = true;
    seen.clear();
    xFor(0.5f);
    EXPECT_TRUE(seen.empty());
    Edit::editMode = false;

    load(1, false, false);
    seen.clear();
    xFor(0.5f);
    EXPECT_TRUE(seen.empty());
    EXPECT_FLOAT_EQ(tilt->sliderX->value(), 0.5f);
    EXPECT_FLOAT_EQ(tilt->sliderZ->value(), 0.5f);
}

} // namespace
