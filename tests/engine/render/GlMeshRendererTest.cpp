// Meshes drawn into render textures: depth order, lighting and textures, under both flavours.
#include "engine/render/GlMeshRenderer.h"

#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "tests/engine/render/GlTestSupport.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;
using namespace engine::render;
using engine::render::testing::GlTest;
using engine::render::testing::near;

namespace {

// A square facing +z at depth z, from (x0, y0) to (x1, y1).
Mesh square(float x0, float y0, float x1, float y1, float z)
{
    Mesh mesh;
    mesh.setPositions({ { x0, y0, z }, { x1, y0, z }, { x1, y1, z }, { x0, y1, z } });
    mesh.setNormals({ { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } });
    mesh.setUVs({ { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } });
    // Both triangles run counter-clockwise seen from +z, in line with the normals, and share the
    // diagonal from corner 0 to corner 2.
    mesh.setTriangles({ 0, 1, 2, 0, 2, 3 });
    return mesh;
}

MeshCamera orthoCamera()
{
    MeshCamera camera;
    // Maps x and y from -1 to 1 onto the whole target, so in 32 pixels half a unit is 8 pixels.
    // The near plane at 0.1 cuts off anything at z = 0.
    camera.projection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    camera.clear = Color(0, 0, 0, 1);
    return camera;
}

} // namespace

class GlMeshRendererTest : public GlTest { };

TEST_P(GlMeshRendererTest, NearerFacesWinWithDepthAndLaterOnesWithout)
{
    GlMeshRenderer meshes(*renderer, window->gl());
    ASSERT_TRUE(meshes.ok());
    const Mesh nearRed = square(-0.5f, -0.5f, 0.5f, 0.5f, -1.0f);
    const Mesh farGreen = square(-1, -1, 1, 1, -5.0f);
    // The near one first, so only the depth test can keep it in front.
    const MeshDraw draws[] = { { &nearRed, 1, glm::mat4(1), {}, Color(1, 0, 0, 1) },
        { &farGreen, 2, glm::mat4(1), {}, Color(0, 1, 0, 1) } };
    for (bool depth : { true, false }) {
        SCOPED_TRACE(depth ? "with depth" : "without depth");
        auto target = renderer->createRenderTexture({ 32, 32, depth, depth ? 2 : 1 });
        ASSERT_TRUE(target);
        meshes.render(*target, orthoCamera(), draws);
        const Image image = target->readPixels();
        EXPECT_TRUE(near(image.at(16, 16), depth ? Rgba8 { 255, 0, 0, 255 } : Rgba8 { 0, 255, 0, 255 }));
        // The red square covers pixels 8 to 24, so this corner shows the green one in both rounds.
        EXPECT_TRUE(near(image.at(2, 2), Rgba8 { 0, 255, 0, 255 }));
    }
    // Both rounds draw the same two meshes under the same numbers, so the cache holds two entries
    // and not four.
    EXPECT_EQ(meshes.cachedMeshes(), 2u);
}

TEST_P(GlMeshRendererTest, LightingTexturesAndTransforms)
{
    GlMeshRenderer meshes(*renderer, window->gl());
    const Mesh unit = square(-0.5f, -0.5f, 0.5f, 0.5f, 0.0f);
    std::vector<std::uint8_t> bluePixels(2 * 2 * 4, 0);
    // Sets only the blue and alpha bytes of each pixel, which gives opaque blue. The texture
    // reference below points into this vector, so it must outlive the draws.
    for (std::size_t i = 0; i < 4; ++i)
        bluePixels[i * 4 + 2] = bluePixels[i * 4 + 3] = 255;
    const TextureRef blue { 9001, 1, 2, 2, bluePixels.data(), nullptr, true };
    auto target = renderer->createRenderTexture({ 32, 32, true, 1 });
    ASSERT_TRUE(target);

    struct Case {
        const char* name;
        glm::vec3 towardsLight;
        TextureRef texture;
        glm::mat4 model;
        glm::ivec2 probe;
        Rgba8 expected;
    };
    // The unit square lies at z = 0, in front of the near plane, and has to move back to be seen.
    const glm::mat4 back = glm::translate(glm::mat4(1), { 0, 0, -2 });
    // Light from the side is at right angles to the normal and adds nothing, leaving the ambient
    // 89 of 255, about 0.35. The moved square covers pixels 16 to 32, so the probe at 28 hits it,
    // while unmoved it would end at 24.
    const Case cases[] = {
        { "lit head-on", { 0, 0, 1 }, {}, back, { 16, 16 }, { 255, 255, 255, 255 } },
        { "lit from the side keeps the ambient share", { 1, 0, 0 }, {}, back, { 16, 16 },
            { 89, 89, 89, 255 } },
        { "textured", { 0, 0, 1 }, blue, back, { 16, 16 }, { 0, 0, 255, 255 } },
        { "moved to the upper right", { 0, 0, 1 }, {}, glm::translate(back, { 0.5f, 0.5f, 0 }), { 28, 28 },
            { 255, 255, 255, 255 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshCamera camera = orthoCamera();
        camera.towardsLight = c.towardsLight;
        const MeshDraw draw { &unit, 7, c.model, c.texture, Color(1) };
        meshes.render(*target, camera, std::span(&draw, 1));
        EXPECT_TRUE(near(target->readPixels().at(c.probe.x, c.probe.y), c.expected, 4));
    }
}

// Tests of this suite defined further down are instantiated too, as gtest pairs tests with
// parameters only at start-up.
TARVIC_GL_FLAVORS(GlMeshRendererTest);

TEST_P(GlMeshRendererTest, DrawingIntoATargetMarksTheRunningEnginesFrame)
{
    FakePlatform platform;
    ManualClock clock;
    Engine engine(platform, clock);
    // A step clears the mark a new engine may start with, so the one checked later can only come
    // from the drawing.
    engine.step(0.016);
    ASSERT_FALSE(engine.redrawMarked());
    GlMeshRenderer meshes(*renderer, window->gl());
    const Mesh red = square(-0.5f, -0.5f, 0.5f, 0.5f, -1.0f);
    const MeshDraw draws[] = { { &red, 1, glm::mat4(1), {}, Color(1, 0, 0, 1) } };
    auto target = renderer->createRenderTexture({ 16, 16, false, 1 });
    ASSERT_TRUE(target);
    // Neither the renderer nor the target is handed the engine; the mark has to reach the one that
    // is running.
    meshes.render(*target, orthoCamera(), draws);
    EXPECT_TRUE(engine.redrawMarked());
    // Clears the mark again, so the 2D drawing is tested by itself.
    engine.step(0.016);
    ASSERT_FALSE(engine.redrawMarked());
    renderer->renderTo(*target, DrawList {}, Color(0, 0, 0, 1));
    EXPECT_TRUE(engine.redrawMarked()) << "2D drawing into a target marks it too";
}
