// A whole frame of a screen of 200 real controls (buttons, images, sliders with their texts) at
// 1280x800: engine step with layout, collecting the widgets' draw commands, drawing, finishing.
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/FakePlatform.h"
#include "engine/RectTransform.h"
#include "engine/gfx/Sprite.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSet.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPasses.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Anchors and pivot all sit at the lower left, so the position is a plain offset from the parent's
// corner and the size delta is the plain size. At 4, 4 with size 56, 72 the rectangle spans 4 to
// 60 across and 4 to 76 up.
RectTransform* place(SceneObject* object, glm::vec2 lowerLeft, glm::vec2 size)
{
    RectTransform* rect = object->rectTransform();
    rect->setAnchors({ 0, 0 }, { 0, 0 });
    rect->setPivot({ 0, 0 });
    rect->setAnchoredPosition(lowerLeft);
    rect->setSizeDelta(size);
    return rect;
}

// Returns the text component so that the caller can change the text later, as the slider values do
// in each frame.
ui::Text* label(Scene& scene, SceneObject* parent, glm::vec2 at, glm::vec2 size, std::string text)
{
    SceneObject* object = scene.createUiObject("Label", parent);
    place(object, at, size);
    auto* t = object->addComponent<ui::Text>();
    t->setText(std::move(text));
    t->setFontSize(14);
    t->setColor({ 0, 0, 0, 1 });
    return t;
}

void uiFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    render::WindowOptions options;
    options.width = 1280;
    options.height = 800;
    options.hidden = true;
    options.vsync = false;
    auto window = render::GlWindow::create(options);
    if (!window) {
        state.SkipWithError("no GL context");
        return;
    }
    // The renderer asks for its fonts through this callback. The style goes from one enum to the
    // other by its number, so the two enums must keep the same values.
    render::GlRenderer renderer(window->gl(), [](std::string_view name, render::FontStyle style, int size) {
        return ui::FontLibrary::instance().font(
            name, static_cast<ui::FontStyle>(static_cast<int>(style)), size);
    });
    FakePlatform platform;
    // Matches the window's size, so that the layout and the drawing cover the same 1280x800 area.
    platform.setScreenSize({ 1280, 800 });
    Engine engine(platform);
    ui::installUiPasses(engine);
    Scene& scene = engine.scene();

    auto texture = std::make_shared<Texture2D>(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Dark where x or y is 0 to 2 or 29 to 31: a frame 3 pixels wide on each side, which
            // lies inside the 8 pixel slice border set below.
            const std::uint8_t v = (x < 3 || y < 3 || x > 28 || y > 28) ? 90 : 230;
            texture->setPixel(x, y, Color32 { v, v, v, 255 });
        }
    texture->apply();
    auto sprite = Sprite::create(texture, glm::vec4(8, 8, 8, 8));

    std::vector<ui::Slider*> sliders;
    std::vector<ui::Text*> values;
    scene.build([&] {
        SceneObject* root = scene.createObject("Canvas");
        root->addComponent<Canvas>();
        // 1280 / 20 columns and 800 / 10 rows.
        const float cellW = 64, cellH = 80;
        for (int i = 0; i < 200; ++i) {
            // The row relies on integer division. Control 47 is in column 7 and row 2, at 7 * 64 +
            // 4 = 452 and 2 * 80 + 4 = 164.
            const glm::vec2 at((i % 20) * cellW + 4, (i / 20) * cellH + 4);
            SceneObject* control = scene.createUiObject("Control", root);
            place(control, at, { cellW - 8, cellH - 8 });
            auto* back = control->addComponent<ui::Image>();
            back->setSprite(sprite);
            back->setType(ui::Image::Type::Sliced);
            // True for 2, 5, up to 197, which makes 66 sliders.
            if (i % 3 == 2) {
                SceneObject* sliderObject = scene.createUiObject("Slider", control);
                place(sliderObject, { 4, 16 }, { cellW - 16, 20 });
                SceneObject* fill = scene.createUiObject("Fill", sliderObject);
                fill->addComponent<ui::Image>()->setColor({ 0.2f, 0.6f, 1, 1 });
                SceneObject* handle = scene.createUiObject("Handle", sliderObject);
                handle->rectTransform()->setSizeDelta({ 12, 0 });
                auto* handleImage = handle->addComponent<ui::Image>();
                handleImage->setSprite(sprite);
                handleImage->setType(ui::Image::Type::Sliced);
                auto* slider = sliderObject->addComponent<ui::Slider>();
                slider->setFillRect(fill->rectTransform());
                slider->setHandleRect(handle->rectTransform());
                slider->setValue(0.5f);
                sliders.push_back(slider);
                // Pushed together with its slider, so one index finds both in the two vectors. The
                // text matches the starting value 0.5.
                values.push_back(label(scene, control, { 4, 44 }, { cellW - 16, 24 }, "50"));
            } else {
                // The remaining controls alternate: a multiple of 3 becomes a button with its
                // background as target, the next one stays a plain image.
                if (i % 3 == 0)
                    control->addComponent<ui::Button>()->setTargetGraphic(back);
                label(scene, control, { 4, 40 }, { cellW - 16, 24 }, i % 2 ? "Gear" : "Flaps");
                label(scene, control, { 4, 12 }, { cellW - 16, 24 }, std::to_string(i));
            }
        }
    });

    const glm::ivec2 size = window->drawableSize();
    render::DrawList list;
    // The order matters: the step brings the layout up to date before the draw commands are
    // collected, and the list is cleared first so that the last frame's commands are not drawn
    // again.
    auto frame = [&] {
        engine.step(1.0 / 60.0);
        list.clear();
        ui::collectDrawCommands(scene, list);
        renderer.render(list, size, render::Color(0.15f, 0.15f, 0.18f, 1));
        window->gl().Finish();
    };
    // One untimed frame takes the first layout, the uploads and the first glyphs out of the
    // samples.
    frame();

    std::vector<double> ms;
    long glyphs = 0;
    int n = 0;
    for (auto _ : state) {
        // A few values move each frame, as a server's feedback or a finger would move them.
        for (int k = 0; k < 5; ++k) {
            // Moves on by five sliders per frame and wraps around. With 66 sliders, frame 13
            // changes 65, 0, 1, 2 and 3.
            const std::size_t s = static_cast<std::size_t>((n * 5 + k) % static_cast<int>(sliders.size()));
            // Spreads the values over 0 to 0.99. In frame 13 the first slider gets 91 % 100, so
            // 0.91, and the second 104 % 100, so 0.04.
            const float v = static_cast<float>((n * 7 + k * 13) % 100) / 100.0f;
            sliders[s]->setValue(v);
            values[s]->setText(std::to_string(static_cast<int>(v * 100)));
        }
        ++n;
        // Started after the setters, so their direct cost is left out, while the layout and
        // drawing they cause in the frame are counted.
        const auto start = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        glyphs += renderer.lastFrame().glyphsRasterised;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    // The draw calls and quads are those of the last frame alone, whereas the glyph count below is
    // an average over the timed frames.
    state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
    state.counters["quads"] = renderer.lastFrame().quads;
    state.counters["glyphs_rasterised_per_frame"] = double(glyphs) / double(ms.size());
}

} // namespace

BENCHMARK(uiFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
