// WebP and video frames on raw images, drawn by the GL backend offscreen and read back.
#include "controls/WebpManager.h"
#include "controls/WepPlayer.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/RectTransform.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/media/MediaFixtures.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace engine;
using engine::render::Rgba8;
using engine::render::testing::GlTest;
using engine::render::testing::near;

namespace {

// The WebP and video players feed two raw images on one canvas, and the rendered screen is read
// back to see that neither picture is upside down. Each source has a different colour in its upper
// and lower half, so a vertical flip swaps the colours at the probed points. The clips are encoded
// in memory; the WebP player is given its image directly, while the video's texture is handed over
// once the player is prepared. A single frame is then stepped, collected into a draw list and
// captured.
ui::RawImage* rawImageAt(Scene& scene, SceneObject* root, glm::vec2 lowerLeft)
{
    SceneObject* object = scene.createUiObject("RawImage", root);
    RectTransform* rect = object->rectTransform();
    rect->setAnchors({ 0, 0 }, { 0, 0 });
    rect->setPivot({ 0, 0 });
    rect->setAnchoredPosition(lowerLeft);
    rect->setSizeDelta({ 64, 64 });
    return object->addComponent<ui::RawImage>();
}

} // namespace

class MediaGlTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // Same size as the capture in draw(), so a canvas position and a pixel of the image read
        // back have the same coordinates.
        platform.setScreenSize({ 200, 100 });
    }

    render::Image draw()
    {
        engine.step(1.0 / 60.0);
        render::DrawList list;
        ui::collectDrawCommands(engine.scene(), list);
        return capture(list, 200, 100, render::Color(0, 0, 0, 1));
    }

    // Declared before the engine, which is built on a reference to it: members are destroyed in
    // reverse order, so the platform outlives the engine.
    FakePlatform platform;
    Engine engine { platform };
};

TEST_P(MediaGlTest, WebPAndVideoFramesShowUpright)
{
    Scene& scene = engine.scene();
    ui::RawImage* webpImage = nullptr;
    ui::RawImage* videoImage = nullptr;
    WepPlayer* webp = nullptr;
    VideoPlayer* video = nullptr;
    scene.build([&] {
        SceneObject* root = scene.createObject("Canvas");
        root->addComponent<Canvas>();
        webpImage = rawImageAt(scene, root, { 10, 10 });
        videoImage = rawImageAt(scene, root, { 110, 10 });
        webp = scene.createObject("webp")->addComponent<WepPlayer>();
        video = scene.createObject("video")->addComponent<VideoPlayer>();
    });
    const Color32 red { 255, 0, 0, 255 }, blue { 0, 0, 255, 255 }, green { 20, 220, 30, 255 },
        yellow { 230, 220, 20, 255 };
    webp->rawImage = webpImage;
    webp->isLooping = true;
    ASSERT_TRUE(webp->ChangeWebpAnim(std::make_shared<WebPClip>("halves",
        std::make_shared<const std::vector<std::uint8_t>>(
            mediatest::encodeAnimatedWebP(8, 8, { { red, blue, 100 } })))));
    webp->StartWebpAnim();

    auto clip = VideoClip::fromBytes("halves",
        std::make_shared<const std::vector<std::uint8_t>>(
            mediatest::encodeWebm(16, 16, 2, 10, [&](int, int, int y) { return y < 8 ? green : yellow; })));
    ASSERT_TRUE(clip);
    video->setClip(clip);
    video->prepare();
    // Preparation may take many frames. The loop steps with zero time so that waiting does not
    // advance the scene, and the deadline turns a clip that never gets ready into a failure
    // instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!video->isPrepared() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.step(0.0);
    }
    ASSERT_TRUE(video->isPrepared());
    videoImage->setTexture(video->targetTexture());

    const render::Image image = draw();
    // Row 0 of the read-back is the bottom of the screen: the rects span rows 10..73.
    EXPECT_TRUE(near(image.at(12, 71), Rgba8 { 255, 0, 0, 255 })) << "WebP top-left";
    EXPECT_TRUE(near(image.at(12, 12), Rgba8 { 0, 0, 255, 255 })) << "WebP bottom-left";
    // Probed two pixels inside the corner, as the second image starts at x 110. The tolerance of
    // 28 allows for colours that shift slightly in video encoding.
    EXPECT_TRUE(near(image.at(112, 71), Rgba8 { green.r, green.g, green.b, 255 }, 28)) << "video top-left";
    EXPECT_TRUE(near(image.at(112, 12), Rgba8 { yellow.r, yellow.g, yellow.b, 255 }, 28))
        << "video bottom-left";
    if (const char* folder = std::getenv("TARVIC_CAPTURE_DIR"))
        render::writePng(image, std::string(folder) + "/webp-and-video.png");
}

TARVIC_GL_FLAVORS(MediaGlTest);
