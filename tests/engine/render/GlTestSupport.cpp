// The headless window fixture and the leak suppressions its system libraries need.
#include "tests/engine/render/GlTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

// Mesa, LLVM and SDL's driver loading keep allocations for the life of the process; they are
// not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\n"
           "leak:libglapi\nleak:libdbus\nleak:libfontconfig\nleak:SDL_GL_LoadLibrary\nleak:SDL_VideoInit\n"
           "leak:libX11\nleak:libxcb\nleak:dlopen\nleak:_dl_\n";
}

namespace engine::render::testing {

// SDL and EGL unload the GL driver when the last window closes; the leak checker then sees
// the driver's lifetime allocations without a module to match them against. Pinning the
// driver libraries keeps them loaded, so their frames resolve and the suppressions apply.
void pinGlDrivers()
{
    static const bool pinned = [] {
        for (const char* name : { "libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1",
                 "libGLX_mesa.so.0", "libglapi.so.0", "libGLdispatch.so.0", "libLLVM-15.so.1",
                 "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so" })
            dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        return true;
    }();
    (void)pinned;
}

void GlTest::SetUp()
{
    pinGlDrivers();
    // No display in CI: always the offscreen driver, on Mesa's software renderer.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = 320;
    options.height = 240;
    options.hidden = true;
    options.vsync = false;
    options.flavor = GetParam();
    window = GlWindow::create(options);
    ASSERT_TRUE(window) << "no offscreen GL context; are libegl-mesa0 and libgl1-mesa-dri installed?";
    renderer = std::make_unique<GlRenderer>(window->gl());
    ASSERT_TRUE(renderer->ok());
}

void GlTest::TearDown()
{
    // Whatever a test drew, it must have been valid for this flavour's API.
    if (window) {
        EXPECT_EQ(window->gl().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    renderer.reset();
    window.reset();
}

Image GlTest::capture(const DrawList& list, int width, int height, Color clear)
{
    auto target = renderer->createRenderTexture({ width, height, false, 1 });
    if (!target)
        return {};
    renderer->renderTo(*target, list, clear);
    return target->readPixels();
}

std::string flavorName(const ::testing::TestParamInfo<GlFlavor>& info)
{
    return info.param == GlFlavor::Es30 ? "Es30" : "Core33";
}

::testing::AssertionResult near(Rgba8 actual, Rgba8 expected, int tolerance)
{
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)
        && close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof text, "got (%d,%d,%d,%d), want (%d,%d,%d,%d)", actual.r, actual.g, actual.b,
        actual.a, expected.r, expected.g, expected.b, expected.a);
    return ::testing::AssertionFailure() << text;
}

} // namespace engine::render::testing
