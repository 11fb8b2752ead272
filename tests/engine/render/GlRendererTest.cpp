// Pixels drawn by the GL backend, read back from offscreen targets, under both context flavours.
#include "tests/engine/render/GlTestSupport.h"

#include <glm/gtc/constants.hpp>
#include <vector>

using namespace engine::render;
using engine::render::testing::GlTest;
using engine::render::testing::near;

namespace {

// Draws small lists through the GL renderer and checks single pixels and frame counters. Apart
// from the render texture test, which also reads the window's backbuffer, lists go through the
// fixture's capture, which renders into a new offscreen target and reads it back with y counted
// upwards from the bottom. The counters in lastFrame() describe the latest render, so a test reads
// them before it draws again. Texture ids differ between the textures of a test, because the
// renderer caches uploads by id and revision.
const Rgba8 black { 0, 0, 0, 255 }, red { 255, 0, 0, 255 }, green { 0, 255, 0, 255 }, blue { 0, 0, 255, 255 },
    white { 255, 255, 255, 255 };

// A small RGBA texture with a stable id, as the resource layer would hand out.
struct TestTexture {
    int width, height;
    std::vector<std::uint8_t> rgba;
    std::uint64_t id, revision = 1;

    // Every byte starts at 255, so texels that are never set are opaque white and a tint drawn
    // over them shows unchanged.
    TestTexture(int w, int h, std::uint64_t textureId)
        : width(w)
        , height(h)
        , rgba(std::size_t(w * h * 4), 255)
        , id(textureId)
    { }
    void set(int x, int y, Rgba8 c)
    {
        // Rows are packed without padding, four bytes to a texel: in a texture 4 wide, (1, 2)
        // starts at byte (2 * 4 + 1) * 4 = 36.
        auto* p = &rgba[std::size_t((y * width + x) * 4)];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    TextureRef ref(bool smooth = false) const
    {
        // The ref carries a raw pointer into rgba, so the texture has to outlive the drawing of
        // any list that holds the ref.
        return TextureRef { id, revision, width, height, rgba.data(), nullptr, smooth };
    }
};

// Counts dark pixels over the full height in columns x0 up to but not including x1. Only red is
// tested, so it works for black ink on a white ground; a soft glyph edge counts once it is more
// than about half covered.
int inkedPixels(const Image& image, int x0, int x1)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (image.at(x, y).r < 128)
                ++count;
    return count;
}

} // namespace

class GlRendererTest : public GlTest { };

TEST_P(GlRendererTest, FillsTintsRotationsAndCanvasOrder)
{
    TestTexture whiteTexture(2, 2, 1001);
    DrawList list;
    list.beginCanvas(5); // emitted first, but its higher order puts it on top
    list.fillRect({ { 40, 40 }, { 90, 90 } }, Color(0, 0, 1, 1));
    list.endCanvas();
    list.fillRect({ { 10, 10 }, { 60, 60 } }, Color(1, 0, 0, 1));
    Quad tinted;
    tinted.corners = cornersOf({ { 100, 10 }, { 120, 30 } });
    tinted.texture = whiteTexture.ref(true);
    tinted.color = Color(0, 1, 0, 1);
    list.add(tinted);
    // A 40x10 bar around (150,50), turned a quarter: it now stands upright.
    Quad bar;
    const glm::vec2 centre(150, 50);
    const glm::vec2 along(0, 20), across(-5, 0);
    // The corners run anticlockwise from the bar's own lower left. They come to (155,30),
    // (155,70), (145,70) and (145,30), so the bar covers x 145 to 155 and y 30 to 70. Unturned it
    // would cover x 130 to 170, which is why (166,50) must be black and (150,66) white.
    bar.corners = { centre - along - across, centre + along - across, centre + along + across,
        centre - along + across };
    bar.color = Color(1, 1, 1, 1);
    list.add(bar);
    // Half-transparent red over the blue square blends.
    list.beginCanvas(6);
    list.fillRect({ { 80, 80 }, { 90, 90 } }, Color(1, 0, 0, 0.5f));
    list.endCanvas();

    const Image image = capture(list, 200, 120);
    ASSERT_EQ(image.width(), 200);
    EXPECT_TRUE(near(image.at(20, 20), red));
    EXPECT_TRUE(near(image.at(50, 50), blue)) << "sorting order 5 must cover order 0";
    EXPECT_TRUE(near(image.at(70, 70), blue));
    EXPECT_TRUE(near(image.at(5, 5), black));
    EXPECT_TRUE(near(image.at(110, 20), green));
    EXPECT_TRUE(near(image.at(150, 66), white));
    EXPECT_TRUE(near(image.at(166, 50), black));
    // Half of 255 gives 128 red over 127 blue, with one more level of tolerance for rounding.
    // Alpha must stay near 255: blending it with the same factors as colour would leave 0.5 * 0.5
    // + 0.5 = 0.75, or 191.
    EXPECT_TRUE(near(image.at(85, 85), Rgba8 { 128, 0, 127, 255 }, 4));
}

// Fully transparent parts are common in widget trees; they must cost no fill and change no pixel.
TEST_P(GlRendererTest, InvisibleDrawsAreSkipped)
{
    DrawList list;
    list.fillRect({ { 0, 0 }, { 40, 40 } }, Color(0, 0, 1, 1));
    list.fillRect({ { 0, 0 }, { 40, 40 } }, Color(1, 0, 0, 0));
    list.fillRect({ { 0, 0 }, { 40, 40 } }, Color(1, 0, 0, 0.001f)); // rounds to no opacity
    SlicedQuad sliced;
    sliced.corners = cornersOf({ { 0, 0 }, { 40, 40 } });
    sliced.color = Color(0, 1, 0, 0);
    list.add(sliced);
    TextRun run;
    run.color = Color(1, 1, 1, 0);
    run.lines.push_back({ "WWW", { 2, 10 } });
    list.add(run);
    const Image image = capture(list, 40, 40);
    // Only the first blue fill may count. The pixels alone could not tell a skipped draw from one
    // that was blended with no effect, so the counter carries the proof.
    EXPECT_EQ(renderer->lastFrame().quads, 1);
    for (glm::ivec2 p : { glm::ivec2(2, 2), glm::ivec2(20, 12), glm::ivec2(38, 38) })
        EXPECT_TRUE(near(image.at(p.x, p.y), blue)) << p.x << "," << p.y;
}

struct SliceCase {
    const char* name;
    bool fillCenter;
    float width; // drawn width; borders are 10 px each side
};

class GlSlicedTest : public GlTest { };

TEST_P(GlSlicedTest, NineSliceKeepsBordersAndHonoursFillCentre)
{
    // 8x8 texture: a 2-texel red frame round a green centre; nearest filtering keeps edges sharp.
    TestTexture frame(8, 8, 2001);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            frame.set(x, y, (x < 2 || x > 5 || y < 2 || y > 5) ? red : green);
    const SliceCase cases[]
        = { { "filled", true, 100 }, { "hollow", false, 100 }, { "narrower than borders", true, 10 } };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        SlicedQuad quad;
        quad.corners = cornersOf({ { 20, 20 }, { 20 + c.width, 80 } });
        quad.texture = frame.ref();
        // A quarter of 8 texels is 2, exactly the red frame. Those 2 texels are drawn 10 px wide,
        // so a border cut at the wrong place shows green in it or red in the centre.
        quad.borderUv = { 0.25f, 0.25f, 0.25f, 0.25f };
        quad.borderPx = { 10, 10, 10, 10 };
        quad.fillCenter = c.fillCenter;
        list.add(quad);
        const Image image = capture(list, 160, 100);
        // The borders want 20 px and only 10 are there, so both scale by 10 / 20. The quad spans x
        // 20 to 30: 22 falls in the left border, 27 in the right and 31 outside.
        if (c.width < 20) {
            // Left and right borders shrink to 5 px each and meet: the centre is gone.
            EXPECT_TRUE(near(image.at(22, 50), red));
            EXPECT_TRUE(near(image.at(27, 50), red));
            EXPECT_TRUE(near(image.at(31, 50), black));
            continue;
        }
        // The quad spans x 20 to 120 and y 20 to 80, so the centre runs from 30 to 110 across and
        // 30 to 70 up. Pixel 32 is just inside it, and shows the black clear colour when the
        // centre is hollow.
        EXPECT_TRUE(near(image.at(25, 50), red)) << "left border";
        EXPECT_TRUE(near(image.at(115, 50), red)) << "right border";
        EXPECT_TRUE(near(image.at(70, 25), red)) << "bottom border";
        EXPECT_TRUE(near(image.at(70, 75), red)) << "top border";
        EXPECT_TRUE(near(image.at(22, 22), red)) << "corner";
        // Borders stay 10 px wide however far the quad stretches.
        EXPECT_TRUE(near(image.at(32, 50), c.fillCenter ? green : black));
        EXPECT_TRUE(near(image.at(70, 50), c.fillCenter ? green : black));
        EXPECT_TRUE(near(image.at(19, 50), black));
    }
}

TEST_P(GlRendererTest, TextInksOnlyInsideItsClipAndIsRasterisedOnce)
{
    auto scene = [](bool clipped) {
        DrawList list;
        // The white ground is laid before the clip is pushed, so pixels outside the clip are still
        // white and count as no ink.
        list.fillRect({ { 0, 0 }, { 200, 60 } }, Color(1));
        if (clipped)
            list.pushClip({ { 0, 0 }, { 60, 60 } });
        TextRun run;
        run.pixelSize = 32;
        run.color = Color(0, 0, 0, 1);
        run.lines.push_back({ "HHHHHH", { 10, 20 } });
        list.add(run);
        if (clipped)
            list.popClip();
        return list;
    };
    // The unclipped scene must be drawn first: it fills the glyph atlas of this test's new
    // renderer, and the clipped scene then has to find the same glyphs there.
    const Image unclipped = capture(scene(false), 200, 60);
    ASSERT_GT(inkedPixels(unclipped, 60, 200), 50)
        << "the text must reach past the clip for this test to mean anything";
    EXPECT_GT(renderer->lastFrame().glyphsRasterised, 0);

    const Image clipped = capture(scene(true), 200, 60);
    EXPECT_EQ(renderer->lastFrame().glyphsRasterised, 0) << "glyphs already in the atlas are not drawn again";
    EXPECT_GT(inkedPixels(clipped, 10, 60), 50);
    EXPECT_EQ(inkedPixels(clipped, 60, 200), 0);
    EXPECT_EQ(inkedPixels(clipped, 0, 10), 0) << "nothing left of the pen";
}

TEST_P(GlRendererTest, TexturesUploadOnceUntilTheirRevisionChanges)
{
    for (bool smooth : { false, true }) { // own texture, or a place in the shared page
        SCOPED_TRACE(smooth ? "in the page" : "own texture");
        // Each pass has its own id, so the second cannot be served by what the first left in the
        // cache.
        TestTexture texture(4, 4, smooth ? 3002 : 3001);
        auto frame = [&] {
            DrawList list;
            Quad quad;
            quad.corners = cornersOf({ { 0, 0 }, { 40, 40 } });
            quad.texture = texture.ref(smooth);
            list.add(quad);
            return capture(list, 40, 40);
        };
        EXPECT_TRUE(near(frame().at(20, 20), white));
        EXPECT_EQ(renderer->lastFrame().textureUploads, 1);
        EXPECT_TRUE(near(frame().at(20, 20), white));
        EXPECT_EQ(renderer->lastFrame().textureUploads, 0);

        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                texture.set(x, y, blue);
        // The pixels were overwritten in place, so id, size and pointer are as before. The
        // revision is the one field of the ref that tells the renderer its copy is stale.
        ++texture.revision;
        EXPECT_TRUE(near(frame().at(20, 20), blue));
        EXPECT_EQ(renderer->lastFrame().textureUploads, 1);
    }

    // A texture left undrawn is freed after the eviction delay.
    renderer->setTextureEvictionFrames(2);
    // Four frames go past the delay of two. They draw nothing, so an empty list has to age the
    // cache as well.
    for (int i = 0; i < 4; ++i)
        capture(DrawList {}, 4, 4);
    EXPECT_EQ(renderer->cachedTextures(), 0u);
}

TEST_P(GlRendererTest, SmallImagesTextFillsAndClipsShareOneDrawCall)
{
    // With i from 0 to 8, i * 28 reaches 224 and fits a byte. Neighbours differ by 28, far beyond
    // the tolerance, so a quad that samples the next image's place fails.
    auto shade = [](int i) { return Rgba8 { std::uint8_t(i * 28), std::uint8_t(255 - i * 28), 128, 255 }; };
    std::vector<TestTexture> textures;
    for (int i = 0; i < 9; ++i) {
        textures.emplace_back(3, 3, 4001 + i);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                textures.back().set(x, y, shade(i));
    }
    auto quadWith = [](const TextureRef& ref, float x) {
        Quad quad;
        quad.corners = cornersOf({ { x, 0 }, { x + 4, 4 } });
        quad.texture = ref;
        return quad;
    };
    DrawList mixed;
    mixed.fillRect({ { 0, 10 }, { 4, 14 } }, Color(1));
    // The fill before this line is unclipped and what follows is clipped, yet one draw call is
    // expected, so a change of clip must not end the batch.
    mixed.pushClip({ { 0, 0 }, { 50, 20 } });
    for (int i = 0; i < 9; ++i)
        mixed.add(quadWith(textures[std::size_t(i)].ref(true), float(i * 4)));
    TextRun run;
    run.lines.push_back({ "ab", { 40, 10 } });
    mixed.add(run);
    mixed.popClip();
    const Image image = capture(mixed, 100, 20);
    EXPECT_EQ(renderer->lastFrame().drawCalls, 1);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(near(image.at(i * 4 + 2, 2), shade(i)))
            << "quad " << i << " samples its own place in the page";

    // A nearest-filtered texture cannot share the page's filtering: it splits the batch.
    mixed.add(quadWith(textures[0].ref(false), 60));
    mixed.fillRect({ { 70, 0 }, { 74, 4 } }, Color(1));
    capture(mixed, 100, 20);
    // The three calls are the earlier mix, the nearest-filtered quad and the white fill after it.
    // The fill does not overlap that quad, but it is still not moved back into the first batch.
    EXPECT_EQ(renderer->lastFrame().drawCalls, 3);
}

TEST_P(GlRendererTest, ImagesBeyondOnePageStillDraw)
{
    // Each image takes 258x258 of the 2048x2048 page, so 60 of them overflow it even after
    // it starts over; the rest come from textures of their own.
    std::vector<TestTexture> textures;
    // In a grid, 2048 / 258 lets 7 images fit across and 7 up, 49 at a time, so 60 are 11 too
    // many.
    for (int i = 0; i < 60; ++i) {
        textures.emplace_back(256, 256, 5001 + i);
        // The red value reaches 59 * 4 = 236 and fits a byte. Neighbouring images differ by 4, one
        // more than the default tolerance of 3, so a mix-up between them is caught.
        textures.back().set(128, 128, Rgba8 { std::uint8_t(i * 4), 0, 0, 255 });
    }
    DrawList list;
    for (int i = 0; i < 60; ++i) {
        Quad quad;
        quad.corners = cornersOf({ { float(i * 4), 0 }, { float(i * 4 + 4), 4 } });
        quad.texture = textures[std::size_t(i)].ref(true);
        // Both ends of the range are the centre of texel 128, so smooth filtering has no share of
        // the white texels around it to mix in.
        quad.uv = UvRect { { 128.5f / 256, 128.5f / 256 },
            { 128.5f / 256, 128.5f / 256 } }; // the marked texel only
        list.add(quad);
    }
    const Image image = capture(list, 240, 4);
    EXPECT_GT(renderer->lastFrame().drawCalls, 1);
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(near(image.at(i * 4 + 2, 2), Rgba8 { std::uint8_t(i * 4), 0, 0, 255 })) << "image " << i;
    // The count is exact: a page that never started over fails here, and so does one that started
    // over again and again.
    EXPECT_EQ(renderer->atlas().stats().resets, 1u);
}

struct TargetCase {
    const char* name;
    bool depth;
    int samples;
};

class GlRenderTextureTest : public GlTest { };

TEST_P(GlRenderTextureTest, RenderTextureContentShowsThroughARawImage)
{
    for (const TargetCase& c : { TargetCase { "plain", false, 1 }, TargetCase { "depth", true, 1 },
             TargetCase { "2x multisampled with depth", true, 2 } }) {
        SCOPED_TRACE(c.name);
        auto target = renderer->createRenderTexture({ 64, 32, c.depth, c.samples });
        ASSERT_TRUE(target);
        DrawList inner;
        inner.fillRect({ { 0, 0 }, { 32, 32 } }, Color(1, 1, 0, 1));
        renderer->renderTo(*target, inner, Color(0, 0, 1, 1));

        DrawList outer;
        Quad raw;
        raw.corners = cornersOf({ { 0, 0 }, { 128, 64 } });
        // The list refers to the target by raw pointer, so the target must live until the outer
        // render is done. In the multisampled case its samples have to be resolved before this
        // quad can sample them.
        raw.texture.renderTexture = target.get();
        outer.add(raw);
        renderer->render(outer, window->drawableSize(), Color(0, 0, 0, 1));
        const Image shown = renderer->readBackbuffer(window->drawableSize());
        // The 64x32 target is shown at twice its size: x 30 reads target column 15, inside the
        // yellow half, and x 100 reads column 50, in the blue clear colour.
        EXPECT_TRUE(near(shown.at(30, 30), Rgba8 { 255, 255, 0, 255 })) << "left half of the target";
        EXPECT_TRUE(near(shown.at(100, 30), blue)) << "its cleared right half";
        EXPECT_TRUE(near(shown.at(200, 30), black)) << "outside the raw image";
    }
    // An empty size and one beyond what GL drivers accept must both give null. TearDown also
    // expects no pending GL error, so the refusal must not leave one behind.
    EXPECT_FALSE(renderer->createRenderTexture({ 0, 10, false, 1 }));
    EXPECT_FALSE(renderer->createRenderTexture({ 100000, 10, false, 1 }));
}

// A TEST_P suite has no runs until it is instantiated, so each fixture class needs its own line
// here.
TARVIC_GL_FLAVORS(GlRendererTest);
TARVIC_GL_FLAVORS(GlSlicedTest);
TARVIC_GL_FLAVORS(GlRenderTextureTest);
