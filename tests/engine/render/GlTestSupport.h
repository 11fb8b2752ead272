// A headless GL window for drawing tests, parameterised over the two context flavours.
#pragma once

#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace engine::render::testing {

// Keeps the GL driver libraries loaded for the life of the test process, so the leak
// checker can tell their lifetime allocations apart. Call before the first window.
void pinGlDrivers();

class GlTest : public ::testing::TestWithParam<GlFlavor> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Draws the list into a fresh render texture of that size and reads it back.
    Image capture(const DrawList& list, int width, int height, Color clear = Color(0, 0, 0, 1));

    std::unique_ptr<GlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
};

std::string flavorName(const ::testing::TestParamInfo<GlFlavor>& info);

// Colour channels within `tolerance` of the expected 0..255 values.
::testing::AssertionResult near(Rgba8 actual, Rgba8 expected, int tolerance = 3);

#define TARVIC_GL_FLAVORS(suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(Contexts, suite,                                                                \
        ::testing::Values(::engine::render::GlFlavor::Core33, ::engine::render::GlFlavor::Es30),             \
        ::engine::render::testing::flavorName)

} // namespace engine::render::testing
