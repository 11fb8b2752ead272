// Opening the app's window inside a display's usable area, on large, small and turned displays.
#include "engine/render/WindowPlacement.h"

#include <gtest/gtest.h>

using engine::render::placeWindow;
using engine::render::WindowRect;

// Runs placeWindow over a table of requested sizes and usable areas with one fixed minimum size,
// then compares the exact rectangle and checks that it lies within the area.
TEST(WindowPlacement, FitsTheWindowInsideTheUsableAreaKeepingItsShapeWhileItStaysUsable)
{
    struct Case {
        const char* what;
        glm::ivec2 requested;
        WindowRect usable;
        WindowRect placed;
    };
    const glm::ivec2 minimum { 600, 400 };
    // In the portrait case the width limits: 800 / 1280 = 0.625, so the height becomes 800 * 0.625
    // = 500 and y is (1280 - 500) / 2 = 390. At 480 wide the same shape would be only 300 high,
    // under the minimum of 400, so the whole area is taken instead.
    const Case cases[] = {
        { "fits: centred", { 1280, 800 }, { 0, 0, 1920, 1080 }, { 320, 140, 1280, 800 } },
        { "fits exactly", { 1280, 800 }, { 0, 0, 1280, 800 }, { 0, 0, 1280, 800 } },
        { "a panel on top of the desktop", { 1280, 800 }, { 0, 40, 1920, 1040 }, { 320, 160, 1280, 800 } },
        { "portrait display: the landscape shape, scaled", { 1280, 800 }, { 0, 0, 800, 1280 },
            { 0, 390, 800, 500 } },
        { "a second display to the right", { 1280, 800 }, { 1920, 0, 800, 1280 }, { 1920, 390, 800, 500 } },
        { "too small to keep the shape: the whole area", { 1280, 800 }, { 0, 0, 480, 800 },
            { 0, 0, 480, 800 } },
        { "smaller than the minimum", { 1280, 800 }, { 0, 0, 320, 240 }, { 0, 0, 320, 240 } },
        { "no size asked for", { 0, -5 }, { 0, 0, 1024, 768 }, { 0, 0, 1024, 768 } },
        { "no usable area known", { 1280, 800 }, { 0, 0, 0, 0 }, { 0, 0, 1280, 800 } },
    };
    for (const Case& c : cases) {
        const WindowRect got = placeWindow(c.requested, c.usable, minimum);
        EXPECT_EQ(got, c.placed) << c.what << ": " << got.x << "," << got.y << " " << got.width << "x"
                                 << got.height;
        // With no known area the requested size is placed at the origin, which could not lie
        // inside a rectangle of zero width.
        if (c.usable.width > 0) {
            EXPECT_GE(got.x, c.usable.x) << c.what;
            EXPECT_GE(got.y, c.usable.y) << c.what;
            EXPECT_LE(got.x + got.width, c.usable.x + c.usable.width) << c.what;
            EXPECT_LE(got.y + got.height, c.usable.y + c.usable.height) << c.what;
        }
    }
}
