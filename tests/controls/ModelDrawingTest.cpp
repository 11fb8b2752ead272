// The 3D model widget drawn on the GPU: its texture shows its own lit models over its background.
#include "controls/SwapRenderingMode.h"
#include "engine/render/Image.h"
#include "engine/scene3d/CameraPass.h"
#include "tests/controls/ModelFixture.h"
#include "tests/engine/render/GlTestSupport.h"

#include <cstdlib>

using namespace controltest;
using engine::render::Rgba8;
using engine::render::testing::near;

namespace {

class MeshRendererQEVDrawing : public engine::render::testing::GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (HasFatalFailure())
            return;
        ui = std::make_unique<ModelScene>();
        pass = std::make_unique<engine::CameraPass>(*renderer, window->gl());
    }
    void TearDown() override
    {
        pass.reset();
        ui.reset(); // the render textures go while the context still stands
        GlTest::TearDown();
    }

    // A 64 x 64 widget over a blue background with a red box 20 units wide at its centre, lit
    // head-on by a white light.
    ::MeshRendererQEV* widgetWithBox(glm::vec2 centre, bool withBox = true)
    {
        ::MeshRendererQEV* widget = ui->addWidget(centre, { 64, 64 });
        widget->imageBackground->setColor({ 0, 0, 1, 1 });
        widget->animationOn = false;
        widget->directionalLight->object()->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        if (withBox) {
            engine::SceneObject* model = ui->addModel(
                *widget, static_cast<int>(centre.x), box(glm::vec3(-0.5f), glm::vec3(0.5f)), {}, 20);
            model->getComponent<engine::MeshRenderer>()->material->color = { 1, 0, 0, 1 };
        }
        return widget;
    }
    engine::render::Image draw(::MeshRendererQEV& widget)
    {
        ui->step(2);
        pass->render(ui->scene());
        auto texture = widget.portalCamera->targetTexture();
        EXPECT_TRUE(texture);
        EXPECT_EQ(widget.rawImage->renderTexture(), texture);
        return texture ? texture->readPixels() : engine::render::Image {};
    }

    std::unique_ptr<ModelScene> ui;
    std::unique_ptr<engine::CameraPass> pass;
};

TEST_P(MeshRendererQEVDrawing, LitModelAtTheCentreBackgroundAtTheCorner)
{
    ::MeshRendererQEV* widget = widgetWithBox({ 200, 200 });
    const engine::render::Image image = draw(*widget);
    ASSERT_EQ(image.width(), 64);
    // Red, lit head-on, with a white highlight.
    const Rgba8 lit = image.at(32, 32);
    EXPECT_GE(lit.r, 250);
    EXPECT_NEAR(lit.g, 50, 25);
    EXPECT_EQ(lit.g, lit.b);
    EXPECT_TRUE(near(image.at(2, 2), Rgba8 { 0, 0, 255, 255 }));
    if (const char* folder = std::getenv("TARVIC_CAPTURE_DIR"))
        engine::render::writePng(image, std::string(folder) + "/model-widget.png");
}

TEST_P(MeshRendererQEVDrawing, FadeBlendsTheModelAtAThird)
{
    ::MeshRendererQEV* widget = widgetWithBox({ 200, 200 });
    auto* list = widget->meshHolderListRT->object();
    auto* material = list->child(0)->getComponent<engine::MeshRenderer>()->material.get();
    SwapRenderingMode::ChangeRenderMode(*material, SwapRenderingMode::BlendMode::Fade, nullptr, widget);
    widget->xRayLight->setEnabled(false); // the main light alone, to keep the sum plain
    const engine::render::Image image = draw(*widget);
    EXPECT_TRUE(near(image.at(32, 32), Rgba8 { 84, 0, 171, 255 }, 6));
}

TEST_P(MeshRendererQEVDrawing, TwoWidgetsOnOneLayerSeeOnlyTheirOwnModels)
{
    LiveControlProject::instance = nullptr; // no pool: both widgets stay on layer 10
    ::MeshRendererQEV* withBox = widgetWithBox({ 200, 200 });
    ::MeshRendererQEV* empty = widgetWithBox({ 200, 200 }, false);
    ui->step(2);
    EXPECT_EQ(withBox->meshLayer, empty->meshLayer);
    EXPECT_TRUE(near(draw(*empty).at(32, 32), Rgba8 { 0, 0, 255, 255 }));
    EXPECT_GE(draw(*withBox).at(32, 32).r, 250);
}

TEST_P(MeshRendererQEVDrawing, AWidgetBuiltAgainAtTheSameSizeTakesTheOldTargetAndDrawsItsOwnContent)
{
    // As a project reload does: the widget goes, and one of the same size comes.
    ::MeshRendererQEV* first = widgetWithBox({ 200, 200 });
    draw(*first);
    const std::uint64_t target = first->portalCamera->targetTexture()->id();
    first->object()->destroy();
    ui->step(1);
    EXPECT_EQ(pass->targets().idleCount(), 1u);

    ::MeshRendererQEV* second = widgetWithBox({ 200, 200 }, false);
    const engine::render::Image image = draw(*second);
    EXPECT_EQ(second->portalCamera->targetTexture()->id(), target);
    EXPECT_EQ(pass->targets().idleCount(), 0u);
    // The box of the first widget is gone from it.
    EXPECT_TRUE(near(image.at(32, 32), Rgba8 { 0, 0, 255, 255 }));
}

TARVIC_GL_FLAVORS(MeshRendererQEVDrawing);

} // namespace
